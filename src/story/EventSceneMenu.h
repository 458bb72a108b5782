#pragma once

#include "engine/Component.h"

namespace game {

// The replay list of seen story events. Skeleton: what the game manager calls; the story
// subsystem fills it in.
class EventSceneMenu : public engine::Component {
public:
    // Rebuilds the list from the events the progress record marks seen.
    void SetItems();
};

}  // namespace game
