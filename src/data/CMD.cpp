/*
 * Converts story commands to their names and back, using a table ordered by command value.
 */
#include "data/CMD.h"

#include <array>

#include "engine/TextUtil.h"

namespace game {
namespace {

// Must keep the order of CMD, since the position is cast to the command.
constexpr std::array<std::string_view, kCMDCount> kNames = {
    "None", "Title", "Talk",  "Turn", "Move", "Anim",  "Emo",   "Wait", "Text", "Actor",
    "BG",   "Music", "Sound", "Fade", "SFX",  "Input", "Staff", "Get",  "Name", "Button",
};

}  // namespace

std::string_view CMDName(CMD command) {
    const int value = static_cast<int>(command);
    if (value < 0 || value >= kCMDCount) return {};
    return kNames[static_cast<std::size_t>(value)];
}

std::optional<CMD> ParseCMD(std::string_view text) {
    // Names are tried before numbers: "Talk" matches here, while "2" falls through to the parse
    // below and also gives Talk.
    for (int i = 0; i < kCMDCount; ++i) {
        if (kNames[static_cast<std::size_t>(i)] == text) return static_cast<CMD>(i);
    }
    if (const std::optional<int> number = engine::text::ParseInt(text);
        number && *number >= 0 && *number < kCMDCount)
        return static_cast<CMD>(*number);
    return std::nullopt;
}

}  // namespace game
