#pragma once

#include "engine/Component.h"

namespace game {

// The campaign or special-mission list. Skeleton: what the game manager calls; the town screens subsystem
// fills it in.
class MissionMenu : public engine::Component {
public:
    // Builds the campaign area rows.
    void ResetMissionItems();
    // Builds the special-mission rows.
    void ResetSpecialMissionItems();
    // Copies the party boxes' pictures and names into the screen's party icons.
    void SetPartyIcons();
};

}  // namespace game
