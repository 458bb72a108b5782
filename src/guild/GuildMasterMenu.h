#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The guild-master screen; its object is the GuildMaster state's panel. It shows the prices of the
// roster recovery and the roster reload, whose buttons run the game manager's guild services.
class GuildMasterMenu : public engine::Component {
public:
    engine::Ref<engine::Text> myPrice1;  // the roster recovery's price line
    engine::Ref<engine::Text> myPrice2;  // the roster reload's price line
    // The back of the rewarded-video reload button; enabled while a video is ready.
    engine::Ref<engine::Image> RefreshADBack;

    // Writes both price lines: text 20, ": ", the base price and text 3.
    void SetPriceList();
    // The back button: to the guild hall.
    void ExitShop();
};

}  // namespace game
