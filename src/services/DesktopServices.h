#pragma once

#include <filesystem>
#include <memory>

#include "services/JsonRows.h"
#include "services/Profile.h"
#include "services/Services.h"
#include "services/Settings.h"

namespace services {

// The real services of the desktop program, configured from the settings and kept in the profile.
// For a run that keeps nothing (a headless battle on a throwaway profile) the save and preference
// stores and the game services' state live in memory and usage events are dropped: nothing is
// written to the profile (its folder is made only if something asks for a file in it).
enum class StoreKeeping { InProfile, InMemory };

class DesktopServices {
public:
    // The delivered achievement table the local game services name their achievements from, as
    // read: `found` false when there is no such file (the achievements keep their setting names).
    struct AchievementTable {
        std::filesystem::path file;
        bool found = false;
        JsonRows::Result rows;
    };
    static AchievementTable ReadAchievementTable();

    // `achievements` is the table read already (for a program that starts the game many times
    // over); null reads it here.
    static ServiceSet Create(const Profile& profile, std::shared_ptr<Settings> settings,
                             StoreKeeping stores = StoreKeeping::InProfile,
                             std::shared_ptr<const AchievementTable> achievements = nullptr);
};

}  // namespace services
