#pragma once

#include <string>

namespace game {

// One achievement row.
class AchievementSet {
public:
    // The achievement's number (its AchieveName value).
    int index = 0;
    std::string Name;
    // The game-services identifier.
    std::string Code;
    // Paid when the player claims the achievement.
    int Gold = 0;
};

}  // namespace game
