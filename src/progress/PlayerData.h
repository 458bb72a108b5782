#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

// The progress record: the player's progress and settings for the whole run.
class PlayerData : public engine::Component {
public:
    // The shared instance; reads as null while no progress record exists.
    static engine::Ref<PlayerData> one;

    // LanguageCode: Korean 0, English 1, Japanese 2.
    int Language = 0;
};

}  // namespace game
