#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/FontChanger.h"
#include "data/TextSet.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PictureSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/MainScene.h"
#include "scenes/SceneCaption.h"
#include "scenes/SceneLayout.h"

namespace game::screens_layout {

inline constexpr engine::Color kInk = kSceneInk;
// Rows let a little of the background through; the box backing is almost opaque so that the rows
// under a box do not disturb its text.
inline constexpr engine::Color kRowBack{0.06f, 0.07f, 0.12f, 0.85f};
inline constexpr engine::Color kBoxBack{0.08f, 0.08f, 0.12f, 0.96f};

inline engine::Object& Element(engine::Object& parent, const std::string& name, engine::Vec2 at,
                               engine::Vec2 size) {
    return LayoutElement(parent, name, at, size);
}

// Presses are ignored unless asked for, so a decorative fill does not block the button behind it.
inline engine::Image& Fill(engine::Object& o, engine::Color colour, bool takesPresses = false) {
    return FillImage(o, colour, takesPresses);
}

inline engine::Image& PictureElement(engine::Object& parent, const std::string& name, engine::Vec2 at,
                                     engine::Vec2 size, std::string_view picture = {}) {
    engine::Object& o = Element(parent, name, at, size);
    auto& image = o.AddComponent<engine::Image>();
    image.SetRaycastTarget(false);
    image.SetPreserveAspect(true);
    if (!picture.empty()) image.SetPicture(engine::GetPicture(picture));
    return image;
}

// A text whose words the code sets; it follows the language's font.
inline engine::Text& Label(engine::Object& parent, const std::string& name, engine::Vec2 at,
                           engine::Vec2 size, int fontSize,
                           engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft,
                           bool title = false) {
    engine::Object& o = Element(parent, name, at, size);
    engine::Text& label = BestFitText(o, fontSize, alignment, kInk);
    auto& font = o.AddComponent<FontChanger>();
    font.isTitle = title;
    font.myText = &label;
    return label;
}

// A text of the text table, refreshed with the language.
inline engine::Text& FixedLabel(engine::Object& parent, const std::string& name, engine::Vec2 at,
                                engine::Vec2 size, int fontSize, int textId,
                                engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    engine::Object& o = Element(parent, name, at, size);
    engine::Text& label = BestFitText(o, fontSize, alignment, kInk);
    auto& set = o.AddComponent<TextSet>();
    set.textNum = textId;
    set.myText = &label;
    return label;
}

// A caption of the scene's own, in the player's language.
inline engine::Text& WordsLabel(engine::Object& parent, const std::string& name, engine::Vec2 at,
                                engine::Vec2 size, int fontSize, const Words& words,
                                engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    return CaptionElement(parent, name, at, size, fontSize, words, alignment, kInk, false);
}

// A button on the common button picture; its caption is a text-table entry (textId >= 0) or set by
// the code (textId < 0, returned through caption).
inline engine::Button& TextButton(engine::Object& parent, const std::string& name, engine::Vec2 at,
                                  engine::Vec2 size, int textId, std::function<void()> action,
                                  engine::Text** caption = nullptr) {
    engine::Object& o = Element(parent, name, at, size);
    auto& image = o.AddComponent<engine::Image>();
    image.SetPicture(engine::GetPicture(kButtonPicture));
    auto& button = o.AddComponent<engine::Button>();
    if (action) button.AddListener(std::move(action));
    const engine::Vec2 inner{size.x - 30.0f, size.y - 16.0f};
    const int fontSize = static_cast<int>(std::min(44.0f, size.y * 0.45f));
    engine::Text& text =
        textId >= 0 ? FixedLabel(o, "Label", {0.0f, 0.0f}, inner, fontSize, textId)
                    : Label(o, "Label", {0.0f, 0.0f}, inner, fontSize, engine::TextAnchor::MiddleCenter);
    if (caption != nullptr) *caption = &text;
    return button;
}

// Gives a code-set label its own words in the three languages.
inline void AddWords(engine::Text& text, const Words& words) {
    AddCaptionWords(text, words, false);
}

}  // namespace game::screens_layout
