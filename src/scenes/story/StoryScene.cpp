#include "scenes/story/StoryScene.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "data/ContentFile.h"
#include "data/EventScriptData.h"
#include "data/FontChanger.h"
#include "data/SpriteSet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PictureSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "scenes/MainScene.h"
#include "scenes/SceneCaption.h"
#include "scenes/SceneLayout.h"
#include "scenes/SceneWords.h"
#include "scenes/story/TalkBoxBacking.h"
#include "story/EventActor.h"
#include "story/EventListItem.h"
#include "story/EventListScroll.h"
#include "story/EventSceneMenu.h"
#include "story/EventUI.h"
#include "widgets/AutoScroll.h"
#include "widgets/PanelControl.h"
#include "widgets/UIcontrol.h"

namespace game {
namespace {

using engine::AnchorPreset;
using engine::Color;
using engine::Object;
using engine::TextAnchor;
using engine::Vec2;

constexpr Color kInk = kSceneInk;
constexpr Color kBoxBack{0.04f, 0.05f, 0.09f, 0.82f};
constexpr Color kHighlight{0.95f, 0.75f, 0.2f, 0.9f};

constexpr Words kAutoWords{"자동", "Auto", "オート"};
constexpr Words kSkipWords{"건너뛰기", "Skip", "スキップ"};
constexpr Words kCreditsButtonWords{"만든 사람들", "Credits", "クレジット"};
constexpr Words kCreditWords{
    "길드 홀\n\n\n기획, 프로그래밍\n길드 홀 개발팀\n\n\n그림, 효과음, 음악\nThe Battle for "
    "Wesnoth의\n아티스트와 "
    "작곡가 여러분\n\n\n글꼴\nNoto Sans CJK\n\n\n플레이해 주셔서 감사합니다!",
    "Guild Hall\n\n\nDesign and programming\nThe Guild Hall team\n\n\nPictures, sounds and music\nThe "
    "artists and "
    "composers of\nThe Battle for Wesnoth\n\n\nFonts\nNoto Sans CJK\n\n\nThank you for playing!",
    "ギルドホール\n\n\n企画・プログラム\nギルドホール開発チーム\n\n\n画像・効果音・音楽\nThe Battle for "
    "Wesnoth の\nアーティストと作曲家の皆さん\n\n\nフォント\nNoto Sans "
    "CJK\n\n\nプレイしていただき、\nありがとうございました！"};

// Balloon shapes: speech, shout, thought.
constexpr const char* kBalloons[] = {"dialogs/lite_opaque-background.png",
                                     "dialogs/strong_opaque-background.png",
                                     "dialogs/lite_translucent-background.png"};
// The order matters, because these become story.Effect in the same order; the array's size ties
// the list to kStoryEffects.
constexpr const char* kEffects[kStoryEffects] = {"halo/holy/halo6.png", "halo/flame-burst-4.png",
                                                 "halo/lightning-bolt-1-1.png", "halo/teleport-5.png"};
// The figure's box; the sprites are drawn inside it, keeping their shape.
constexpr float kFigureBox = 2.0f * EventActor::kFigureHalfHeight;
// The stage's origin, from the middle of the canvas.
constexpr Vec2 kStageOrigin{0.0f, -150.0f};
// A speech balloon and the room its frame takes on each side.
constexpr Vec2 kBalloonSize{460.0f, 210.0f};
// Counted on both sides, this leaves 460 - 52 = 408 by 210 - 40 = 170 for the words.
constexpr Vec2 kBalloonPadding{26.0f, 20.0f};

Object& Element(Object& parent, const std::string& name, AnchorPreset preset, Vec2 at, Vec2 size) {
    return AnchoredElement(parent, name, preset, at, size);
}

Object& Stretch(Object& parent, const std::string& name) {
    return StretchedElement(parent, name);
}

engine::Image& Paint(Object& o, Color colour, std::string_view picture = {}, bool takesPresses = false) {
    auto& image = o.AddComponent<engine::Image>();
    image.SetColor(colour);
    image.SetRaycastTarget(takesPresses);
    if (!picture.empty()) image.SetPicture(engine::GetPicture(picture));
    return image;
}

// The element spans the parent's width less a margin on each side.
void Across(Object& o, float margin) {
    auto* rect = o.GetComponent<engine::RectTransform>();
    // The position is read before the anchors change and written back at the end, so the new
    // anchors cannot shift the element.
    const Vec2 at = rect->anchoredPosition();
    const float y = rect->anchorMin().y;
    // Both anchors take the height of the lower one, so this suits elements anchored to a single
    // height; one stretched vertically would lose its stretch.
    rect->SetAnchors({0.0f, y}, {1.0f, y});
    // With the anchors at the parent's two sides, the width delta counts from the parent's width:
    // a margin of 30 gives -60. The height is kept.
    rect->SetSizeDelta({-2.0f * margin, rect->sizeDelta().y});
    rect->SetAnchoredPosition(at);
}

// A text the code fills on an element of its own, in the language's font.
engine::Text& Text(Object& o, int fontSize, TextAnchor alignment) {
    engine::Text& text = BestFitText(o, fontSize, alignment, kInk);
    text.SetWrap(true);
    text.SetRaycastTarget(false);
    o.AddComponent<FontChanger>();
    return text;
}

// A text the code fills, in the language's font.
engine::Text& Label(Object& parent, const std::string& name, AnchorPreset preset, Vec2 at, Vec2 size,
                    int fontSize, TextAnchor alignment) {
    return Text(Element(parent, name, preset, at, size), fontSize, alignment);
}

// A caption of the scene's own in the player's language.
engine::Text& Caption(Object& parent, const std::string& name, AnchorPreset preset, Vec2 at, Vec2 size,
                      int fontSize, const Words& words) {
    Object& o = Element(parent, name, preset, at, size);
    auto& text = o.AddComponent<engine::Text>();
    // The size is fixed here, not fitted to the box as in Label, so longer words wrap onto more
    // lines at the same size.
    text.SetFontSize(fontSize);
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetColor(kInk);
    text.SetWrap(true);
    text.SetRaycastTarget(false);
    AddCaptionWords(text, words, false);
    return text;
}

// A captioned button; its listener is added by the caller.
engine::Button& CaptionButton(Object& parent, const std::string& name, AnchorPreset preset, Vec2 at,
                              Vec2 size, const Words& words) {
    Object& o = Element(parent, name, preset, at, size);
    Paint(o, Color::White(), kButtonPicture, true);
    auto& button = o.AddComponent<engine::Button>();
    // The label is inset by 15 at the sides and 8 at the top and bottom, to stay inside the
    // button's frame.
    Caption(o, "Label", AnchorPreset::Center, {0.0f, 0.0f}, {size.x - 30.0f, size.y - 16.0f}, 44, words);
    return button;
}

// Builds one figure with its shadow, balloon and words, and links them to the EventActor. The
// shadow is created before the figure so that it lies behind it, and the balloon comes last.
// Neither the figure nor the shadow has a picture yet.
EventActor& BuildActor(Object& stage, int slot) {
    Object& o = stage.runtime().CreateObject("Actor" + std::to_string(slot), &stage);
    EventActor& actor = o.AddComponent<EventActor>();
    Object& anchor = o.runtime().CreateObject("ShadowAnchor", &o);
    // The anchor sits at the figure's feet. Its vertical scale of 0.25 flattens the shadow, which
    // has the same box as the figure, to a quarter of its height.
    anchor.transform().SetLocalPosition({0.0f, -EventActor::kFeetBelowMiddle, 0.0f});
    anchor.transform().SetLocalScale({1.0f, 0.25f, 1.0f});
    engine::Image& shadow =
        Paint(Element(anchor, "Shadow", AnchorPreset::Center, {0.0f, 0.0f}, {kFigureBox, kFigureBox}),
              {0.0f, 0.0f, 0.0f, 0.35f});
    shadow.SetPreserveAspect(true);
    engine::Image& figure = Paint(
        Element(o, "Figure", AnchorPreset::Center, {0.0f, 0.0f}, {kFigureBox, kFigureBox}), Color::White());
    figure.SetPreserveAspect(true);
    Object& balloonObject = Element(o, "WordBalloon", AnchorPreset::Center, {0.0f, 150.0f}, kBalloonSize);
    // With the pivot in the middle of the bottom edge, a change of size or scale makes the balloon
    // grow upwards, away from the figure.
    balloonObject.GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.0f});
    // Set again after the pivot has changed, so that the bottom edge, not the middle, is 150 above
    // the actor's origin.
    balloonObject.transform().SetLocalPosition({0.0f, 150.0f, 0.0f});
    engine::Image& balloon = Paint(balloonObject, Color::White());
    // The words stay inside the balloon's frame; long lines shrink to fit.
    engine::Text& word = Label(balloonObject, "Word", AnchorPreset::Center, {0.0f, 0.0f},
                               kBalloonSize - kBalloonPadding * 2.0f, 40, TextAnchor::MiddleCenter);
    balloonObject.SetActive(false);
    actor.myImage = &figure;
    actor.myShadow = &shadow;
    actor.ShadowAnchor = &anchor;
    actor.myWordBalloon = &balloon;
    actor.myWord = &word;
    // An actor is complete but unseen until the story brings it on, and its balloon has a switch
    // of its own.
    o.SetActive(false);
    return actor;
}

// Loads all scene scripts while the panel is built, one child object for each scene, in the order
// of their numbers. The same root serves the running story and the replay list.
void BuildScripts(engine::Runtime& rt, Object& parent, EventUI& story) {
    Object& scripts = rt.CreateObject("ScriptRoot", &parent);
    for (int i = 0; i < ContentFile::kSceneCount; ++i) {
        char name[16];
        // The number is padded to three digits, so index 7 gives "Scene007". That takes 8
        // characters and a terminator, which fits the buffer of 16.
        std::snprintf(name, sizeof name, "Scene%03d", i);
        EventScriptData& script = rt.CreateObject(name, &scripts).AddComponent<EventScriptData>();
        script.worksheetName = name;
        // The object's name and the script loaded come from the same index, so the two have to
        // stay in step.
        script.LoadContent(ContentFile::SceneScript(i));
    }
    story.ScriptRoot = &scripts;
}

// Returns a recipe, not an object: the lambda runs on a new root when the template is used. It
// captures the bare pointer, so the text has to outlive the template; the entries of kEffects are
// string literals and do.
engine::Template EffectTemplate(const char* picture) {
    return engine::Template{std::string("StoryEffect:") + picture, [picture](Object& root) {
                                // The rect is added before Paint, so the picture has its 360 by
                                // 360 box.
                                auto& rect = root.AddComponent<engine::RectTransform>();
                                rect.SetSizeDelta({360.0f, 360.0f});
                                Paint(root, Color::White(), picture).SetPreserveAspect(true);
                            }};
}

void BuildStoryPanel(engine::Runtime& rt, Object& canvas, GameManager& gm) {
    Object& panel = Stretch(canvas, "Panel_Event");
    panel.AddComponent<PanelControl>();
    Paint(panel, Color::Black(), {}, true);
    EventUI& story = panel.AddComponent<EventUI>();
    const engine::Ref<EventUI> self(story);

    // The backdrop covers the canvas's height; its sides go past narrow screens.
    Object& back = Element(panel, "Background", AnchorPreset::Center, {0.0f, 0.0f}, {2574.0f, 1920.0f});
    story.Background = &Paint(back, Color::White());
    story.Background->SetBackdrop(true);
    SpriteSet& backdrops = back.AddComponent<SpriteSet>();
    backdrops.LoadContent(ContentFile::StoryBackgrounds);
    for (const std::string& backdrop : backdrops.Images)
        story.BackgroundSet.push_back(engine::GetPicture(backdrop));
    if (!story.BackgroundSet.empty()) story.Background->SetPicture(story.BackgroundSet[0]);
    for (const char* balloon : kBalloons)
        story.WordBalloonSet.push_back(engine::GetPicture(balloon));
    for (const char* effect : kEffects)
        story.Effect.push_back(EffectTemplate(effect));

    // A tap anywhere on the stage; the buttons above take their own presses.
    Object& tapArea = Stretch(panel, "TapArea");
    Paint(tapArea, Color::Clear(), {}, true);
    tapArea.AddComponent<engine::Button>().AddListener([self] {
        if (EventUI* s = self.get()) s->Tab();
    });

    Object& stage = Element(panel, "Stage", AnchorPreset::Center, kStageOrigin, {0.0f, 0.0f});
    for (int slot = 0; slot < kStoryActorSlots; ++slot)
        story.Actor.emplace_back(&BuildActor(stage, slot));
    Object& effects = Element(panel, "EffectParent", AnchorPreset::Center, kStageOrigin, {0.0f, 0.0f});
    story.EffectParent = &effects;
    Object& shade = Element(panel, "ShadeRight", AnchorPreset::Right, {-270.0f, 0.0f}, {540.0f, 1920.0f});
    story.ShadeRight = &Paint(shade, Color::White());
    shade.SetActive(false);

    // The talk box and the monologue follow the canvas's width.
    Object& talkBox = Element(panel, "TalkBox", AnchorPreset::Bottom, {0.0f, 230.0f}, {0.0f, 340.0f});
    Across(talkBox, 30.0f);
    engine::Image& talkBack = Paint(talkBox, kBoxBack);
    story.TalkerName = &Label(talkBox, "TalkerName", AnchorPreset::TopLeft, {30.0f, -15.0f}, {700.0f, 70.0f},
                              44, TextAnchor::MiddleLeft);
    Object& talk = Element(talkBox, "Talk", AnchorPreset::Stretch, {0.0f, -40.0f}, {-60.0f, -100.0f});
    story.Talk = &Text(talk, 46, TextAnchor::UpperLeft);
    // The backing shows only while someone talks.
    auto& backing = talkBox.AddComponent<TalkBoxBacking>();
    backing.myTexts = {story.TalkerName, story.Talk};
    backing.myBack = &talkBack;
    talkBack.SetEnabled(false);

    Object& dark = Stretch(panel, "DarkScreen");
    story.DarkScreen = &Paint(dark, Color::Black());
    // The narrator's text on a backing of its own, shown and hidden with it.
    Object& monologue = Element(panel, "Monologue", AnchorPreset::Center, {0.0f, 150.0f}, {0.0f, 520.0f});
    Across(monologue, 40.0f);
    Paint(monologue, kBoxBack);
    story.Monologue = &Text(monologue, 54, TextAnchor::MiddleCenter);
    story.Monologue->SetPadding({48.0f, 36.0f});
    story.Monologue->object().SetActive(false);

    engine::Button& ok =
        CaptionButton(panel, "OKButton", AnchorPreset::Bottom, {0.0f, 500.0f}, {360.0f, 130.0f}, kOkWords);
    ok.AddListener([self] {
        if (EventUI* s = self.get()) s->ClickButton();
    });
    story.OKButton = &ok.object();
    ok.object().SetActive(false);

    const auto modeButton = [&](const char* name, float x, const Words& words, void (EventUI::*action)()) {
        engine::Button& b =
            CaptionButton(panel, name, AnchorPreset::TopRight, {x, -90.0f}, {240.0f, 110.0f}, words);
        Object& back = Element(b.object(), "Highlight", AnchorPreset::Bottom, {0.0f, 8.0f}, {220.0f, 12.0f});
        engine::Image& highlight = Paint(back, kHighlight);
        highlight.SetEnabled(false);
        b.AddListener([self, action] {
            if (EventUI* s = self.get()) (s->*action)();
        });
        return engine::Ref<engine::Image>(highlight);
    };
    story.AutoBack = modeButton("AutoButton", -400.0f, kAutoWords, &EventUI::AutoButton);
    story.SkipBack = modeButton("SkipButton", -140.0f, kSkipWords, &EventUI::SkipButton);

    BuildScripts(rt, panel, story);
    panel.SetActive(false);
    gm.Panel_Event = &panel;
    gm.myEventScene = &story;
}

// A replay row: the title on a button over its backing.
engine::Template RowTemplate() {
    return engine::Template{
        "EventListItem", [](Object& root) {
            auto& rect = root.AddComponent<engine::RectTransform>();
            // The row is 20 wider and 14 higher than its button, so the backing shows as a rim of
            // 10 at the sides and 7 above and below.
            rect.SetSizeDelta({800.0f, 124.0f});
            EventListItem& item = root.AddComponent<EventListItem>();
            UIcontrol& control = root.AddComponent<UIcontrol>();
            // These values belong together: a horizontal offset of 80, a change of alpha and no
            // change of scale, played by itself with a duration of 0.2.
            control.duration = 0.2f;
            control.delta = {-80.0f, 0.0f, 0.0f};
            control.changeScale = false;
            control.changeAlpha = true;
            control.playAuto = true;
            Object& back = Stretch(root, "Back");
            item.myBack = &Paint(back, kBoxBack);
            Object& face = Element(root, "Button", AnchorPreset::Center, {0.0f, 0.0f}, {780.0f, 110.0f});
            item.myButton = &Paint(face, Color::White(), kButtonPicture, true);
            // Taken inside the builder, so that each row made from the template has a button that
            // plays its own item.
            const engine::Ref<EventListItem> row(item);
            face.AddComponent<engine::Button>().AddListener([row] {
                if (EventListItem* r = row.get()) r->Play();
            });
            item.Title = &Label(face, "Title", AnchorPreset::Center, {0.0f, 0.0f}, {720.0f, 96.0f}, 44,
                                TextAnchor::MiddleCenter);
        }};
}

// Adds the replay menu to an existing panel, unlike the story, which creates its own. The parts go
// inside the panel's "Content" child if there is one, and directly into the panel if not.
void BuildReplayList(Object& panel, GameManager& gm) {
    Object* content = panel.Find("Content");
    Object& inside = content != nullptr ? *content : panel;
    EventSceneMenu& menu = panel.AddComponent<EventSceneMenu>();
    Object& contents = Element(inside, "Contents", AnchorPreset::Top, {0.0f, -330.0f}, {1000.0f, 300.0f});
    // The pivot at the middle of the top edge keeps the top in place when the height changes, so a
    // longer list grows downwards.
    contents.GetComponent<engine::RectTransform>()->SetPivot({0.5f, 1.0f});
    // Set again because the element was placed with its earlier pivot.
    contents.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, -330.0f});
    menu.myContents = contents.GetComponent<engine::RectTransform>();
    // Dragged up and down between the title and the credits button; it takes drags between rows too.
    Paint(contents, Color::Clear(), {}, true);
    EventListScroll& scrolling = contents.AddComponent<EventListScroll>();
    scrolling.myContents = menu.myContents;
    // Equal to the y at which the contents are placed above; if one changes, the other has to
    // follow, or the list would come to rest somewhere else.
    scrolling.RestY = -330.0f;
    scrolling.VisibleHeight = 1100.0f;
    Object& rows = Element(contents, "ListRoot", AnchorPreset::Top, {0.0f, 0.0f}, {0.0f, 0.0f});
    // The scroller and the menu share the same contents and list root: rows that the menu puts
    // there are the ones the scroller moves.
    scrolling.ListRoot = &rows;
    menu.ListRoot = &rows;
    menu.RowTemplate = RowTemplate();
    // Without a story scene the data root is not assigned and the menu has no scripts to list.
    if (gm.myEventScene) menu.DataRoot = gm.myEventScene->ScriptRoot;

    engine::Button& credits = CaptionButton(inside, "CreditButton", AnchorPreset::Bottom, {0.0f, 330.0f},
                                            {460.0f, 120.0f}, kCreditsButtonWords);
    const engine::Ref<EventSceneMenu> list(menu);
    credits.AddListener([list] {
        if (EventSceneMenu* m = list.get()) m->CreditButton();
    });
    // This label and the next are created empty, for the menu to fill, and stand one above the
    // other below the credits button.
    menu.VersionCode = &Label(inside, "VersionCode", AnchorPreset::Bottom, {0.0f, 200.0f}, {900.0f, 60.0f},
                              36, TextAnchor::MiddleCenter);
    menu.CScode = &Label(inside, "CScode", AnchorPreset::Bottom, {0.0f, 140.0f}, {900.0f, 60.0f}, 36,
                         TextAnchor::MiddleCenter);
    gm.mySceneMenu = &menu;
}

}  // namespace

void BuildStory(engine::Runtime& rt, Object& canvas, GameManager& gm) {
    // The story comes first because the replay list reads gm.myEventScene, which this call sets.
    BuildStoryPanel(rt, canvas, gm);
    // The selection panel has to be registered with the game manager beforehand. If it is not, no
    // replay list is built and gm.mySceneMenu is left as it was.
    if (engine::Object* select = gm.Panel_EventSelect.get()) BuildReplayList(*select, gm);
}

// Builds the credits as a fixed dark backing with a scrolling child, so that the text moves while
// the backing stays over the whole screen and takes the presses.
void BuildStaffRoll(Object& canvas, GameManager& gm) {
    Object& roll = Stretch(canvas, "StaffRoll");
    roll.AddComponent<PanelControl>();
    Paint(roll, {0.0f, 0.0f, 0.0f, 0.85f}, {}, true);
    Object& scroll = Stretch(roll, "Scroll");
    AutoScroll& scrolling = scroll.AddComponent<AutoScroll>();
    // The credits rise from below the screen and leave at the top.
    scrolling.Speed = 120.0f;
    // Matches the text's start and height: its centre goes from -1700 to 1700. The 1500-high box
    // begins with its top edge at -950 and ends with its bottom edge at 950, close to the edges of
    // a canvas 1920 high. Longer credits need a lower start and a larger distance.
    scrolling.MaxScroll = 3400.0f;
    Caption(scroll, "Credits", AnchorPreset::Center, {0.0f, -1700.0f}, {1000.0f, 1500.0f}, 56, kCreditWords);
    // Built hidden; the game manager shows it through gm.StaffRoll.
    roll.SetActive(false);
    gm.StaffRoll = &roll;
}

}  // namespace game
