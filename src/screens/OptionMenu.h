#pragma once

#include "engine/Component.h"

namespace game {

// The options screen. Skeleton: what the game manager calls; the town screens subsystem fills it in.
class OptionMenu : public engine::Component {
public:
    // Fills the screen from the progress record.
    void Set();
};

}  // namespace game
