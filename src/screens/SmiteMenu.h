#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"

namespace game {

// The smite screen; its object is the Smite state's panel. Skeleton: what the game manager calls; the town
// screens subsystem fills it in.
class SmiteMenu : public engine::Component {
public:
    // The back of the rewarded-video refill button; enabled while a video is ready.
    engine::Ref<engine::Image> SmiteRefillADBack;

    // Refreshes the prices and descriptions from the current progress.
    void SetPriceList();
};

}  // namespace game
