/*
 * Scales a private xorshift32 sequence, which starts from a fixed state, into a float range.
 */
#include "battle/CosmeticRandom.h"

namespace game {
namespace {

// Must never be zero, or each later draw would be zero too.
std::uint32_t state = 0x9e3779b9u;

std::uint32_t Next() {
    // xorshift32
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

}  // namespace

float CosmeticRandom::Range(float min, float max) {
    const float u = static_cast<float>(Next()) / 4294967295.0f;
    return min + (max - min) * u;
}

}  // namespace game
