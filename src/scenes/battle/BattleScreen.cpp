#include "scenes/battle/BattleScreen.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/BattleStartUI.h"
#include "battle/BattleUIManager.h"
#include "battle/BossUI.h"
#include "battle/ChangeBattleBack.h"
#include "battle/CharacterUIBox.h"
#include "battle/EffectLife.h"
#include "battle/ResultMessage.h"
#include "battle/SkillButtons.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PictureSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "scenes/SceneCaption.h"
#include "scenes/SceneLayout.h"
#include "scenes/SceneWords.h"
#include "scenes/battle/BattleReadOuts.h"
#include "scenes/battle/FighterTemplates.h"
#include "scenes/screens/ScreenLayout.h"
#include "widgets/PanelControl.h"

namespace game {
namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;

constexpr Color kBoxBack{0.04f, 0.05f, 0.09f, 0.78f};
constexpr Color kHPColour{0.25f, 0.8f, 0.3f, 1.0f};
constexpr Color kMPColour{0.25f, 0.5f, 0.95f, 1.0f};
constexpr Color kEnemyHPColour{0.85f, 0.2f, 0.2f, 1.0f};
constexpr Words kFightWords{"출격", "Fight", "出撃"};
// The ready gauges of the leave, two skill and smite buttons.
constexpr std::array<Color, 4> kGaugeColours{Color{0.0f, 0.0f, 0.0f, 0.0f}, Color{0.3f, 0.6f, 1.0f, 0.55f},
                                             Color{0.6f, 0.4f, 1.0f, 0.55f}, Color{0.85f, 0.6f, 0.1f, 0.55f}};

// The landscapes behind a battle, by SetBack's index + 1: the special missions of type 0, the four
// campaign areas, the event mission of type 1, the weekday missions and the dungeon.
constexpr std::array<std::string_view, 8> kBackPictures{
    "story/landscape-coast.jpg",        "story/landscape-plain.jpg",
    "story/landscape-hills-01.jpg",     "story/swamp-01.jpg",
    "story/landscape-mountains-02.jpg", "story/landscape-castle.jpg",
    "story/landscape-bridge_sun.jpg",   "story/grim-altar.jpg"};

// Where the fighters' root rides on a background, and the background's size, in world units.
// The fighters stand right of the party boxes' column and below the enemy bars.
constexpr engine::Vec3 kAnchorAt{1.75f, -4.85f, 0.0f};
// The anchor hangs under the scaled background, so Background divides kAnchorAt and kFighterScale
// by this value to cancel it: 1.75 / 2.1 is about 0.833, and 0.833 times 2.1 gives 1.75 again.
// Changing this scale therefore leaves the fighters' place and size alone.
constexpr float kBackScale = 2.1f;
constexpr float kFighterScale = 1.75f;

Object& Element(Object& parent, const std::string& name, Vec2 at, Vec2 size) {
    return LayoutElement(parent, name, at, size);
}

// A caller whose object must take taps turns the raycast target on itself afterwards, as the party
// box and the enemy bars do.
engine::Image& Fill(Object& o, Color colour) {
    return FillImage(o, colour, false);
}

// A bar that shrinks toward its left end when its object is scaled in x.
engine::Image& Bar(Object& parent, const std::string& name, Vec2 at, Vec2 size, Color colour) {
    // The left pivot puts the object's origin on its left edge, so the position moves by half the
    // width to keep the bar's middle at the given place. With x 0 and a width of 280 the origin
    // lies at -140, and an x scale of 0.5 then covers -140 to 0.
    Object& o = Element(parent, name, {at.x - size.x / 2.0f, at.y}, size);
    o.GetComponent<engine::RectTransform>()->SetPivot({0.0f, 0.5f});
    return Fill(o, colour);
}

engine::Text& Label(Object& parent, const std::string& name, Vec2 at, Vec2 size, int fontSize,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    return screens_layout::Label(parent, name, at, size, fontSize, alignment);
}

// The party boxes' column on the left, order 0 at the top: each rest place lies in the middle of
// its order's drop band (band k spans 780 - 195k to 975 - 195k pixels up from the bottom of a
// 1920-pixel screen, whose centre is 960 up).
constexpr Vec2 kBoxColumn{-380.0f, -377.5f};
// The bands are 195 pixels apart, so a height of 184 leaves 11 pixels between neighbouring boxes.
// The highlight, 4 pixels larger on each side, still fits in that gap.
constexpr Vec2 kBoxSize{300.0f, 184.0f};

// Builds one box when the party template is used. The root carries the CharacterUIBox, and the
// children it has to update are stored in its fields, so nothing needs to be searched for by name.
void PartyBox(Object& root) {
    root.AddComponent<engine::RectTransform>().SetSizeDelta(kBoxSize);
    Fill(root, kBoxBack).SetRaycastTarget(true);
    auto& box = root.AddComponent<CharacterUIBox>();
    // A press and release without a drag is a tap: the main target.
    const engine::Ref<CharacterUIBox> self = &box;
    root.AddComponent<engine::Button>().AddListener([self] {
        if (CharacterUIBox* b = self.get()) b->SetMainTarget();
    });
    Object& icon = Element(root, "Icon", {-99.0f, 44.0f}, {84.0f, 84.0f});
    box.IconImage = &Fill(icon, Color::White());
    box.IconImage->SetPreserveAspect(true);
    box.NameLabel = &Label(root, "Name", {48.0f, 66.0f}, {186.0f, 40.0f}, 32, engine::TextAnchor::MiddleLeft);
    box.ClassLabel =
        &Label(root, "Class", {48.0f, 28.0f}, {186.0f, 34.0f}, 26, engine::TextAnchor::MiddleLeft);
    // The dark back has the fill's full place and size and is made before it, so the part the fill
    // gives up shows as dark. The MP bar is built the same way.
    Fill(Element(root, "HPBack", {0.0f, -14.0f}, {280.0f, 30.0f}), {0.0f, 0.0f, 0.0f, 0.6f});
    box.HPFill = &Bar(root, "HPFill", {0.0f, -14.0f}, {280.0f, 30.0f}, kHPColour);
    box.HPLabel = &Label(root, "HP", {0.0f, -14.0f}, {276.0f, 30.0f}, 26);
    Fill(Element(root, "MPBack", {0.0f, -45.0f}, {280.0f, 26.0f}), {0.0f, 0.0f, 0.0f, 0.6f});
    box.MPFill = &Bar(root, "MPFill", {0.0f, -45.0f}, {280.0f, 26.0f}, kMPColour);
    box.MPLabel = &Label(root, "MP", {0.0f, -45.0f}, {276.0f, 26.0f}, 24);
    box.DamageDeal = &Label(root, "Damage", {0.0f, -73.0f}, {280.0f, 28.0f}, 24);
    // The highlight is the last child and covers the whole box, so its alpha of 0.35 has to stay
    // low enough for the texts to be read through it.
    Object& highlight = Element(root, "Highlight", {0.0f, 0.0f}, {kBoxSize.x + 8.0f, kBoxSize.y + 8.0f});
    box.Highlight = &Fill(highlight, {1.0f, 0.85f, 0.3f, 0.35f});
    box.Highlight->SetEnabled(false);
}

// A picture filling the battle field with the anchor the fighters ride on.
void Background(Object& root, std::string_view picture) {
    root.AddComponent<engine::SpriteRenderer>().SetPicture(engine::GetPicture(picture));
    root.transform().SetLocalScale({kBackScale, kBackScale, 1.0f});
    Object& anchor = root.runtime().CreateObject("Anchor", &root);
    anchor.transform().SetLocalPosition({kAnchorAt.x / kBackScale, kAnchorAt.y / kBackScale, 0.0f});
    anchor.transform().SetLocalScale({kFighterScale / kBackScale, kFighterScale / kBackScale, 1.0f});
    root.AddComponent<BattleAnchor>().Achor = &anchor;
}

// The index is a template argument, so the inner function needs no capture, and the name carries
// it: BattleBack0 goes with the first picture. The picture is fetched when that function runs, not
// when the list is made.
template <std::size_t N>
engine::Template BackTemplate() {
    return engine::Template{"BattleBack" + std::to_string(N),
                            [](Object& root) { Background(root, kBackPictures[N]); }};
}

// Expands the indices into one template per picture, in the order of kBackPictures. With eight
// pictures they run from 0 to 7, and the caller takes the count from the array's size.
template <std::size_t... I>
std::vector<engine::Template> BackTemplates(std::index_sequence<I...>) {
    return {BackTemplate<I>()...};
}

engine::Button& Button(Object& parent, const std::string& name, Vec2 at, Vec2 size) {
    Object& o = Element(parent, name, at, size);
    auto& image = o.AddComponent<engine::Image>();
    image.SetPicture(engine::GetPicture(kButtonPicture));
    return o.AddComponent<engine::Button>();
}

// One banner object per outcome and language.
engine::Ref<Object> Banner(Object& parent, const std::string& name, const char* words, Color colour) {
    // The banners share one place on the screen, so each is switched off once it is built and
    // shows nothing until its object is activated.
    Object& o = Element(parent, name, {0.0f, 250.0f}, {1000.0f, 200.0f});
    engine::Text& text = Label(o, "Text", {0.0f, 0.0f}, {1000.0f, 200.0f}, 130);
    text.SetText(words);
    text.SetColor(colour);
    o.SetActive(false);
    return &o;
}

// Fills one ResultMessage with nine banners, three outcomes in three languages, and with the
// dungeon's end panel, which stays inactive after its labels and button are wired.
void ResultBanners(Object& panel, GameManager& gm) {
    Object& root = Element(panel, "ResultMessage", {0.0f, 0.0f}, {1080.0f, 1920.0f});
    auto& result = root.AddComponent<ResultMessage>();
    constexpr Color kWin{1.0f, 0.85f, 0.3f, 1.0f};
    constexpr Color kLoss{0.8f, 0.8f, 0.9f, 1.0f};
    constexpr Color kOver{0.95f, 0.3f, 0.25f, 1.0f};
    result.Success_Kor = Banner(root, "Success_Kor", "승리", kWin);
    result.Success_Eng = Banner(root, "Success_Eng", "Victory", kWin);
    result.Success_Jap = Banner(root, "Success_Jap", "勝利", kWin);
    result.Failed_Kor = Banner(root, "Failed_Kor", "실패", kLoss);
    result.Failed_Eng = Banner(root, "Failed_Eng", "Failed", kLoss);
    result.Failed_Jap = Banner(root, "Failed_Jap", "失敗", kLoss);
    result.GameOver_Kor = Banner(root, "GameOver_Kor", "게임 오버", kOver);
    result.GameOver_Eng = Banner(root, "GameOver_Eng", "Game Over", kOver);
    result.GameOver_Jap = Banner(root, "GameOver_Jap", "ゲームオーバー", kOver);
    result.Sounds = {8, 12, 21};

    Object& end = Element(root, "DungeonEnd", {0.0f, 100.0f}, {900.0f, 700.0f});
    Fill(end, kBoxBack);
    end.AddComponent<PanelControl>().OffDelay = 0.3f;
    result.DungeonLevel = &Label(end, "Floor", {0.0f, 220.0f}, {820.0f, 110.0f}, 72);
    result.DungeonScore = &Label(end, "Score", {0.0f, 80.0f}, {820.0f, 90.0f}, 56);
    result.DungeonMaxScore = &Label(end, "Best", {0.0f, -40.0f}, {820.0f, 90.0f}, 56);
    engine::Button& ok = Button(end, "FinishButton", {0.0f, -230.0f}, {420.0f, 130.0f});
    const engine::Ref<ResultMessage> target = &result;
    ok.AddListener([target] {
        if (ResultMessage* r = target.get()) r->FinishDungeon();
    });
    Label(ok.object(), "Label", {0.0f, 0.0f}, {380.0f, 110.0f}, 48).SetText("OK");
    end.SetActive(false);
    result.DungeonEnd = &end;
    gm.myResultMessage = &result;
}

// Builds four small bars and a large one in the same area. Slots 0 and 1 stand at y 640, slots 2
// and 3 at 575, even slots left and odd ones right. The large bar at y 620 is 60 high and overlaps
// both rows, so the two kinds cover each other if shown together.
void EnemyBars(Object& panel, GameManager& gm) {
    Object& root = Element(panel, "BossUI", {0.0f, 0.0f}, {1080.0f, 1920.0f});
    auto& bars = root.AddComponent<BossUI>();
    for (int i = 0; i < 5; ++i) {
        const bool big = i == 4;
        const Vec2 size = big ? Vec2{900.0f, 60.0f} : Vec2{440.0f, 50.0f};
        const Vec2 at =
            big ? Vec2{0.0f, 620.0f} : Vec2{i % 2 == 0 ? -230.0f : 230.0f, i < 2 ? 640.0f : 575.0f};
        Object& bar = Element(root, big ? "BigBar" : "Bar" + std::to_string(i), at, size);
        Fill(bar, {0.0f, 0.0f, 0.0f, 0.65f}).SetRaycastTarget(true);
        // A tap targets the bar's enemy; the large bar shows enemy slot 0.
        bar.AddComponent<engine::Button>().AddListener(
            [target = engine::Ref<BossUI>(&bars)](int slot) {
                if (BossUI* b = target.get()) b->ClickTarget(slot);
            },
            big ? 0 : i);
        // Children by position: 0 fill, 1 back (the frame), 2 name, 3 HP, 4 highlight.
        Bar(bar, "Fill", {0.0f, 0.0f}, size, kEnemyHPColour);
        Fill(Element(bar, "Back", {0.0f, 0.0f}, size), {1.0f, 1.0f, 1.0f, 0.08f});
        // Name and HP split the bar into halves with 5 pixels to spare at either end: on a bar 440
        // wide the name runs from -215 to -5 and the HP from 5 to 215.
        Label(bar, "Name", {-size.x / 4.0f, 0.0f}, {size.x / 2.0f - 10.0f, size.y - 6.0f}, 30,
              engine::TextAnchor::MiddleLeft);
        Label(bar, "HP", {size.x / 4.0f, 0.0f}, {size.x / 2.0f - 10.0f, size.y - 6.0f}, 28,
              engine::TextAnchor::MiddleRight);
        Fill(Element(bar, "Highlight", {0.0f, 0.0f}, {size.x + 8.0f, size.y + 8.0f}),
             {1.0f, 0.85f, 0.3f, 0.3f})
            .SetEnabled(false);
        bar.SetActive(false);
        // The large bar goes to a field of its own, so an index in BossHPUIs equals the slot that
        // the bar's tap sends to ClickTarget.
        if (big)
            bars.bigBossHPUI = &bar;
        else
            bars.BossHPUIs.emplace_back(&bar);
    }
    gm.myBossUI = &bars;
}

void StageBanner(Object& panel, GameManager& gm) {
    Object& root = Element(panel, "BattleStart", {0.0f, 250.0f}, {1000.0f, 260.0f});
    auto& banner = root.AddComponent<BattleStartUI>();
    banner.BattleStageName = &Label(root, "StageName", {0.0f, 30.0f}, {1000.0f, 140.0f}, 90);
    Object& line = Element(root, "StageLine", {0.0f, -60.0f}, {800.0f, 6.0f});
    banner.BattleStageLine = &Fill(line, Color::White());
    root.SetActive(false);
    gm.myBattleStart = &banner;
}

// GameManager gets the two labels for their texts and DungeonSet as the one object that shows or
// hides them together with their backing.
void DungeonReadOuts(Object& panel, GameManager& gm) {
    Object& set = Element(panel, "DungeonSet", {0.0f, 480.0f}, {1000.0f, 120.0f});
    Fill(set, kBoxBack);
    gm.DungeonScore = &Label(set, "DungeonScore", {0.0f, 25.0f}, {960.0f, 56.0f}, 44);
    gm.DungeonGuild = &Label(set, "DungeonGuild", {0.0f, -30.0f}, {960.0f, 46.0f}, 34);
    set.SetActive(false);
    gm.DungeonSet = &set;
}

void BattleButtons(Object& panel, GameManager& gm) {
    const engine::Ref<GameManager> self = &gm;
    // Below the party boxes' column.
    constexpr float kY = -865.0f;
    constexpr int kButtonLabelSize = 32;
    for (int n = 0; n < 4; ++n) {
        engine::Button& b = Button(panel, "SkillButton" + std::to_string(n),
                                   {-420.0f + 210.0f * static_cast<float>(n), kY}, {190.0f, 150.0f});
        b.AddListener(
            [self](int num) {
                if (GameManager* m = self.get()) m->OnSkillButton(num);
            },
            n);
        auto& skill = b.object().AddComponent<SkillButtons>();
        // -1 the leave button (no gauge), 0 and 1 the skills, 2 the smite.
        skill.myNumber = n - 1;
        skill.myColor = kGaugeColours[static_cast<std::size_t>(n)];
        // Standing on the button's bottom edge, so the fill grows upward behind the label.
        Object& gauge = Element(b.object(), "Gauge", {0.0f, -75.0f}, {190.0f, 150.0f});
        gauge.GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.0f});
        skill.myGuage = &Fill(gauge, {0.0f, 0.0f, 0.0f, 0.0f});
        // One size for every button's label: a long skill name takes a second line, never a
        // smaller font.
        engine::Text& label = Label(b.object(), "Label", {0.0f, 20.0f}, {184.0f, 92.0f}, kButtonLabelSize);
        label.SetBestFitMinSize(kButtonLabelSize);
        label.SetLineSpacing(0.9f);
        skill.myLabel = &label;
        skill.myMana = &Label(b.object(), "Mana", {0.0f, -48.0f}, {184.0f, 36.0f}, 28);
        gm.SkillButton[static_cast<std::size_t>(n)] = &skill;
        // The leave and skill buttons are labelled by the battle; the smite keeps its word.
        if (n == 3) AddCaptionWords(*skill.myLabel, kSmiteWords, false);
    }
    engine::Button& speed = Button(panel, "SpeedButton", {420.0f, kY}, {190.0f, 150.0f});
    speed.AddListener([self] {
        if (GameManager* m = self.get()) m->ButtonSpeed3X();
    });
    Label(speed.object(), "Label", {0.0f, 0.0f}, {170.0f, 110.0f}, 56).SetText("x3");
    Object& lit = Element(speed.object(), "SpeedButtonBack", {0.0f, 0.0f}, {190.0f, 150.0f});
    lit.transform().SetAsFirstSibling();
    gm.SpeedButtonBack = &Fill(lit, {0.95f, 0.75f, 0.2f, 0.55f});
    gm.SpeedButtonBack->SetEnabled(false);
    gm.ButtonEffect =
        engine::Template{"ButtonEffect", [](Object& root) {
                             root.AddComponent<engine::RectTransform>().SetSizeDelta({200.0f, 160.0f});
                             Fill(root, {1.0f, 1.0f, 0.8f, 0.35f});
                             root.AddComponent<EffectLife>().LifeTime = 0.25f;
                         }};
}

}  // namespace

void AddBattleScreen(Object& battleSet, Object& battlePanel, GameManager& gm) {
    engine::Runtime& rt = battleSet.runtime();
    Object& backs = rt.CreateObject("BattleBack", &battleSet);
    auto& back = backs.AddComponent<ChangeBattleBack>();
    Object& fighters = rt.CreateObject("Fighters", &backs);
    back.CharacterRoot = &fighters;
    back.BackSet = BackTemplates(std::make_index_sequence<kBackPictures.size()>{});
    gm.myBattleBack = &back;
    gm.BattleFieldParent = &fighters;
    // Find goes by name, so AddBattleContent, which registers both fighters, has to run before
    // this.
    gm.PartyTemplate = engine::Templates::Find(kPlayerFighterTemplate);
    gm.EnemyTemplate = engine::Templates::Find(kEnemyFighterTemplate);

    Object& boxes = Element(battlePanel, "PartyBoxes", kBoxColumn, {kBoxSize.x, 800.0f});
    gm.BattleUIParent = &boxes;
    gm.myBattleUI = &boxes.AddComponent<BattleUIManager>();
    gm.PartyUITemplate = engine::Template{"PartyUIBox", PartyBox};
    // These calls also set the order of the panel's children. The result root spans the full 1080
    // by 1920 and is made last, so that it follows the bars and buttons; a new builder belongs
    // before it.
    EnemyBars(battlePanel, gm);
    AddBattleReadOuts(battlePanel);
    DungeonReadOuts(battlePanel, gm);
    BattleButtons(battlePanel, gm);
    StageBanner(battlePanel, gm);
    ResultBanners(battlePanel, gm);
}

void AddBattleButtons(Object& missionPanel, Object& specialPanel, Object& dungeonPanel, GameManager& gm) {
    const engine::Ref<GameManager> self = &gm;
    struct Entry {
        Object* panel;
        void (GameManager::*action)();
    };
    // The three screens share one button layout and differ in the member function called; the
    // special panel's button goes to OnPatrolButton. A further screen needs just one more row
    // here.
    for (const Entry& e : {Entry{&missionPanel, &GameManager::OnBattleButton},
                           Entry{&specialPanel, &GameManager::OnPatrolButton},
                           Entry{&dungeonPanel, &GameManager::OnDungeonButton}}) {
        engine::Button& b = Button(*e.panel, "BattleButton", {0.0f, -830.0f}, {520.0f, 130.0f});
        CallOnPress(b, self, e.action);
        AddCaptionWords(Label(b.object(), "Label", {0.0f, 0.0f}, {480.0f, 120.0f}, 56), kFightWords, false);
    }
}

}  // namespace game
