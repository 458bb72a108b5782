#pragma once

namespace engine {

// The languages whose letters the fonts are chosen for. Each face covers Korean, Japanese and Latin
// letters; the language picks the regional glyph forms.
enum class FontLanguage { Korean = 0, English = 1, Japanese = 2 };

// A font: the main face or the title face, for a language.
struct Font {
    FontLanguage language = FontLanguage::Korean;
    bool title = false;

    constexpr bool operator==(const Font&) const = default;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class HorizontalAlign { Left, Center, Right };

constexpr HorizontalAlign HorizontalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return HorizontalAlign::Left;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return HorizontalAlign::Right;
        default:
            return HorizontalAlign::Center;
    }
}

// 0 for the bottom, 0.5 for the middle, 1 for the top of a box.
constexpr float VerticalFractionOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return 1.0f;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return 0.0f;
        default:
            return 0.5f;
    }
}

constexpr float HorizontalFractionOf(TextAnchor a) {
    switch (HorizontalOf(a)) {
        case HorizontalAlign::Left:
            return 0.0f;
        case HorizontalAlign::Right:
            return 1.0f;
        default:
            return 0.5f;
    }
}

}  // namespace engine
