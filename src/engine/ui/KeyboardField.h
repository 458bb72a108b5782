#pragma once

#include <string>

#include "engine/MathTypes.h"
#include "engine/ui/Painter.h"

namespace engine {

class ScreenKeyboard;

// The entry field the desktop draws above the game while an on-screen keyboard is open, as a
// phone's keyboard shows its own: the text as typed (masked for a password) with a blinking caret,
// the placeholder while it is empty, the count against the character limit, and how to confirm
// and cancel in the game's language (ScreenKeyboard::SetHints). Sizes follow the screen's height
// as the canvases do (1920 reference pixels), so it reads the same at every window size.
class KeyboardField {
public:
    // The text the field shows for the keyboard's text: one mark per character for a password.
    static std::string Shown(const ScreenKeyboard& keyboard);
    // "typed/limit", or empty without a limit.
    static std::string Count(const ScreenKeyboard& keyboard);
    // Draws the field of the open keyboard, if any, over everything drawn before.
    static void Draw(Painter& painter);

    static constexpr Color kPanel{0.07f, 0.08f, 0.11f, 0.96f};
    static constexpr Color kFrame{0.78f, 0.66f, 0.36f, 1.0f};
    static constexpr Color kBox{0.97f, 0.96f, 0.92f, 1.0f};
    static constexpr Color kText{0.08f, 0.08f, 0.10f, 1.0f};
    static constexpr Color kPlaceholder{0.40f, 0.40f, 0.42f, 1.0f};
    static constexpr Color kHint{0.92f, 0.90f, 0.84f, 1.0f};
    static constexpr const char* kMask = "\xE2\x97\x8F";  // a black circle
};

}  // namespace engine
