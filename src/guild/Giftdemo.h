#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace game {

// The gift and proposal scene. Skeleton: what the game manager calls; the guild subsystem fills
// it in.
class Giftdemo : public engine::Component {
public:
    // The scene routine, started on this component when the Gift state is entered.
    engine::Routine DoPlay();
};

}  // namespace game
