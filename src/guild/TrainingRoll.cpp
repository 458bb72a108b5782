/*
 * Works out what a finished training is worth: the band of the result box, the experience and the
 * level gain. Of these only LevelGain draws at random.
 */
#include "guild/TrainingRoll.h"

#include <array>

#include "engine/Random.h"

namespace game::training_roll {
namespace {

constexpr std::array<Band, 3> kBands = {{
    {100.0f, false, 97, true, false, 8},
    {50.0f, true, 98, true, true, 4},
    {-1.0e30f, false, 99, false, true, 0},
}};

}  // namespace

const Band& BandOf(float pct) {
    // The first match wins, so the order of kBands matters: exactly 100 is in the top band,
    // exactly 50 in the last.
    for (const Band& b : kBands)
        if (b.above ? pct > b.fromPct : pct >= b.fromPct) return b;
    return kBands.back();
}

int Experience(float expResult, float pct) {
    int exp = static_cast<int>(2.0f * expResult);
    // A result of 130.6 gives 261, and 287 from 100 % on.
    if (pct >= 100.0f) exp += exp / 10;
    return exp;
}

int RollBound(float pct, int partnerLevel, int level) {
    return 50 - static_cast<int>(pct * 50.0f) + 2 * partnerLevel - level;
}

int LevelGain(bool twice, int partnerLevel, int level) {
    const int base = twice ? 2 : 1;
    if (partnerLevel >= level) return base;
    // Level 20 with a partner of level 4 gives a span of 2, so a gain of 1 or 2; with twice it is
    // 4, so 2 to 5.
    const int span = (level - partnerLevel) / (twice ? 4 : 8);
    return base + (span > 0 ? engine::Random::Range(0, span) : 0);
}

}  // namespace game::training_roll
