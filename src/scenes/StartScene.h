#pragma once

#include <array>
#include <string_view>

#include "engine/MathTypes.h"
#include "engine/Runtime.h"

namespace game {

inline constexpr int kStartSceneIndex = 0;
inline constexpr std::string_view kStartSceneName = "StartScene";

// The start screen's pictures and music, named as content files; a missing picture draws as a
// placeholder.
inline constexpr std::string_view kStartBackground = "story/landscape-castle.jpg";
inline constexpr std::string_view kStartPanel = "dialogs/opaque-background.png";
inline constexpr std::string_view kStartButton = "buttons/button_normal/button_H22.png";
inline constexpr std::array<std::string_view, 6> kStartHeroFrames = {
    "units/human-loyalists/swordsman-attack-1.png", "units/human-loyalists/swordsman-attack-2.png",
    "units/human-loyalists/swordsman-attack-3.png", "units/human-loyalists/swordsman.png",
    "units/human-loyalists/swordsman-idle-1.png",   "units/human-loyalists/swordsman-idle-2.png",
};
// The start screen's colours. Every line of text over the landscape has a dark plate of its own
// behind it, so that it reads (4.5:1 or more) whatever part of the picture lies below.
inline constexpr engine::Color kStartTextColour{1.0f, 0.93f, 0.76f, 1.0f};
inline constexpr engine::Color kStartLogoColour{1.0f, 0.80f, 0.30f, 1.0f};
inline constexpr engine::Color kStartShade{0.0f, 0.0f, 0.0f, 0.35f};
inline constexpr engine::Color kStartLogoPlate{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr engine::Color kStartTextPlate{0.0f, 0.0f, 0.0f, 0.75f};

// The start screen's track in the delivered music list.
inline constexpr int kStartMusicTrack = 3;

// Builds the start scene: the progress record, the text table and the achievement table, which the
// run keeps across scene loads (made only when the run has none yet), and the start screen.
void BuildStartScene(engine::Runtime& runtime);

}  // namespace game
