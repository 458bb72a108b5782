#pragma once

#include <memory>

#include "services/Profile.h"
#include "services/Services.h"
#include "services/Settings.h"

namespace services {

// The real services of the desktop program, configured from the settings and kept in the profile.
class DesktopServices {
public:
    static ServiceSet Create(const Profile& profile, std::shared_ptr<Settings> settings);
};

}  // namespace services
