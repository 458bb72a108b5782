#include "scenes/SceneLayout.h"

#include "engine/Runtime.h"
#include "flow/GameManager.h"

namespace game {

engine::Object& LayoutElement(engine::Object& parent, const std::string& name, engine::Vec2 at,
                              engine::Vec2 size) {
    engine::Object& o = parent.runtime().CreateObject(name, &parent);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return o;
}

engine::Object& AnchoredElement(engine::Object& parent, const std::string& name, engine::AnchorPreset preset,
                                engine::Vec2 at, engine::Vec2 size) {
    engine::Object& o = parent.runtime().CreateObject(name, &parent);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.SetAnchors(preset);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return o;
}

engine::Object& StretchedElement(engine::Object& parent, const std::string& name) {
    // Under stretched anchors the size is a difference from the parent's, so zero means just as
    // large.
    return AnchoredElement(parent, name, engine::AnchorPreset::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f});
}

engine::Image& FillImage(engine::Object& o, engine::Color colour, bool takesPresses) {
    auto& image = o.AddComponent<engine::Image>();
    image.SetColor(colour);
    image.SetRaycastTarget(takesPresses);
    return image;
}

engine::Text& BestFitText(engine::Object& o, int fontSize, engine::TextAnchor alignment,
                          engine::Color colour) {
    auto& text = o.AddComponent<engine::Text>();
    text.SetFontSize(fontSize);
    text.SetAlignment(alignment);
    text.SetColor(colour);
    text.SetBestFit(true);
    text.SetBestFitMaxSize(fontSize);
    // Integer division rounds down: a font size of 45 may shrink to 22.
    text.SetBestFitMinSize(fontSize / 2);
    return text;
}

SceneCaption& AddCaptionWords(engine::Text& text, const Words& words, bool title) {
    auto& caption = text.object().AddComponent<SceneCaption>();
    caption.words = words;
    caption.isTitle = title;
    caption.myText = &text;
    // A refresh before this point would have found no text to write to, so the words are put in
    // here.
    caption.Refresh();
    return caption;
}

engine::Text& CaptionElement(engine::Object& parent, const std::string& name, engine::Vec2 at,
                             engine::Vec2 size, int fontSize, const Words& words,
                             engine::TextAnchor alignment, engine::Color colour, bool title) {
    engine::Text& text = BestFitText(LayoutElement(parent, name, at, size), fontSize, alignment, colour);
    AddCaptionWords(text, words, title);
    return text;
}

void CallOnPress(engine::Button& button, const engine::Ref<GameManager>& gm, void (GameManager::*action)()) {
    // The listener keeps the link and looks the manager up at the press, so after the manager is
    // gone a press does nothing.
    button.AddListener([gm, action] {
        if (GameManager* m = gm.get()) (m->*action)();
    });
}

}  // namespace game
