#pragma once

#include <string_view>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Runtime.h"

namespace game {

class GameManager;

// The guild hall's content in the main scene, laid out on the 1080 x 1920 canvas: the guild panel
// (title, refresh, smite status, the roster row, the focus box, the navigation and the party panel
// with its four boxes), the top bar with gold and smite, and the guild-master screen.
void BuildGuildHall(engine::Object& canvas, GameManager& gm, const engine::Ref<GameManager>& self);
void BuildGuildTopBar(engine::Object& canvas, GameManager& gm, const engine::Ref<GameManager>& self);
void BuildGuildMasterScreen(engine::Object& canvas, GameManager& gm, const engine::Ref<GameManager>& self);
// The town's walkers and sky under the town set.
void BuildTownLife(engine::Object& town, GameManager& gm);

// Pictures of the guild hall, below the picture folders.
inline constexpr std::string_view kGoldIcon = "items/gold-coins-small.png";
inline constexpr std::string_view kSmiteIcon = "attacks/lightning.png";
inline constexpr std::string_view kVideoIcon = "icons/action/play_30.png";
// The guild master's video call: its centre below the middle of the roster's back, and where its
// play mark sits across (left of the words).
inline constexpr float kVideoCallY = -110.0f;
inline constexpr float kVideoCallIconX = -165.0f;
inline constexpr std::string_view kQuestionIcon = "misc/qmark.png";
inline constexpr std::string_view kPartyMarkIcon = "misc/flag-red.png";
inline constexpr std::string_view kSpouseIcon = "items/ring-gold.png";
inline constexpr std::string_view kGiftIcon = "items/box.png";
inline constexpr std::string_view kProposeIcon = "items/ring-gold.png";
inline constexpr std::string_view kDismissIcon = "misc/red-x.png";
inline constexpr std::string_view kEmptyBoxIcon = "misc/blank-hex.png";

}  // namespace game
