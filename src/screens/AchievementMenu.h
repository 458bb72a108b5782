#pragma once

#include "engine/Component.h"

namespace game {

// The achievements list. Skeleton: what the game manager calls; the town screens subsystem fills it in.
class AchievementMenu : public engine::Component {
public:
    // Loads the descriptions and the player's states and builds the rows; false loads at once.
    void GetAchievements(bool checkBefore);
};

}  // namespace game
