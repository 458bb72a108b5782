#pragma once

#include "engine/Component.h"

namespace game {

// One of the three character lists (hero classes, guild members, monsters). Skeleton: what the game manager
// calls; the town screens subsystem fills it in.
class HeroMenu : public engine::Component {
public:
    // Rebuilds the list's cells from the progress record.
    void SetIcons();
};

}  // namespace game
