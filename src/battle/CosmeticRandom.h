#pragma once

#include <cstdint>

namespace game {

// A generator of its own for what only looks random (the drift of a floating text): drawing from
// it never moves the game's generator, so a battle replays from its seed.
class CosmeticRandom {
public:
    // A float in [min, max], both ends possible.
    static float Range(float min, float max);
};

}  // namespace game
