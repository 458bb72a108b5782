#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The smite screen: the prices and effects of the level up, the stock up and the refill. The
// services themselves are the game manager's; each calls SetPriceList again after it succeeds.
class SmiteMenu : public engine::Component {
public:
    engine::Ref<engine::Text> SmiteUpgradePrice1;
    engine::Ref<engine::Text> SmiteUpgradePrice2;
    engine::Ref<engine::Text> SmiteUpgradePrice3;
    engine::Ref<engine::Text> SmiteUpgradeDesc1;
    engine::Ref<engine::Text> SmiteUpgradeDesc2;
    engine::Ref<engine::Text> SmiteUpgradeDesc3;
    // The back of the rewarded-video refill button; enabled while a video is ready.
    engine::Ref<engine::Image> SmiteRefillADBack;

    // Rewrites the prices and descriptions from the current smite state.
    void SetPriceList();
    void ExitShop();
};

}  // namespace game
