#include "engine/ui/KeyboardField.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/ScreenKeyboard.h"

namespace engine {
namespace {

constexpr float kReferenceHeight = 1920.0f;
// Reference pixels.
constexpr float kPanelTop = 0.70f;  // of the screen's height, from the bottom
constexpr float kMargin = 0.04f;    // of the screen's width, each side
constexpr float kPadding = 28.0f;
constexpr float kBoxHeight = 110.0f;
constexpr float kBoxPadding = 24.0f;
constexpr float kGap = 18.0f;
constexpr float kHintLine = 44.0f;
constexpr float kFrameWidth = 4.0f;
constexpr int kTextSize = 52;
constexpr int kHintSize = 34;
constexpr float kCaretWidth = 4.0f;
constexpr float kCaretHeight = 64.0f;
constexpr float kHintSpacing = 48.0f;

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

std::size_t CodePoints(const std::string& s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return !IsContinuation(static_cast<unsigned char>(c)); }));
}

void DropFirstCodePoint(std::string& s) {
    std::size_t i = 1;
    while (i < s.size() && IsContinuation(static_cast<unsigned char>(s[i])))
        ++i;
    s.erase(0, i);
}

Quad Rect(float left, float bottom, float right, float top) {
    return Quad{{{left, bottom}, {right, bottom}, {right, top}, {left, top}}};
}

// Draws `text` with its left edge at `left`, centred on `middle`; gives its width.
float Label(Painter& painter, const std::string& text, const TextStyle& style, float left, float middle) {
    const TextImage image = painter.PrepareText(text, style);
    const auto w = static_cast<float>(image.width);
    const auto h = static_cast<float>(image.height);
    const float bottom = std::round(middle - h / 2.0f);
    painter.DrawText(image, Rect(left, bottom, left + w, bottom + h), 1.0f);
    return w;
}

}  // namespace

std::string KeyboardField::Shown(const ScreenKeyboard& keyboard) {
    if (keyboard.options().secure) {
        std::string masked;
        for (std::size_t i = CodePoints(keyboard.text()); i > 0; --i)
            masked += kMask;
        return masked;
    }
    // One line shows: the one being typed.
    const std::string& text = keyboard.text();
    const std::size_t lineStart = text.rfind('\n');
    return lineStart == std::string::npos ? text : text.substr(lineStart + 1);
}

std::string KeyboardField::Count(const ScreenKeyboard& keyboard) {
    const int limit = keyboard.options().characterLimit;
    if (limit <= 0) return {};
    return std::to_string(CodePoints(keyboard.text())) + "/" + std::to_string(limit);
}

void KeyboardField::Draw(Painter& painter) {
    const ScreenKeyboard* keyboard = ScreenKeyboard::Active();
    if (keyboard == nullptr) return;
    const KeyboardHints hints = ScreenKeyboard::Hints();
    const auto W = static_cast<float>(Screen::width());
    const auto H = static_cast<float>(Screen::height());
    const float s = H / kReferenceHeight;
    const auto px = [s](float reference) { return std::round(reference * s); };

    const float left = std::round(W * kMargin);
    const float right = W - left;
    const float top = std::round(H * kPanelTop);
    const float bottom = top - px(kPadding * 2.0f + kBoxHeight + kGap + kHintLine);
    const float frame = std::max(1.0f, px(kFrameWidth));
    painter.DrawPicture(nullptr, Rect(left - frame, bottom - frame, right + frame, top + frame), kFrame);
    painter.DrawPicture(nullptr, Rect(left, bottom, right, top), kPanel);

    const float boxLeft = left + px(kPadding);
    const float boxRight = right - px(kPadding);
    const float boxTop = top - px(kPadding);
    const float boxBottom = boxTop - px(kBoxHeight);
    painter.DrawPicture(nullptr, Rect(boxLeft, boxBottom, boxRight, boxTop), kBox);

    TextStyle text;
    text.font = Font{hints.font.language, false};
    text.pixelSize = std::max(10, static_cast<int>(px(static_cast<float>(kTextSize))));
    text.color = kText;
    const float textLeft = boxLeft + px(kBoxPadding);
    const float textRoom = boxRight - px(kBoxPadding) - textLeft - px(kCaretWidth * 2.0f);
    const float middle = (boxTop + boxBottom) / 2.0f;
    std::string shown = Shown(*keyboard);
    float caretX = textLeft;
    if (shown.empty()) {
        if (!keyboard->options().placeholder.empty()) {
            TextStyle hint = text;
            hint.color = kPlaceholder;
            Label(painter, keyboard->options().placeholder, hint, textLeft, middle);
        }
    } else {
        // The end of a long text stays in sight, where the caret is.
        while (shown.size() > 1 && painter.MeasureText(shown, text).x > textRoom)
            DropFirstCodePoint(shown);
        caretX = textLeft + Label(painter, shown, text, textLeft, middle);
    }
    // The caret blinks twice a second in real time, as the game's own fields do.
    if (std::fmod(Time::unscaledTime(), 1.0) < 0.5) {
        const float caretHalf = px(kCaretHeight) / 2.0f;
        const float x = caretX + px(kCaretWidth / 2.0f);
        painter.DrawPicture(nullptr,
                            Rect(x, std::round(middle - caretHalf), x + std::max(2.0f, px(kCaretWidth)),
                                 std::round(middle + caretHalf)),
                            kText);
    }

    TextStyle small;
    small.font = Font{hints.font.language, false};
    small.pixelSize = std::max(10, static_cast<int>(px(static_cast<float>(kHintSize))));
    small.color = kHint;
    const float hintMiddle = boxBottom - px(kGap) - px(kHintLine) / 2.0f;
    float x = boxLeft;
    for (const std::string* hint :
         {keyboard->options().multiline ? &hints.newLine : &hints.confirm, &hints.cancel}) {
        if (hint->empty()) continue;
        x += Label(painter, *hint, small, x, hintMiddle) + px(kHintSpacing);
    }
    const std::string count = Count(*keyboard);
    if (!count.empty()) {
        const float w = painter.MeasureText(count, small).x;
        Label(painter, count, small, boxRight - w, hintMiddle);
    }
}

}  // namespace engine
