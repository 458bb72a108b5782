#pragma once

#include <array>
#include <string_view>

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
// The start screen's track in the delivered music list.
inline constexpr int kStartMusicTrack = 3;

// Builds the start scene: the progress record, the text table and the achievement table, which the
// run keeps across scene loads (made only when the run has none yet), and the start screen.
void BuildStartScene(engine::Runtime& runtime);

}  // namespace game
