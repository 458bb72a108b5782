#pragma once

#include "engine/Component.h"

namespace game {

// The battle fighter. Skeleton: only the fields the progress record reads; the battle subsystem
// fills in the rest.
class Character : public engine::Component {
public:
    bool initialized = false;  // set up for the battle
    int setIndex = 0;          // the fighter's row in its table
};

}  // namespace game
