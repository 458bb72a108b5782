#pragma once

#include "engine/Component.h"

namespace game {

// The dungeon screen. Skeleton: what the game manager calls; the town screens subsystem fills it in.
class DungeonMenu : public engine::Component {
public:
    // Shows the best floor and score and loads the player's rank.
    void LoadLeaderBoard();
    // Copies the party boxes' pictures and names into the screen's party icons.
    void SetPartyIcons();
};

}  // namespace game
