#pragma once

#include "engine/Component.h"

namespace game {

// One point of a town walker's route; its object's position is the point.
class Waypoint : public engine::Component {
public:
    bool isLeft = false;  // the walker is mirrored while it waits for and walks towards this point
    int WaitDelay = 0;    // seconds the walker waits before it sets off towards this point
};

}  // namespace game
