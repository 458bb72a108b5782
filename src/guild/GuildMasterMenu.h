#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"

namespace game {

// The guild-master screen; its object is the GuildMaster state's panel. Skeleton: what the game
// manager uses; the guild subsystem fills in the rest.
class GuildMasterMenu : public engine::Component {
public:
    // The back of the rewarded-video reload button; enabled while a video is ready.
    engine::Ref<engine::Image> RefreshADBack;

    // Writes the screen's prices. Filled by the guild subsystem.
    void SetPriceList();
};

}  // namespace game
