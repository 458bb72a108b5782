#pragma once

#include <string>

#include "data/FontChanger.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PictureSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/MainScene.h"
#include "scenes/SceneCaption.h"
#include "scenes/SceneLayout.h"

// The layout steps of the guild builders (the hall and the guild's operations). Where the two
// builders lay out differently (alignment, font size, the bar's backing, whether a caption also
// carries a font switch), the step takes it as an argument.
namespace game::guild_layout {

// Light text on dark plates: the cream reads at well over 4.5:1 on every plate of the guild.
inline constexpr engine::Color kCream = kSceneInk;
inline constexpr engine::Color kPlate{0.03f, 0.04f, 0.08f, 0.88f};
inline constexpr engine::Color kBarBack{0.20f, 0.20f, 0.26f, 1.0f};

// An element placed by its centre relative to the parent's centre.
inline engine::Object& Box(engine::Object& parent, const std::string& name, engine::Vec2 centre,
                           engine::Vec2 size) {
    return LayoutElement(parent, name, centre, size);
}

inline engine::Image& Plate(engine::Object& o, engine::Color colour, bool takesPresses = false) {
    return FillImage(o, colour, takesPresses);
}

// A text the code fills; it follows the language's font.
inline engine::Text& Written(engine::Object& parent, const std::string& name, engine::Vec2 centre,
                             engine::Vec2 size, int fontSize,
                             engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                             engine::Color colour = kCream) {
    engine::Object& o = Box(parent, name, centre, size);
    engine::Text& label = BestFitText(o, fontSize, alignment, colour);
    o.AddComponent<FontChanger>();
    return label;
}

// How a caption takes the language's font: from its words alone, or also through the font switch
// of a code-filled text (the training and gift read-outs are built so).
enum class CaptionFont { Words, AlsoSwitch };

// A caption of the guild's own, in the player's language.
inline engine::Text& Said(engine::Object& parent, const std::string& name, engine::Vec2 centre,
                          engine::Vec2 size, int fontSize, const Words& words,
                          engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, bool title = false,
                          CaptionFont font = CaptionFont::Words) {
    if (font == CaptionFont::Words)
        return CaptionElement(parent, name, centre, size, fontSize, words, alignment, kCream, title);
    engine::Text& label = Written(parent, name, centre, size, fontSize, alignment);
    AddCaptionWords(label, words, title);
    return label;
}

// A button with the game's button picture and a caption.
inline engine::Button& Pressable(engine::Object& parent, const std::string& name, engine::Vec2 centre,
                                 engine::Vec2 size, const Words& words, int fontSize = 40,
                                 CaptionFont font = CaptionFont::Words) {
    engine::Object& o = Box(parent, name, centre, size);
    auto& image = o.AddComponent<engine::Image>();
    image.SetPicture(engine::GetPicture(kButtonPicture));
    image.SetRaycastTarget(true);
    auto& button = o.AddComponent<engine::Button>();
    Said(o, "Label", {0.0f, 0.0f}, {size.x - 28.0f, size.y - 14.0f}, fontSize, words,
         engine::TextAnchor::MiddleCenter, false, font);
    return button;
}

// A button that calls action on the game manager while the manager lives.
inline engine::Button& ManagerPressable(engine::Object& parent, const std::string& name, engine::Vec2 centre,
                                        engine::Vec2 size, const Words& words,
                                        const engine::Ref<GameManager>& gm, void (GameManager::*action)(),
                                        int fontSize = 40, CaptionFont font = CaptionFont::Words) {
    engine::Button& button = Pressable(parent, name, centre, size, words, fontSize, font);
    CallOnPress(button, gm, action);
    return button;
}

// A bar filling from its left edge over its backing: its horizontal scale is its share.
inline engine::Image& Bar(engine::Object& parent, const std::string& name, engine::Vec2 centre,
                          engine::Vec2 size, engine::Color colour, engine::Color back = kBarBack) {
    engine::Object& backing = Box(parent, name + "Back", centre, size);
    Plate(backing, back);
    engine::Object& fill = Box(backing, name, {-size.x / 2.0f, 0.0f}, size);
    fill.GetComponent<engine::RectTransform>()->SetPivot({0.0f, 0.5f});
    return Plate(fill, colour);
}

}  // namespace game::guild_layout
