#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/MathTypes.h"
#include "engine/Runtime.h"

namespace game {

// The main scene (index 1, "MainScene"): the game manager with its tables, the town and battle
// sets, the interface canvas with a panel per game state, the message service, the music player
// and the black and white covers, all linked into the game manager. The progress record, the text
// table and the achievement table come from the start scene; without a progress record the
// scene's guard loads the start scene.
void BuildMainScene(engine::Runtime& runtime);

inline constexpr int kMainSceneIndex = 1;
inline constexpr std::string_view kMainSceneName = "MainScene";
// The guild hall's roster slots.
inline constexpr int kRosterSlots = 9;

// The delivered sound clip list: a JSON array of file names, position n being SoundClipNumber n (an
// empty name for a number that is not used).
inline constexpr std::string_view kSoundClipList = "sounds/SoundClips.json";
// The list's names; empty, logged, when the file is missing or not such a list.
std::vector<std::string> ReadSoundClips(std::string_view relativePath);

// Pictures of the main scene's content, below the picture folders.
inline constexpr std::string_view kTownPicture = "story/landscape-castle.jpg";
inline constexpr std::string_view kBattlePicture = "story/landscape-battlefield.jpg";
inline constexpr std::string_view kButtonPicture = "buttons/button_normal/button_H22.png";
// The darkest and the lightest colour inside kButtonPicture's frame, what a label on it stands on.
inline constexpr engine::Color kButtonFaceDark{1.0f / 255.0f, 22.0f / 255.0f, 40.0f / 255.0f, 1.0f};
inline constexpr engine::Color kButtonFaceLight{5.0f / 255.0f, 40.0f / 255.0f, 58.0f / 255.0f, 1.0f};

}  // namespace game
