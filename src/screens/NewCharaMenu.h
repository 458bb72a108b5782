#pragma once

#include "engine/Component.h"

namespace game {

// The new-class reveal. Skeleton: what the game manager calls; the town screens subsystem fills it in.
class NewCharaMenu : public engine::Component {
public:
    // Plays the reveal of hero class CharaNum.
    void Play(int CharaNum);
};

}  // namespace game
