#include "scenes/battle/BattleReadOuts.h"

#include <cstddef>
#include <string>

#include "battle/BuffUI.h"
#include "battle/ClassText.h"
#include "battle/ColorBlinker.h"
#include "battle/DamageText.h"
#include "battle/LastHPText.h"
#include "data/FontChanger.h"
#include "engine/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/PictureSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/SceneCaption.h"
#include "scenes/SceneLayout.h"
#include "scenes/screens/ShopScreens.h"

namespace game {
namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;

constexpr Words kCriticalWords{"치명타!", "Critical!", "クリティカル！"};
constexpr Words kClassChangeWords{"전직!", "Class Change!", "クラスチェンジ！"};

constexpr Color kPhysical{1.0f, 0.62f, 0.3f, 1.0f};
constexpr Color kMagical{0.55f, 0.72f, 1.0f, 1.0f};
constexpr Color kTrueDamage{1.0f, 0.95f, 0.55f, 1.0f};
constexpr Color kHeal{0.45f, 1.0f, 0.45f, 1.0f};
constexpr Color kCritical{1.0f, 0.85f, 0.2f, 1.0f};
constexpr Color kCaption{1.0f, 0.82f, 0.35f, 1.0f};
constexpr Color kWarning{1.0f, 0.3f, 0.25f, 1.0f};
constexpr Color kWarningBlink{1.0f, 0.92f, 0.35f, 1.0f};
constexpr Color kBadge{0.04f, 0.05f, 0.09f, 0.8f};
constexpr Color kBuffFading{1.0f, 0.4f, 0.35f, 0.35f};

// Applied to the root's scale, so the critical line grows too: size 44 shows as about 79, and size
// 20 as 36.
constexpr float kNumberScale = 1.8f;

// The buff row: icons of this size, from the left, just below the header.
constexpr float kBuffIcon = 96.0f;
constexpr float kBuffGap = 12.0f;
constexpr Vec2 kBuffRowStart{-270.0f, 745.0f};

// A floating text: one line, centred on its object, never wrapped, taking no presses.
engine::Text& FloatText(Object& o, Vec2 size, int fontSize, Color colour) {
    // LayoutElement's children already have a rectangle, while a template's root may come without
    // one; an existing one is reused so that the object does not get a second.
    auto& rect = o.GetComponent<engine::RectTransform>() != nullptr ? *o.GetComponent<engine::RectTransform>()
                                                                    : o.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta(size);
    auto& text = o.AddComponent<engine::Text>();
    text.SetFontSize(fontSize);
    text.SetColor(colour);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetWrap(false);
    text.SetRaycastTarget(false);
    return text;
}

// A second line of a floating text with the scene's own words.
engine::Text& Caption(Object& root, const std::string& name, Vec2 at, int fontSize, Color colour,
                      const Words& words) {
    // The box is 1.4 times the font size high, to leave room above and below the letters: 67.2 for
    // size 48.
    Object& o = LayoutElement(root, name, at, {700.0f, static_cast<float>(fontSize) * 1.4f});
    engine::Text& text = FloatText(o, {700.0f, static_cast<float>(fontSize) * 1.4f}, fontSize, colour);
    AddCaptionWords(text, words, false);
    return text;
}

void DamageNumber(Object& root) {
    auto& number = root.AddComponent<DamageText>();
    number.myText = &FloatText(root, {420.0f, 130.0f}, 44, kPhysical);
    number.Critical = &Caption(root, "Critical", {0.0f, 34.0f}, 22, kCritical, kCriticalWords);
    // Starts hidden, so that an ordinary hit shows the number alone.
    number.Critical->object().SetActive(false);
    number.Physical = kPhysical;
    number.Magical = kMagical;
    number.TrueDmg = kTrueDamage;
    number.Heal = kHeal;
    number.LifeTime = 2.0f;
    number.Speed = {0.0f, 40.0f, 0.0f};
    // Drawn larger than its font size: the smallest numbers (size 20) stay readable on a phone.
    root.transform().SetLocalScale({kNumberScale, kNumberScale, 1.0f});
}

void LastHPWarning(Object& root) {
    auto& warning = root.AddComponent<LastHPText>();
    engine::Text& text = FloatText(root, {640.0f, 150.0f}, 80, kWarning);
    warning.myText = &text;
    auto& blinker = root.AddComponent<ColorBlinker>();
    blinker.Color1 = kWarning;
    blinker.Color2 = kWarningBlink;
    blinker.Speed = 18.0f;
    // Off at first, so the text keeps its plain warning colour until the blinking is switched on.
    blinker.SetEnabled(false);
    warning.myBlinker = &blinker;
    warning.StartColor = kWarning;
    // A dead read-out fades for 4 s and so drifts about 8 x Speed; a warning Speed / 2.
    warning.Speed = {0.0f, 40.0f, 0.0f};
}

void ClassBanner(Object& root) {
    auto& banner = root.AddComponent<ClassText>();
    engine::Text& name = FloatText(root, {900.0f, 140.0f}, ClassText::kFontSize, Color::White());
    // The class name is set by code and needs this to follow the language's font; the line above
    // it has a SceneCaption for that.
    root.AddComponent<FontChanger>().myText = &name;
    banner.myText = &name;
    banner.ChangeText = &Caption(root, "ChangeText", {0.0f, 95.0f}, 48, kCaption, kClassChangeWords);
    banner.LifeTime = 3.0f;
    banner.Speed = {0.0f, 30.0f, 0.0f};
}

}  // namespace

engine::Template MakeDamageNumberTemplate() {
    return {"DamageNumText", DamageNumber};
}

engine::Template MakeLastHPTemplate() {
    return {"LastHPText", LastHPWarning};
}

engine::Template MakeClassNameTemplate() {
    return {"ClassNameText", ClassBanner};
}

void AddBattleReadOuts(Object& battlePanel) {
    Object& row = LayoutElement(battlePanel, "BuffUI", {0.0f, 0.0f}, {1080.0f, 1920.0f});
    auto& buffs = row.AddComponent<BuffUI>();
    for (std::size_t k = 0; k < std::size(kShopBuffIcons); ++k) {
        const float x = kBuffRowStart.x + (kBuffIcon + kBuffGap) * static_cast<float>(k);
        Object& icon =
            LayoutElement(row, "Buff" + std::to_string(k), {x, kBuffRowStart.y}, {kBuffIcon, kBuffIcon});
        auto& picture = icon.AddComponent<engine::Image>();
        picture.SetPicture(engine::GetPicture(kShopBuffIcons[k]));
        picture.SetPreserveAspect(true);
        picture.SetRaycastTarget(false);
        auto& blinker = icon.AddComponent<ColorBlinker>();
        blinker.Color1 = Color::White();
        blinker.Color2 = kBuffFading;
        blinker.SetEnabled(false);

        Object& badge = LayoutElement(icon, "Badge", {28.0f, -30.0f}, {48.0f, 40.0f});
        FillImage(badge, kBadge, false);
        Object& count = LayoutElement(badge, "Countdown", {0.0f, 0.0f}, {46.0f, 38.0f});
        engine::Text& minutes = BestFitText(count, 30, engine::TextAnchor::MiddleCenter, kSceneInk);
        minutes.SetRaycastTarget(false);
        icon.SetActive(false);

        buffs.BuffIcons.emplace_back(&picture);
        buffs.Blinker.emplace_back(&blinker);
        buffs.Countdown.emplace_back(&minutes);
    }
}

}  // namespace game
