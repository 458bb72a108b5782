#include "scenes/screens/CharacterListScreens.h"

#include <algorithm>
#include <string>

#include "data/CharacterData.h"
#include "flow/GameManager.h"
#include "scenes/SceneWords.h"
#include "scenes/screens/ScreenLayout.h"
#include "screens/CharaInfoPopup.h"
#include "screens/HeroIcon.h"
#include "screens/HeroMenu.h"
#include "screens/NewCharaMenu.h"
#include "screens/SkillInfoPopup.h"
#include "widgets/MessageManager.h"
#include "widgets/ZoomBox.h"

namespace game {

using namespace screens_layout;
using engine::Vec2;

namespace {

// The grid's area and a cell at full size with its pitch; a long table shrinks its cells to fit.
constexpr Vec2 kGridSize{1000.0f, 1260.0f};
constexpr Vec2 kCellPitch{165.0f, 205.0f};
constexpr int kMinColumns = 6;
constexpr int kMaxColumns = 10;
constexpr Words kDrawWords{"새 직업 뽑기", "Draw a Class", "クラスを引く"};

engine::Button& WordsButton(engine::Object& parent, const std::string& name, Vec2 at, Vec2 size,
                            const Words& words, std::function<void()> action) {
    engine::Text* caption = nullptr;
    engine::Button& b = TextButton(parent, name, at, size, -1, std::move(action), &caption);
    // TextButton has to fill in the caption pointer first, as it is dereferenced here without a
    // check.
    AddWords(*caption, words);
    return b;
}

// The columns, rows and scale that fit `cells` cells into the grid at the largest size (never
// above full size); the cells fill the rows from the top left, the block centred in the grid.
struct GridShape {
    int columns = kMinColumns;
    int rows = 1;
    float scale = 0.0f;
};

GridShape ShapeFor(int cells) {
    GridShape best;
    for (int columns = kMinColumns; columns <= kMaxColumns; ++columns) {
        const int rows = std::max(1, (cells + columns - 1) / columns);
        const float scale = std::min({1.0f, kGridSize.x / (kCellPitch.x * static_cast<float>(columns)),
                                      kGridSize.y / (kCellPitch.y * static_cast<float>(rows))});
        if (scale > best.scale) best = {columns, rows, scale};
    }
    return best;
}

HeroIcon& BuildCell(engine::Object& grid, int n, const GridShape& shape) {
    const Vec2 pitch = kCellPitch * shape.scale;
    const float x =
        pitch.x * (static_cast<float>(n % shape.columns) - 0.5f * static_cast<float>(shape.columns - 1));
    const float y =
        pitch.y * (0.5f * static_cast<float>(shape.rows - 1) - static_cast<float>(n / shape.columns));
    engine::Object& cell = Element(grid, "Cell" + std::to_string(n), {x, y}, {155.0f, 195.0f});
    cell.transform().SetLocalScale({shape.scale, shape.scale, 1.0f});
    HeroIcon& icon = cell.AddComponent<HeroIcon>();
    icon.MyNum = n;
    icon.Frame = &Fill(cell, {0.55f, 0.45f, 0.3f, 0.9f}, true);
    engine::Object& back = Element(cell, "Back", {0.0f, 0.0f}, {147.0f, 187.0f});
    icon.Back = &Fill(back, icon.BackColor);
    // The picture, then the name (two lines for a long one) and the level line, each box as tall
    // as its font's lines so that neither shrinks below a readable size, all inside the card.
    icon.Icon = &PictureElement(cell, "Icon", {0.0f, 38.0f}, {96.0f, 96.0f});
    icon.Name = &Label(cell, "Name", {0.0f, -36.0f}, {140.0f, 50.0f}, 22, engine::TextAnchor::MiddleCenter);
    icon.Name->SetLineSpacing(0.8f);
    icon.Level = &Label(cell, "Level", {0.0f, -77.0f}, {140.0f, 30.0f}, 20, engine::TextAnchor::MiddleCenter);
    engine::Object& mark = Element(cell, "CurrentMark", {0.0f, 80.0f}, {150.0f, 34.0f});
    Fill(mark, {0.7f, 0.2f, 0.15f, 0.9f});
    icon.CurrentMarkText =
        &Label(mark, "Text", {0.0f, 0.0f}, {146.0f, 32.0f}, 24, engine::TextAnchor::MiddleCenter);
    mark.SetActive(false);
    icon.CurrentMark = &mark;
    const engine::Ref<HeroIcon> self(icon);
    cell.AddComponent<engine::Button>().AddListener([self] {
        if (HeroIcon* i = self.get()) i->ClickMyIcon();
    });
    return icon;
}

// A clear cover over the whole screen that takes presses: laid just under a pop-up, it keeps
// everything beneath that pop-up (the lists, the guild hall, a pop-up under it) from being pressed.
engine::Object& PressCover(engine::Object& layer, const std::string& name) {
    engine::Object& cover = StretchedElement(layer, name);
    Fill(cover, engine::Color::Clear(), true);
    cover.SetActive(false);
    return cover;
}

const CharacterData* TableOf(const HeroMenu& menu, const GameManager* gm) {
    if (gm == nullptr) return nullptr;
    const engine::Ref<CharacterData>& table = menu.isHeroMenu  ? gm->HeroCharaData
                                              : menu.isMobMenu ? gm->BossCharaData
                                                               : gm->NPCCharaData;
    return table.get();
}

}  // namespace

void BuildCharacterList(engine::Object& content, HeroMenu& menu, const engine::Ref<GameManager>& gm) {
    struct Tab {
        const char* name;
        Words words;
        void (GameManager::*open)();
        engine::Ref<engine::Image> HeroMenu::*field;
    };
    const Tab tabs[] = {{"HeroTab", kHeroWords, &GameManager::OnHeroButton, &HeroMenu::HeroTab},
                        {"NPCTab", kMembersWords, &GameManager::OnNPCButton, &HeroMenu::NPCTab},
                        {"MobTab", kMonsterWords, &GameManager::OnMobButton, &HeroMenu::MobTab}};
    for (int t = 0; t < 3; ++t) {
        const auto open = tabs[t].open;
        engine::Button& b =
            WordsButton(content, tabs[t].name, {-330.0f + 330.0f * static_cast<float>(t), 580.0f},
                        {310.0f, 100.0f}, tabs[t].words, [gm, open] {
                            if (GameManager* m = gm.get()) (m->*open)();
                        });
        menu.*(tabs[t].field) = b.object().GetComponent<engine::Image>();
    }
    engine::Object& grid = Element(content, "Grid", {0.0f, -100.0f}, kGridSize);
    Fill(grid, kRowBack);
    // One cell for every row of the list's table, no more: a cell past the table would read a row
    // that is not there, and a row without a cell could never be seen or chosen.
    const CharacterData* table = TableOf(menu, gm.get());
    const int cells = table != nullptr ? table->CharacterDataTotal() : 0;
    const GridShape shape = ShapeFor(cells);
    for (int n = 0; n < cells; ++n)
        menu.Heros.emplace_back(&BuildCell(grid, n, shape));
    if (!menu.isHeroMenu) return;
    const engine::Ref<HeroMenu> self(menu);
    TextButton(content, "SetHeroButton", {-330.0f, -790.0f}, {310.0f, 110.0f}, 49, [self] {
        if (HeroMenu* m = self.get()) m->SetHero();
    });
    TextButton(content, "RandomHeroButton", {0.0f, -790.0f}, {310.0f, 110.0f}, 50, [self] {
        if (HeroMenu* m = self.get()) m->RandomHero();
    });
    menu.RandomPrice = &Label(content, "RandomPrice", {0.0f, -868.0f}, {310.0f, 44.0f}, 32,
                              engine::TextAnchor::MiddleCenter);
    WordsButton(content, "GotchaButton", {330.0f, -790.0f}, {310.0f, 110.0f}, kDrawWords, [self] {
        if (HeroMenu* m = self.get()) m->Gotcha();
    });
}

namespace {

// A bar on its dark back, filling from its left edge, with its figure written across it.
engine::Object& Gauge(engine::Object& box, const std::string& name, engine::Color colour,
                      engine::Ref<engine::Image>& bar, engine::Ref<engine::Text>& text) {
    engine::Object& gauge = Element(box, name, {170.0f, 400.0f}, {600.0f, 60.0f});
    Fill(gauge, {0.2f, 0.2f, 0.25f, 1.0f});
    engine::Object& fill = Element(gauge, "Bar", {-300.0f, 0.0f}, {600.0f, 60.0f});
    fill.GetComponent<engine::RectTransform>()->SetPivot({0.0f, 0.5f});
    fill.GetComponent<engine::RectTransform>()->SetAnchoredPosition({-300.0f, 0.0f});
    bar = &Fill(fill, colour);
    text = &Label(gauge, "Text", {0.0f, 0.0f}, {580.0f, 56.0f}, 32, engine::TextAnchor::MiddleCenter);
    return gauge;
}

// The character pop-up.
CharaInfoPopup& BuildCharaInfoPopup(engine::Object& layer, GameManager& gm) {
    engine::Object& charaCover = PressCover(layer, "CharaInfoBlocker");
    engine::Object& box = Element(layer, "CharaInfoPopup", {0.0f, 0.0f}, {1000.0f, 1500.0f});
    Fill(box, kBoxBack, true);
    CharaInfoPopup& popup = box.AddComponent<CharaInfoPopup>();
    popup.myZoom = &box.AddComponent<ZoomBox>();
    popup.myZoom->Blocker = &charaCover;
    const engine::Ref<CharaInfoPopup> self(popup);
    popup.FocusImage = &PictureElement(box, "FocusImage", {-300.0f, 520.0f}, {300.0f, 300.0f});
    popup.FocusName =
        &Label(box, "FocusName", {170.0f, 610.0f}, {600.0f, 80.0f}, 54, engine::TextAnchor::MiddleLeft, true);
    popup.FocusClass = &Label(box, "FocusClass", {170.0f, 530.0f}, {600.0f, 60.0f}, 38);
    popup.FocusLevel = &Label(box, "FocusLevel", {170.0f, 470.0f}, {600.0f, 50.0f}, 34);
    popup.ExpGuage =
        &Gauge(box, "ExpGuage", {0.35f, 0.75f, 0.3f, 1.0f}, popup.FocusExpBar, popup.FocusExpText);
    popup.LoveGuage =
        &Gauge(box, "LoveGuage", {0.9f, 0.4f, 0.55f, 1.0f}, popup.FocusLoveBar, popup.FocusLoveText);
    popup.Description =
        &Label(box, "Description", {0.0f, 250.0f}, {920.0f, 160.0f}, 32, engine::TextAnchor::UpperLeft);
    popup.FocusData1 =
        &Label(box, "FocusData1", {-235.0f, -30.0f}, {450.0f, 370.0f}, 32, engine::TextAnchor::UpperLeft);
    popup.FocusData2 =
        &Label(box, "FocusData2", {235.0f, -30.0f}, {450.0f, 370.0f}, 32, engine::TextAnchor::UpperLeft);
    for (int s = 0; s < 2; ++s) {
        const float y = -300.0f - 150.0f * static_cast<float>(s);
        engine::Text* name = nullptr;
        TextButton(
            box, "Skill" + std::to_string(s + 1), {-300.0f, y}, {340.0f, 110.0f}, -1,
            [self, s] {
                if (CharaInfoPopup* p = self.get()) p->OpenSkillInfo(s);
            },
            &name);
        engine::Text& desc =
            Label(box, "Skill" + std::to_string(s + 1) + "Desc", {180.0f, y}, {580.0f, 110.0f}, 30);
        (s == 0 ? popup.FocusSkill1 : popup.FocusSkill2) = name;
        (s == 0 ? popup.FocusSkill1Desc : popup.FocusSkill2Desc) = &desc;
    }
    engine::Object& buttons = Element(box, "Buttons", {0.0f, -650.0f}, {1000.0f, 130.0f});
    const engine::Ref<GameManager> manager(gm);
    engine::Button& summon =
        TextButton(buttons, "SummonButton", {-320.0f, 0.0f}, {300.0f, 120.0f}, 49, [manager] {
            if (GameManager* m = manager.get(); m != nullptr && m->myHeroMenu) m->myHeroMenu->SetHero();
        });
    summon.object().GetComponent<engine::RectTransform>()->SetAnchoredPosition({-320.0f, 12.0f});
    summon.object()
        .GetComponentInChildren<engine::Text>()
        ->object()
        .GetComponent<engine::RectTransform>()
        ->SetAnchoredPosition({0.0f, 18.0f});
    popup.SummonPrice = &Label(summon.object(), "Price", {0.0f, -30.0f}, {260.0f, 40.0f}, 28,
                               engine::TextAnchor::MiddleCenter);
    popup.SummonButton = &summon.object();
    engine::Button& divorce =
        TextButton(buttons, "DivorceButton", {-320.0f, 0.0f}, {300.0f, 120.0f}, 102, [self] {
            if (CharaInfoPopup* p = self.get()) p->Divorce();
        });
    popup.DivorceButton = &divorce.object();
    WordsButton(buttons, "OKButton", {320.0f, 0.0f}, {300.0f, 120.0f}, kOkWords, [self] {
        if (CharaInfoPopup* p = self.get()) p->ButtonOK();
    });
    box.SetActive(false);
    return popup;
}

// The skill pop-up, over the character pop-up.
SkillInfoPopup& BuildSkillInfoPopup(engine::Object& layer) {
    engine::Object& skillCover = PressCover(layer, "SkillInfoBlocker");
    engine::Object& skillBox = Element(layer, "SkillInfoPopup", {0.0f, 0.0f}, {900.0f, 600.0f});
    Fill(skillBox, {0.12f, 0.1f, 0.16f, 0.98f}, true);
    SkillInfoPopup& skill = skillBox.AddComponent<SkillInfoPopup>();
    skill.myZoom = &skillBox.AddComponent<ZoomBox>();
    skill.myZoom->Blocker = &skillCover;
    skill.SkillName = &Label(skillBox, "SkillName", {0.0f, 210.0f}, {820.0f, 80.0f}, 50,
                             engine::TextAnchor::MiddleCenter, true);
    skill.SkillMP =
        &Label(skillBox, "SkillMP", {0.0f, 130.0f}, {820.0f, 56.0f}, 34, engine::TextAnchor::MiddleCenter);
    skill.SkillDesc =
        &Label(skillBox, "SkillDesc", {0.0f, -20.0f}, {820.0f, 200.0f}, 34, engine::TextAnchor::UpperCenter);
    const engine::Ref<SkillInfoPopup> skillRef(skill);
    WordsButton(skillBox, "OKButton", {0.0f, -210.0f}, {300.0f, 110.0f}, kOkWords, [skillRef] {
        if (SkillInfoPopup* p = skillRef.get()) p->ButtonOK();
    });
    skillBox.SetActive(false);
    return skill;
}

}  // namespace

void BuildTownPopups(MessageManager& messages, GameManager& gm) {
    engine::Object& layer = messages.object().runtime().CreateObject("PopupLayer", &messages.object());
    auto& area = layer.AddComponent<engine::RectTransform>();
    area.SetAnchors(engine::AnchorPreset::Stretch);
    area.SetSizeDelta({0.0f, 0.0f});

    CharaInfoPopup& popup = BuildCharaInfoPopup(layer, gm);
    gm.SkillPopup = &BuildSkillInfoPopup(layer);
    for (const engine::Ref<HeroMenu>& list : {gm.myHeroMenu, gm.myNPCMenu, gm.myMobMenu})
        if (HeroMenu* m = list.get()) m->Popup = &popup;
    if (NewCharaMenu* reveal = gm.myNewCharaMenu.get()) reveal->Popup = &popup;
}

}  // namespace game
