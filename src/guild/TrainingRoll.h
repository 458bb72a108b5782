#pragma once

namespace game::training_roll {

// The result box's level offer for one percentage band: whether the roll M < 20 is needed, and
// the chance in 20 that the offer is the double gain (the rest is the single gain).
struct Band {
    float fromPct;  // the band holds pct at or above this (bands are tried from the top)
    bool above;     // the band needs pct strictly above fromPct
    int text;       // the head text of the result box
    bool showsAffection;
    bool needsRoll;
    int doubleIn20;
};

// The three bands from the top: 100 or more, above 50, the rest.
const Band& BandOf(float pct);

// The experience of a training result.
int Experience(float expResult, float pct);
// K of the level roll.
int RollBound(float pct, int partnerLevel, int level);
// The level gain of TrainLevelUp (twice = false) or TrainLevel2Up (twice = true).
int LevelGain(bool twice, int partnerLevel, int level);

}  // namespace game::training_roll
