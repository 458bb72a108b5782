/*
 * Checks the contrast arithmetic on known colours, then uses it to hold the start screen's text
 * colours to the readable limit over four sample landscapes.
 */
#include <gtest/gtest.h>

#include "engine/ui/Contrast.h"
#include "flow/Loading.h"
#include "scenes/StartScene.h"

namespace {

using engine::Color;
using engine::Contrast;

TEST(Contrast, RatiosFollowTheLuminanceRule) {
    // White has luminance 1 and black 0, so the ratio is (1 + 0.05) / (0 + 0.05) = 21, whichever
    // colour comes first.
    EXPECT_NEAR(Contrast::Ratio(Color::White(), Color::Black()), 21.0f, 0.01f);
    EXPECT_NEAR(Contrast::Ratio(Color::Black(), Color::White()), 21.0f, 0.01f);
    EXPECT_NEAR(Contrast::Ratio({0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}), 1.0f, 1e-5f);
    // 118 / 255 is 0.4627, with a luminance of about 0.181, and 1.05 / 0.231 gives about 4.54.
    EXPECT_NEAR(Contrast::Ratio({0.4627f, 0.4627f, 0.4627f}, Color::White()), 4.54f, 0.02f);  // #767676
    // Half-covering black leaves half of the white: 0.5 x 0 + 0.5 x 1 = 0.5.
    EXPECT_EQ(Contrast::Over({0, 0, 0, 0.5f}, Color::White()), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
}

// Whatever the landscape shows below a line (from white to black), the shade and the line's plate
// leave it readable.
TEST(StartScreen, EveryTextReadsOnItsPlateOverAnyPartOfTheLandscape) {
    struct Line {
        const char* what;
        Color text;
        Color plate;
    };
    const Line lines[] = {
        {"captions", game::kStartTextColour, game::kStartTextPlate},
        {"notices", Color::White(), game::kStartTextPlate},
        {"failures", game::Loading::kRed, game::kStartTextPlate},
        {"logo", game::kStartLogoColour, game::kStartLogoPlate},
    };
    const Color landscapes[] = {Color::White(), {0.8f, 0.85f, 0.9f}, {0.5f, 0.6f, 0.4f}, Color::Black()};
    for (const Line& line : lines) {
        for (const Color& land : landscapes) {
            // Layers are laid from the bottom up: the shade over the landscape, then the plate
            // over that result.
            const Color below = Contrast::Over(line.plate, Contrast::Over(game::kStartShade, land));
            EXPECT_GE(Contrast::Ratio(line.text, below), Contrast::kReadable) << line.what;
        }
    }
}

}  // namespace
