#pragma once

#include <optional>
#include <string_view>

namespace game {

// The story script commands.
enum class CMD {
    None = 0,
    Title = 1,
    Talk = 2,
    Turn = 3,
    Move = 4,
    Anim = 5,
    Emo = 6,
    Wait = 7,
    Text = 8,
    Actor = 9,
    BG = 10,
    Music = 11,
    Sound = 12,
    Fade = 13,
    SFX = 14,
    Input = 15,
    Staff = 16,
    Get = 17,
    Name = 18,
    Button = 19,
};

inline constexpr int kCMDCount = 20;

std::string_view CMDName(CMD command);
// The command whose name (exact case) or number is the text.
std::optional<CMD> ParseCMD(std::string_view text);

}  // namespace game
