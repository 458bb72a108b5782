#pragma once

#include <memory>

#include "services/Profile.h"
#include "services/Services.h"
#include "services/Settings.h"

namespace services {

// The real services of the desktop program, configured from the settings and kept in the profile.
// For a run that keeps nothing (a headless battle on a throwaway profile) the save and preference
// stores live in memory.
enum class StoreKeeping { InProfile, InMemory };

class DesktopServices {
public:
    static ServiceSet Create(const Profile& profile, std::shared_ptr<Settings> settings,
                             StoreKeeping stores = StoreKeeping::InProfile);
};

}  // namespace services
