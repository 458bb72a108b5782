#include "scenes/MainScene.h"

#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/CharacterData.h"
#include "data/ContentFile.h"
#include "data/FontChanger.h"
#include "data/PriceData.h"
#include "data/SpriteSet.h"
#include "data/StageData.h"
#include "data/StageManager.h"
#include "engine/Log.h"
#include "engine/sdl/PictureStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "flow/LogoPanel.h"
#include "flow/ReloadFirstScene.h"
#include "progress/PlayerData.h"
#include "progress/ProgressTables.h"
#include "scenes/MessageBoxTemplate.h"
#include "scenes/SceneCaption.h"
#include "scenes/battle/BattleScreen.h"
#include "scenes/battle/FighterTemplates.h"
#include "scenes/story/StoryScene.h"
#include "services/Services.h"
#include "widgets/BGMmanager.h"
#include "widgets/PanelControl.h"
#include "widgets/UIcontrol.h"
#include "widgets/ZoomBackground.h"

namespace game {
namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

constexpr Color kTextColour{1.0f, 0.93f, 0.76f, 1.0f};
constexpr Color kPanelBack{0.04f, 0.05f, 0.09f, 0.72f};
constexpr Color kBarBack{0.02f, 0.02f, 0.04f, 0.85f};
constexpr float kPanelOffDelay = 0.35f;
constexpr float kPanelTransition = 0.25f;

// The scene's own captions: panel titles and button labels.
constexpr Words kGuildWords{"길드", "Guild", "ギルド"};
constexpr Words kPartyWords{"파티", "Party", "パーティー"};
constexpr Words kMissionWords{"임무", "Missions", "ミッション"};
constexpr Words kSpecialMissionWords{"특별 임무", "Special Missions", "特別ミッション"};
constexpr Words kDungeonWords{"던전", "Dungeon", "ダンジョン"};
constexpr Words kShopWords{"상점", "Shop", "ショップ"};
constexpr Words kSmiteWords{"천벌", "Smite", "天罰"};
constexpr Words kGuildMasterWords{"길드 마스터", "Guild Master", "ギルドマスター"};
constexpr Words kHeroWords{"영웅", "Heroes", "ヒーロー"};
constexpr Words kMemberButtonWords{"길드원", "Members", "メンバー"};
constexpr Words kMemberWords{"길드원", "Guild Members", "ギルドメンバー"};
constexpr Words kMonsterWords{"몬스터", "Monsters", "モンスター"};
constexpr Words kStoriesWords{"이야기", "Stories", "ストーリー"};
constexpr Words kAchievementWords{"업적", "Achievements", "実績"};
constexpr Words kOptionWords{"설정", "Options", "オプション"};
constexpr Words kBattleWords{"전투", "Battle", "バトル"};
constexpr Words kTrainingWords{"훈련", "Training", "トレーニング"};
constexpr Words kGiftWords{"선물", "Gift", "プレゼント"};
constexpr Words kNewClassWords{"새 직업", "New Class", "新しいクラス"};
// ---- Elements.

Object& Element(Object& parent, const std::string& name, Vec2 at, Vec2 size) {
    Object& o = parent.runtime().CreateObject(name, &parent);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return o;
}

Object& Anchored(Object& parent, const std::string& name, engine::AnchorPreset preset, Vec2 at, Vec2 size) {
    Object& o = parent.runtime().CreateObject(name, &parent);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.SetAnchors(preset);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return o;
}

Object& Stretched(Object& parent, const std::string& name) {
    return Anchored(parent, name, engine::AnchorPreset::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f});
}

engine::Image& Fill(Object& o, Color colour, bool takesPresses = true) {
    auto& image = o.AddComponent<engine::Image>();
    image.SetColor(colour);
    image.SetRaycastTarget(takesPresses);
    return image;
}

engine::Image& Picture(Object& o, std::string_view picture) {
    auto& image = o.AddComponent<engine::Image>();
    image.SetPicture(engine::sdl::PictureStore::Get(picture));
    return image;
}

engine::Text& TextElement(Object& parent, const std::string& name, Vec2 at, Vec2 size, int fontSize,
                          engine::TextAnchor alignment) {
    Object& o = Element(parent, name, at, size);
    auto& label = o.AddComponent<engine::Text>();
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    label.SetColor(kTextColour);
    label.SetBestFit(true);
    label.SetBestFitMaxSize(fontSize);
    label.SetBestFitMinSize(fontSize / 2);
    return label;
}

// A text whose words the code sets; it follows the language's font.
engine::Text& Label(Object& parent, const std::string& name, Vec2 at, Vec2 size, int fontSize,
                    engine::TextAnchor alignment, bool title, const std::string& text = {}) {
    engine::Text& label = TextElement(parent, name, at, size, fontSize, alignment);
    label.SetText(text);
    label.object().AddComponent<FontChanger>().isTitle = title;
    return label;
}

// A caption of the scene's own, in the player's language.
engine::Text& Caption(Object& parent, const std::string& name, Vec2 at, Vec2 size, int fontSize,
                      engine::TextAnchor alignment, bool title, const Words& words) {
    engine::Text& label = TextElement(parent, name, at, size, fontSize, alignment);
    auto& caption = label.object().AddComponent<SceneCaption>();
    caption.words = words;
    caption.isTitle = title;
    caption.myText = &label;
    caption.Refresh();
    return label;
}

constexpr Words kNoWords{"", "", ""};

// A button whose click runs one operation of the game manager.
engine::Button& ManagerButton(Object& parent, const std::string& name, Vec2 at, Vec2 size,
                              const Words& caption, const engine::Ref<GameManager>& gm,
                              void (GameManager::*action)()) {
    Object& o = Element(parent, name, at, size);
    Picture(o, kButtonPicture);
    auto& button = o.AddComponent<engine::Button>();
    if (action != nullptr) {
        button.AddListener([gm, action] {
            if (GameManager* m = gm.get()) (m->*action)();
        });
    }
    Caption(o, "Label", {0.0f, 0.0f}, {size.x - 30.0f, size.y - 16.0f}, 44, engine::TextAnchor::MiddleCenter,
            false, caption);
    return button;
}

// The content of a panel slides up and grows when the panel opens, and back when it closes. Its
// colours are left alone: the game manager's clocks set some of them.
Object& PanelContent(Object& panel) {
    Object& content = Stretched(panel, "Content");
    UIcontrol& control = content.AddComponent<UIcontrol>();
    control.duration = kPanelTransition;
    control.delta = {0.0f, 60.0f, 0.0f};
    control.changeScale = true;
    control.changeAlpha = false;
    control.playAuto = true;
    return content;
}

struct Panel {
    Object* root = nullptr;
    Object* content = nullptr;
};

// A state's panel over the whole canvas: its switch, a translucent backdrop and a title under the
// top bar. Hidden until the game manager shows it.
Panel StatePanel(Object& canvas, const std::string& name, const Words& title, Color back = kPanelBack) {
    Object& root = Stretched(canvas, name);
    root.AddComponent<PanelControl>().OffDelay = kPanelOffDelay;
    Fill(root, back, false);
    Object& content = PanelContent(root);
    Caption(Anchored(content, "TitleArea", engine::AnchorPreset::Top, {0.0f, -230.0f}, {1000.0f, 110.0f}),
            "Title", {0.0f, 0.0f}, {1000.0f, 110.0f}, 68, engine::TextAnchor::MiddleCenter, true, title);
    root.SetActive(false);
    return Panel{&root, &content};
}

// ---- Content files and tables.

template <class Table>
Table& DeliveredTable(Object& parent, const std::string& name, std::string_view file) {
    Table& table = parent.runtime().CreateObject(name, &parent).template AddComponent<Table>();
    table.TableName = name;
    table.LoadContent(file);
    return table;
}

SpriteSet& DeliveredSprites(Object& parent, const std::string& name, std::string_view file) {
    SpriteSet& set = parent.runtime().CreateObject(name, &parent).AddComponent<SpriteSet>();
    set.LoadContent(file);
    return set;
}

std::string SettingText(std::string_view key) {
    return services::Services::Installed() ? services::Services::settings().GetText(key) : std::string();
}

bool SettingBool(std::string_view key) {
    return services::Services::Installed() && services::Services::settings().GetBool(key);
}

void BuildTables(engine::Runtime& rt, GameManager& gm) {
    Object& tables = rt.CreateObject("Tables");
    // The character tables refresh from the spreadsheet service only where one is set up.
    const bool import = !SettingText("import.address").empty();
    for (auto [field, name, file] :
         {std::tuple{&gm.HeroCharaData, "HeroCharaData", ContentFile::HeroCharacters},
          std::tuple{&gm.NPCCharaData, "NPCCharaData", ContentFile::GuildMembers},
          std::tuple{&gm.BossCharaData, "BossCharaData", ContentFile::Monsters}}) {
        CharacterData& table = DeliveredTable<CharacterData>(tables, name, file);
        table.autoUpdate = import;
        *field = &table;
    }
    gm.HeroSpriteData = &DeliveredSprites(tables, "HeroSpriteData", ContentFile::HeroSprites);
    gm.NPCSpriteData = &DeliveredSprites(tables, "NPCSpriteData", ContentFile::GuildMemberSprites);
    gm.BossSpriteData = &DeliveredSprites(tables, "BossSpriteData", ContentFile::MonsterSprites);

    Object& stageRoot = rt.CreateObject("Stages", &tables);
    StageManager& stages = stageRoot.AddComponent<StageManager>();
    for (int i = 0; i < ContentFile::kAreaCount; ++i)
        stages.Area.emplace_back(&DeliveredTable<StageData>(stageRoot, "Stage_Area" + std::to_string(i),
                                                            ContentFile::AreaStages(i)));
    for (int i = 0; i < ContentFile::kEventAreaCount; ++i)
        stages.EventArea.emplace_back(&DeliveredTable<StageData>(stageRoot, "Stage_Event" + std::to_string(i),
                                                                 ContentFile::EventAreaStages(i)));
    for (int i = 0; i < ContentFile::kDungeonCount; ++i)
        stages.Dungeon.emplace_back(&DeliveredTable<StageData>(stageRoot, "Stage_Dungeon" + std::to_string(i),
                                                               ContentFile::DungeonStages(i)));
    gm.Stages = &stages;

    PriceData& prices = rt.CreateObject("PriceData", &tables).AddComponent<PriceData>();
    prices.LoadContent(ContentFile::Prices);
    gm.myPrice = &prices;
}

// The progress record learns its table sizes from this scene's tables; once they are gone (the
// scene unloaded) it asks whatever it asked before.
void LinkProgressRecord(const GameManager& gm) {
    PlayerData* record = PlayerData::one.get();
    if (record == nullptr) return;
    const engine::Ref<CharacterData> heroes = gm.HeroCharaData;
    const engine::Ref<CharacterData> members = gm.NPCCharaData;
    const engine::Ref<CharacterData> monsters = gm.BossCharaData;
    std::function<ProgressTables()> previous = record->TableSource;
    record->TableSource = [heroes, members, monsters, previous] {
        if (!heroes && !members && !monsters && previous) return previous();
        return ProgressTables::FromGameTables(heroes.get(), members.get(), monsters.get());
    };
    // Only before the record loads: its lists are sized by this scene's content.
    const bool sized = record->RecentStage.size() == static_cast<std::size_t>(ContentFile::kAreaCount) &&
                       record->EventOpen.size() == static_cast<std::size_t>(ContentFile::kSceneCount) &&
                       record->GuildBox.size() == static_cast<std::size_t>(kRosterSlots);
    if (!sized) record->SetListLengths(ContentFile::kAreaCount, ContentFile::kSceneCount, kRosterSlots);
}

// ---- The town and battle sets in the world.

void BuildWorld(engine::Runtime& rt, GameManager& gm) {
    Object& camera = rt.CreateObject("Main Camera");
    camera.transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& cam = camera.AddComponent<engine::Camera>();
    cam.SetOrthographicSize(9.6f);
    cam.SetBackgroundColor({0.08f, 0.1f, 0.16f, 1.0f});

    Object& town = rt.CreateObject("set_Guild");
    Object& back = rt.CreateObject("TownBackground", &town);
    ZoomBackground& zoom = back.AddComponent<ZoomBackground>();
    Object& picture = rt.CreateObject("Town", &back);
    picture.transform().SetLocalScale({2.1f, 2.1f, 1.0f});
    picture.AddComponent<engine::SpriteRenderer>().SetPicture(engine::sdl::PictureStore::Get(kTownPicture));
    // Anchors 0 shop and guild master, 1 missions, 2 lists and smite, 3 the battle start.
    const Vec3 anchors[] = {{3.0f, 1.5f, 0.0f}, {-3.5f, 0.5f, 0.0f}, {0.5f, 3.0f, 0.0f}, {0.0f, -1.5f, 0.0f}};
    zoom.duration = {0.6f, 0.6f, 0.6f, 1.0f};
    zoom.ZoomScale = {1.4f, 1.3f, 1.5f, 1.8f};
    for (std::size_t i = 0; i < std::size(anchors); ++i) {
        Object& anchor = rt.CreateObject("ZoomAnchor" + std::to_string(i), &town);
        anchor.transform().SetPosition(anchors[i]);
        zoom.Anchor.emplace_back(&anchor);
    }
    gm.myZoomBack = &zoom;
    gm.myNPCdemo = &rt.CreateObject("NPCdemo", &town).AddComponent<NPCdemo>();
    gm.set_Guild = &town;

    Object& battle = rt.CreateObject("set_Battle");
    AddBattleContent(battle, gm);
    battle.SetActive(false);
    gm.set_Battle = &battle;
}

// ---- The interface.

void BuildLogo(Object& canvas, GameManager& gm) {
    Object& panel = Stretched(canvas, "Panel_Logo");
    panel.AddComponent<PanelControl>();
    Fill(panel, Color::Black());
    LogoPanel& logo = panel.AddComponent<LogoPanel>();
    const auto logoText = [&panel](const std::string& name, const std::string& text) {
        Object& o = Element(panel, name, {0.0f, 100.0f}, {1000.0f, 260.0f});
        auto& label = o.AddComponent<engine::Text>();
        label.SetFontSize(150);
        label.SetAlignment(engine::TextAnchor::MiddleCenter);
        label.SetColor(kTextColour);
        label.SetText(text);
        o.AddComponent<FontChanger>().isTitle = true;
        o.SetActive(false);
        return engine::Ref<Object>(o);
    };
    logo.LogoKor = logoText("LogoKor", "\uAE38\uB4DC \uD640");
    logo.LogoEng = logoText("LogoEng", "Guild Hall");
    logo.LogoJap = logoText("LogoJap", "\u30AE\u30EB\u30C9\u30DB\u30FC\u30EB");
    gm.Panel_Logo = &panel;
}

// The guild hall's panel: its title, status texts, refresh button and the navigation buttons to
// every town screen.
void BuildGuildPanel(Object& canvas, GameManager& gm, const engine::Ref<GameManager>& self) {
    Object& root = Stretched(canvas, "Panel_Guild");
    root.AddComponent<PanelControl>().OffDelay = kPanelOffDelay;
    GuildMenu& hall = root.AddComponent<GuildMenu>();
    Object& content = PanelContent(root);
    Object& top = Anchored(content, "Hall", engine::AnchorPreset::Top, {0.0f, -200.0f}, {1080.0f, 10.0f});
    Caption(top, "StateTitle", {0.0f, -40.0f}, {1000.0f, 90.0f}, 64, engine::TextAnchor::MiddleCenter, true,
            kGuildWords);
    hall.guildTitle = &Label(top, "guildTitle", {0.0f, -130.0f}, {1000.0f, 70.0f}, 46,
                             engine::TextAnchor::MiddleCenter, false);

    Object& status = Element(top, "Status", {0.0f, -330.0f}, {1000.0f, 300.0f});
    Fill(status, kBarBack, false);
    hall.SmiteLevel = &Label(status, "SmiteLevel", {-250.0f, 95.0f}, {460.0f, 70.0f}, 42,
                             engine::TextAnchor::MiddleLeft, false);
    hall.SmiteDamage = &Label(status, "SmiteDamage", {-250.0f, 25.0f}, {460.0f, 70.0f}, 42,
                              engine::TextAnchor::MiddleLeft, false);
    hall.SmiteStock = &Label(status, "SmiteStock", {-250.0f, -45.0f}, {460.0f, 70.0f}, 42,
                             engine::TextAnchor::MiddleLeft, false);
    hall.FocusExpText = &Label(status, "FocusExpText", {-250.0f, -110.0f}, {460.0f, 60.0f}, 38,
                               engine::TextAnchor::MiddleLeft, false);
    Object& expBack = Element(status, "FocusExpBack", {250.0f, -110.0f}, {420.0f, 36.0f});
    Fill(expBack, {0.2f, 0.2f, 0.25f, 1.0f}, false);
    Object& expBar = Element(expBack, "FocusExpBar", {-210.0f, 0.0f}, {420.0f, 36.0f});
    expBar.GetComponent<engine::RectTransform>()->SetPivot({0.0f, 0.5f});
    expBar.GetComponent<engine::RectTransform>()->SetAnchoredPosition({-210.0f, 0.0f});
    hall.FocusExpBar = &Fill(expBar, {0.35f, 0.75f, 0.3f, 1.0f}, false);

    // The roster refresh: its text and back while a refresh is due, its countdown otherwise.
    engine::Button& refresh =
        ManagerButton(status, "RefreshButton", {250.0f, 60.0f}, {420.0f, 130.0f}, kNoWords, self, nullptr);
    hall.RefreshButton = &refresh;
    Object& refreshBack = Element(refresh.object(), "RefreshBack", {0.0f, 0.0f}, {400.0f, 110.0f});
    hall.RefreshBack = &Fill(refreshBack, {0.3f, 0.45f, 0.2f, 0.6f}, false);
    hall.RefreshText = &Label(refresh.object(), "RefreshText", {0.0f, 0.0f}, {380.0f, 100.0f}, 44,
                              engine::TextAnchor::MiddleCenter, false);
    hall.RefreshCountdown = &Label(refresh.object(), "RefreshCountdown", {0.0f, 0.0f}, {380.0f, 100.0f}, 48,
                                   engine::TextAnchor::MiddleCenter, false, "15:00");
    hall.RefreshText->object().SetActive(false);
    refreshBack.SetActive(false);
    refresh.SetEnabled(false);
    // The backs of the video buttons: lit while a rewarded video is ready.
    Object& videoRefresh = Element(status, "RefreshADButtonBack", {490.0f, 60.0f}, {50.0f, 50.0f});
    hall.RefreshADButtonBack = &Fill(videoRefresh, {0.95f, 0.75f, 0.2f, 1.0f}, false);
    Object& videoSmite = Element(status, "SmiteRefillADBack", {490.0f, -10.0f}, {50.0f, 50.0f});
    hall.SmiteRefillADBack = &Fill(videoSmite, {0.95f, 0.75f, 0.2f, 1.0f}, false);
    hall.RefreshADButtonBack->SetEnabled(false);
    hall.SmiteRefillADBack->SetEnabled(false);

    // The navigation buttons, two columns from the middle of the screen down.
    Object& menu =
        Anchored(content, "MainMenu", engine::AnchorPreset::Bottom, {0.0f, 120.0f}, {1000.0f, 1000.0f});
    hall.MainMenu = &menu;
    struct Nav {
        const char* name;
        Words caption;
        void (GameManager::*action)();
    };
    const Nav buttons[] = {
        {"PartyButton", kPartyWords, &GameManager::OnPartyButton},
        {"MissionButton", kMissionWords, &GameManager::OnMissionButton},
        {"SpecialMissionButton", kSpecialMissionWords, &GameManager::OnSpecialMissionButton},
        {"DungeonButton", kDungeonWords, &GameManager::OnDungeonMenuButton},
        {"ShopButton", kShopWords, &GameManager::OnShopButton},
        {"SmiteButton", kSmiteWords, &GameManager::OnSmiteUpgadeButton},
        {"GuildMasterButton", kGuildMasterWords, &GameManager::OnGuildMasterButton},
        {"HeroButton", kHeroWords, &GameManager::OnHeroButton},
        {"NPCButton", kMemberButtonWords, &GameManager::OnNPCButton},
        {"MobButton", kMonsterWords, &GameManager::OnMobButton},
        {"EventButton", kStoriesWords, &GameManager::OnEventButton},
        {"AchievementButton", kAchievementWords, &GameManager::OnAchievementButton},
        {"OptionButton", kOptionWords, &GameManager::OnOptionButton},
    };
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        const float x = i % 2 == 0 ? -245.0f : 245.0f;
        const float y = 430.0f - 140.0f * static_cast<float>(i / 2);
        engine::Button& b = ManagerButton(menu, buttons[i].name, {x, y}, {470.0f, 120.0f}, buttons[i].caption,
                                          self, buttons[i].action);
        if (std::string_view(buttons[i].name) == "AchievementButton") {
            Object& alarm = Element(b.object(), "AchievementAlarm", {205.0f, 40.0f}, {36.0f, 36.0f});
            Fill(alarm, {0.9f, 0.15f, 0.1f, 1.0f}, false);
            alarm.SetActive(false);
            gm.AchievementAlarm = &alarm;
        }
    }

    Object& party =
        Anchored(content, "PartyBox", engine::AnchorPreset::Bottom, {0.0f, 120.0f}, {1000.0f, 1000.0f});
    party.AddComponent<PanelControl>();
    party.SetActive(false);
    hall.PartyBox = &party;

    root.SetActive(false);
    gm.Panel_Guild = &root;
    gm.myGuildMenu = &hall;
}

// The top bar of every state but Logo: the gold and smite read-outs and the way home.
void BuildTopBar(Object& canvas, GameManager& gm, const engine::Ref<GameManager>& self) {
    Object& top = Anchored(canvas, "Panel_Top", engine::AnchorPreset::Top, {0.0f, 0.0f}, {1080.0f, 150.0f});
    top.GetComponent<engine::RectTransform>()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    top.GetComponent<engine::RectTransform>()->SetSizeDelta({0.0f, 150.0f});
    top.AddComponent<PanelControl>();
    Fill(top, kBarBack);
    ManagerButton(top, "HomeButton", {-400.0f, 0.0f}, {230.0f, 110.0f}, kGuildWords, self,
                  &GameManager::OnGuildButton);
    GuildMenu& hall = *gm.myGuildMenu;
    hall.Gold =
        &Label(top, "Gold", {-90.0f, 0.0f}, {360.0f, 100.0f}, 50, engine::TextAnchor::MiddleLeft, false);
    hall.Smite =
        &Label(top, "Smite", {300.0f, 0.0f}, {300.0f, 100.0f}, 50, engine::TextAnchor::MiddleLeft, false);
    // The smite bars fill from the bottom: the running interval behind, the whole points in front.
    const auto bar = [&top](const std::string& name, float x, Color colour) -> engine::Image& {
        Object& o = Element(top, name, {x, -50.0f}, {34.0f, 100.0f});
        o.GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.0f});
        o.GetComponent<engine::RectTransform>()->SetAnchoredPosition({x, -50.0f});
        return Fill(o, colour, false);
    };
    Object& barBack = Element(top, "SmiteBarBack", {120.0f, 0.0f}, {44.0f, 108.0f});
    Fill(barBack, {0.2f, 0.2f, 0.25f, 1.0f}, false);
    hall.SmiteFill = &bar("SmiteFill", 120.0f, {0.45f, 0.55f, 0.95f, 0.6f});
    hall.SmiteFill2 = &bar("SmiteFill2", 120.0f, {0.55f, 0.75f, 1.0f, 1.0f});
    top.SetActive(false);
    gm.Panel_Top = &top;
}

void BuildStatePanels(Object& canvas, GameManager& gm) {
    gm.myShopMenu = &StatePanel(canvas, "Panel_Shop", kShopWords).root->AddComponent<ShopMenu>();
    gm.Panel_Shop = &gm.myShopMenu->object();

    Panel smite = StatePanel(canvas, "Panel_Smite", kSmiteWords);
    SmiteMenu& smiteMenu = smite.root->AddComponent<SmiteMenu>();
    Object& smiteVideo = Element(*smite.content, "SmiteRefillADBack", {0.0f, 0.0f}, {80.0f, 80.0f});
    smiteMenu.SmiteRefillADBack = &Fill(smiteVideo, {0.95f, 0.75f, 0.2f, 1.0f}, false);
    smiteMenu.SmiteRefillADBack->SetEnabled(false);
    gm.SmiteUpgradeMenu = &smiteMenu;

    Panel master = StatePanel(canvas, "Panel_GuildMaster", kGuildMasterWords);
    game::GuildMasterMenu& masterMenu = master.root->AddComponent<game::GuildMasterMenu>();
    Object& masterVideo = Element(*master.content, "RefreshADBack", {0.0f, 0.0f}, {80.0f, 80.0f});
    masterMenu.RefreshADBack = &Fill(masterVideo, {0.95f, 0.75f, 0.2f, 1.0f}, false);
    masterMenu.RefreshADBack->SetEnabled(false);
    gm.GuildMasterMenu = &masterMenu;

    const auto list = [&](const char* name, const Words& title, engine::Ref<engine::Object>& panel,
                          engine::Ref<HeroMenu>& menu) {
        Panel p = StatePanel(canvas, name, title);
        panel = p.root;
        menu = &p.root->AddComponent<HeroMenu>();
    };
    list("Panel_Hero", kHeroWords, gm.Panel_Hero, gm.myHeroMenu);
    list("Panel_NPC", kMemberWords, gm.Panel_NPC, gm.myNPCMenu);
    list("Panel_Mob", kMonsterWords, gm.Panel_Mob, gm.myMobMenu);

    Panel mission = StatePanel(canvas, "Panel_Mission", kMissionWords);
    gm.Panel_Mission = mission.root;
    gm.myMissionMenu = &mission.root->AddComponent<MissionMenu>();
    Panel special = StatePanel(canvas, "Panel_SpecialMission", kSpecialMissionWords);
    gm.Panel_SpecialMission = special.root;
    gm.mySpecialMissionMenu = &special.root->AddComponent<MissionMenu>();
    Panel dungeon = StatePanel(canvas, "Panel_Dungeon", kDungeonWords);
    gm.Panel_Dungeon = dungeon.root;
    gm.myDungeonMenu = &dungeon.root->AddComponent<DungeonMenu>();

    Panel battle = StatePanel(canvas, "Panel_Battle", kBattleWords, Color::Clear());
    gm.Panel_Battle = battle.root;
    gm.SmiteDamageText = &Label(*battle.content, "SmiteDamageText", {0.0f, -700.0f}, {900.0f, 80.0f}, 44,
                                engine::TextAnchor::MiddleCenter, false);
    AddBattleScreen(*gm.set_Battle, *battle.content, gm);
    AddBattleButtons(*mission.content, *special.content, *dungeon.content, gm);

    Panel select = StatePanel(canvas, "Panel_EventSelect", kStoriesWords);
    gm.Panel_EventSelect = select.root;
    Panel achievements = StatePanel(canvas, "Panel_Achievement", kAchievementWords);
    gm.Panel_Achievement = achievements.root;
    gm.myAchieveMenu = &achievements.root->AddComponent<AchievementMenu>();
    gm.Panel_Training = StatePanel(canvas, "Panel_Training", kTrainingWords).root;
    gm.Panel_Gift = StatePanel(canvas, "Panel_Gift", kGiftWords).root;
    Panel option = StatePanel(canvas, "Panel_Option", kOptionWords);
    gm.Panel_Option = option.root;
    gm.myOptionMenu = &option.root->AddComponent<OptionMenu>();
    Panel gacha = StatePanel(canvas, "Panel_Gacha", kNewClassWords);
    gm.Panel_Gacha = gacha.root;
    gm.myNewCharaMenu = &gacha.root->AddComponent<NewCharaMenu>();

    // The guild scenes over their panels, shown by the game manager in their states.
    Object& training = Stretched(canvas, "TrainingScene");
    gm.myTrainingdemo = &training.AddComponent<TrainingDemo>();
    training.SetActive(false);
    Object& gift = Stretched(canvas, "GiftScene");
    gm.myGiftdemo = &gift.AddComponent<Giftdemo>();
    gift.SetActive(false);
}

void BuildCovers(Object& canvas, GameManager& gm) {
    BuildStaffRoll(canvas, gm);

    gm.myMessage = &AddMessageService(canvas);

    Object& white = Stretched(canvas, "WhiteScreen");
    gm.WhiteScreen = &Fill(white, Color::White());
    white.SetActive(false);
    // Black at the start: the game manager clears it over the first second.
    Object& black = Stretched(canvas, "BlackScreen");
    gm.myBlackScreen = &Fill(black, Color::Black());
}

}  // namespace

std::vector<std::string> ReadSoundClips(std::string_view relativePath) {
    const std::optional<std::string> text = ContentFile::ReadText(relativePath);
    if (!text) return {};
    const nlohmann::json list = nlohmann::json::parse(*text, nullptr, false);
    std::vector<std::string> clips;
    if (list.is_array()) {
        for (const nlohmann::json& entry : list) {
            if (!entry.is_string()) {
                clips.clear();
                break;
            }
            clips.push_back(entry.get<std::string>());
        }
    }
    if (clips.empty())
        engine::Log::Error("Sound clip list " + std::string(relativePath) + " is not a list of file names");
    return clips;
}

void BuildMainScene(engine::Runtime& rt) {
    engine::Runtime::BuildScope scope(rt);

    // Without a progress record this scene only hands over to the start scene.
    rt.CreateObject("ReloadFirstScene").AddComponent<ReloadFirstScene>();

    Object& managerObject = rt.CreateObject("GameManager");
    GameManager& gm = managerObject.AddComponent<GameManager>();
    const engine::Ref<GameManager> self(gm);
    gm.androidGameId = SettingText("ads.game_id");
    gm.enableTestMode = SettingBool("ads.test_mode");
    gm.AudioClips = ReadSoundClips(kSoundClipList);
    BGMmanager& music = rt.CreateObject("BGMmanager", &managerObject).AddComponent<BGMmanager>();
    music.LoadContent(BGMmanager::kContentList);
    gm.myBGM = &music;

    BuildTables(rt, gm);
    LinkProgressRecord(gm);
    BuildWorld(rt, gm);

    Object& canvas = rt.CreateObject("UICanvas");
    canvas.AddComponent<engine::Canvas>();
    gm.myUICanvas = &canvas;
    BuildLogo(canvas, gm);
    BuildGuildPanel(canvas, gm, self);
    BuildStatePanels(canvas, gm);
    BuildTopBar(canvas, gm, self);
    BuildStory(rt, canvas, gm);
    BuildCovers(canvas, gm);
}

}  // namespace game
