#include "scenes/MessageBoxTemplate.h"

#include <string>

#include "data/FontChanger.h"
#include "data/TextSet.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PictureSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/SceneLayout.h"
#include "widgets/MessageBox.h"

namespace game {
namespace {

constexpr engine::Color kTextColour = kSceneInk;

// The answers' words: every player reads them, where the marks alone read as yes and no only to some.
constexpr int kTextOK = 432;
constexpr int kTextYes = 433;
constexpr int kTextNo = 434;

engine::Object& Element(engine::Object& parent, const std::string& name, engine::Vec2 offset,
                        engine::Vec2 size) {
    return LayoutElement(parent, name, offset, size);
}

engine::Text& Label(engine::Object& parent, const std::string& name, engine::Vec2 offset, engine::Vec2 size,
                    int fontSize, engine::TextAnchor alignment, bool title, bool fontChanger = true) {
    engine::Object& o = Element(parent, name, offset, size);
    engine::Text& text = BestFitText(o, fontSize, alignment, kTextColour);
    // Answer labels pass false here because their TextSet already handles the font along with the
    // words.
    if (fontChanger) o.AddComponent<FontChanger>().isTitle = title;
    return text;
}

engine::Image& Picture(engine::Object& o, std::string_view picture) {
    auto& image = o.AddComponent<engine::Image>();
    image.SetPicture(engine::GetPicture(picture));
    return image;
}

// `pattern` is the label with "@0" standing for the text of `word` in the player's language.
void AnswerButton(engine::Object& set, const std::string& name, engine::Vec2 offset,
                  const std::string& pattern, int word, int result, const engine::Ref<MessageBox>& box) {
    engine::Object& o = Element(set, name, offset, {300.0f, 110.0f});
    Picture(o, kMessageBoxButton);
    // The listener holds a reference that can be tested, not a plain pointer, so a press that
    // arrives after the box is gone does nothing. The result is bound to the listener and arrives
    // as value.
    o.AddComponent<engine::Button>().AddListener(
        [box](int value) {
            if (MessageBox* b = box.get()) b->GetButton(value);
        },
        result);
    engine::Text& label =
        Label(o, "Label", {0.0f, 0.0f}, {280.0f, 100.0f}, 48, engine::TextAnchor::MiddleCenter, false, false);
    // The words follow the language (and its font) like every fixed text of the table.
    auto& words = label.object().AddComponent<TextSet>();
    words.useFormatter = true;
    words.FormatString = pattern;
    // The position in this list is the number in the pattern: "@0" takes the first entry, so the
    // yes button shows its mark followed by text 433.
    words.textNums = {word};
    words.myText = &label;
}

void BuildBox(engine::Object& root) {
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({900.0f, 640.0f});
    Picture(root, kMessageBoxFrame);
    MessageBox& box = root.AddComponent<MessageBox>();
    // Taken before the buttons are made, since each of them keeps a copy to report its answer to.
    const engine::Ref<MessageBox> self(box);

    box.TitleText =
        &Label(root, "Title", {0.0f, 240.0f}, {820.0f, 100.0f}, 56, engine::TextAnchor::MiddleCenter, true);

    engine::Object& textLayout = Element(root, "TextMessage", {0.0f, 20.0f}, {820.0f, 300.0f});
    Label(textLayout, "Text", {0.0f, 0.0f}, {820.0f, 300.0f}, 44, engine::TextAnchor::MiddleCenter, false);
    box.TextMessage = &textLayout;

    // Shares place and size with the plain text form, so only one of the two may be active. The
    // icon covers -400 to -180 across and the text -140 to 400, which leaves a gap of 40 inside
    // the layout's half width of 410.
    engine::Object& iconLayout = Element(root, "IconMessage", {0.0f, 20.0f}, {820.0f, 300.0f});
    Label(iconLayout, "Text", {130.0f, 0.0f}, {540.0f, 300.0f}, 44, engine::TextAnchor::MiddleLeft, false);
    engine::Object& icon = Element(iconLayout, "Icon", {-290.0f, 0.0f}, {220.0f, 220.0f});
    engine::Image& picture = Picture(icon, kMessageBoxPicture);
    picture.SetPreserveAspect(true);
    picture.SetRaycastTarget(false);
    box.Icon = &picture;
    box.IconMessage = &iconLayout;
    iconLayout.SetActive(false);

    engine::Object& ok = Element(root, "OKButtonSet", {0.0f, -230.0f}, {820.0f, 120.0f});
    AnswerButton(ok, "OK", {0.0f, 0.0f}, "@0", kTextOK, 0, self);
    box.OKButtonSet = &ok;

    engine::Object& yesNo = Element(root, "YesNoButtonSet", {0.0f, -230.0f}, {820.0f, 120.0f});
    AnswerButton(yesNo, "Yes", {-200.0f, 0.0f}, "\u25CB @0", kTextYes, 1, self);
    AnswerButton(yesNo, "No", {200.0f, 0.0f}, "\u00D7 @0", kTextNo, -1, self);
    box.YesNoButtonSet = &yesNo;
    // Together with the inactive icon form, this makes a new box start as plain text with one OK
    // button.
    yesNo.SetActive(false);
}

}  // namespace

engine::Template MakeMessageBoxTemplate() {
    // Holds the builder and not a finished box, so nothing is created at this point.
    return engine::Template{std::string(kMessageBoxTemplate), BuildBox};
}

engine::Template RegisterMessageBoxTemplate() {
    engine::Template t = MakeMessageBoxTemplate();
    engine::Templates::Register(t);
    return t;
}

MessageManager& AddMessageService(engine::Object& canvasParent) {
    engine::Runtime& rt = canvasParent.runtime();
    engine::Object& service = rt.CreateObject("MessageManager", &canvasParent);
    auto& area = service.AddComponent<engine::RectTransform>();
    area.SetAnchors(engine::AnchorPreset::Stretch);
    area.SetSizeDelta({0.0f, 0.0f});

    engine::Object& backdrop = rt.CreateObject("BlackScreen", &service);
    auto& cover = backdrop.AddComponent<engine::RectTransform>();
    cover.SetAnchors(engine::AnchorPreset::Stretch);
    cover.SetSizeDelta({0.0f, 0.0f});
    // Takes presses, so that nothing under an open box can be pressed.
    auto& black = backdrop.AddComponent<engine::Image>();
    black.SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    // The backdrop is invisible at alpha 0 but would still take every press on the area it covers,
    // so it must stay inactive while no box is open.
    backdrop.SetActive(false);

    MessageManager& manager = service.AddComponent<MessageManager>();
    // Looked up first, so that building the scene again uses the template that is already
    // registered; it is registered here only when the lookup finds none.
    manager.BoxTemplate = engine::Templates::Find(kMessageBoxTemplate);
    if (!manager.BoxTemplate) manager.BoxTemplate = RegisterMessageBoxTemplate();
    manager.BlackScreen = &black;
    return manager;
}

}  // namespace game
