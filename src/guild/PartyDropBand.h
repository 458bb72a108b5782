#pragma once

namespace game {

// The four height bands, in screen pixels on a 1920-pixel-high screen, where a released party box
// or roster icon takes a battle order; each bound is scaled by the screen ratio.
struct PartyDropBand {
    // Band k runs from kFrom[k] (inclusive) to kFrom[k] + 195 (exclusive) and is battle order k.
    static constexpr float kFrom[4] = {780.0f, 585.0f, 390.0f, 195.0f};
    static constexpr float kHeight = 195.0f;
    // A released box at this height or higher is dismissed.
    static constexpr float kDismissLine = 1000.0f;

    // The battle order of the band that holds screen height y; -1 when none does.
    static int OrderAt(float y, float ratio) {
        for (int k = 0; k < 4; ++k) {
            if (y >= kFrom[k] * ratio && y < (kFrom[k] + kHeight) * ratio) return k;
        }
        return -1;
    }
};

}  // namespace game
