#pragma once

#include "engine/Component.h"

namespace game {

// The shop of timed buffs. Skeleton: what the game manager calls; the town screens subsystem fills it in.
class ShopMenu : public engine::Component {
public:
    // Writes the buff prices into the price labels.
    void SetPriceList();
};

}  // namespace game
