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
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PictureSource.h"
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
#include "scenes/SceneLayout.h"
#include "scenes/SceneWords.h"
#include "scenes/battle/BattleScreen.h"
#include "scenes/battle/FighterTemplates.h"
#include "scenes/guild/GuildHallLayout.h"
#include "scenes/guild/GuildOperationsLayout.h"
#include "scenes/screens/AchievementScreen.h"
#include "scenes/screens/CharacterListScreens.h"
#include "scenes/screens/MissionScreens.h"
#include "scenes/screens/NewClassScreen.h"
#include "scenes/screens/OptionScreen.h"
#include "scenes/screens/ShopScreens.h"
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

constexpr Color kTextColour = kSceneInk;
constexpr Color kPanelBack{0.04f, 0.05f, 0.09f, 0.72f};
// Kept above kPanelTransition (0.35 against 0.25), so that the closing move of the content can end
// before the panel goes off.
constexpr float kPanelOffDelay = 0.35f;
constexpr float kPanelTransition = 0.25f;

// The scene's own captions: panel titles and button labels.
constexpr Words kSpecialMissionWords{"특별 임무", "Special Missions", "特別ミッション"};
constexpr Words kMemberWords{"길드원", "Guild Members", "メンバー"};
constexpr Words kBattleWords{"전투", "Battle", "バトル"};
constexpr Words kTrainingWords{"훈련", "Training", "トレーニング"};
constexpr Words kNewClassWords{"새 직업", "New Class", "新しいクラス"};
// ---- Elements.

Object& Element(Object& parent, const std::string& name, Vec2 at, Vec2 size) {
    return LayoutElement(parent, name, at, size);
}

Object& Anchored(Object& parent, const std::string& name, engine::AnchorPreset preset, Vec2 at, Vec2 size) {
    return AnchoredElement(parent, name, preset, at, size);
}

Object& Stretched(Object& parent, const std::string& name) {
    return StretchedElement(parent, name);
}

// The scene's fills take presses unless told otherwise.
engine::Image& Fill(Object& o, Color colour, bool takesPresses = true) {
    return FillImage(o, colour, takesPresses);
}

engine::Text& TextElement(Object& parent, const std::string& name, Vec2 at, Vec2 size, int fontSize,
                          engine::TextAnchor alignment) {
    return BestFitText(Element(parent, name, at, size), fontSize, alignment, kTextColour);
}

// A text whose words the code sets; it follows the language's font.
engine::Text& Label(Object& parent, const std::string& name, Vec2 at, Vec2 size, int fontSize,
                    engine::TextAnchor alignment, bool title, const std::string& text = {}) {
    // The words set here are plain text and do not change with the language; only the font does.
    // Caption is the one to use for words that must be translated.
    engine::Text& label = TextElement(parent, name, at, size, fontSize, alignment);
    label.SetText(text);
    label.object().AddComponent<FontChanger>().isTitle = title;
    return label;
}

// A caption of the scene's own, in the player's language.
engine::Text& Caption(Object& parent, const std::string& name, Vec2 at, Vec2 size, int fontSize,
                      engine::TextAnchor alignment, bool title, const Words& words) {
    return CaptionElement(parent, name, at, size, fontSize, words, alignment, kTextColour, title);
}

// The content of a panel slides up and grows when the panel opens, and back when it closes. Its
// colours are left alone: the game manager's clocks set some of them.
Object& PanelContent(Object& panel) {
    // The motion is put on a child and not on the panel itself, so the backdrop that StatePanel
    // fills on the root stays in place while the content slides and grows.
    Object& content = Stretched(panel, "Content");
    UIcontrol& control = content.AddComponent<UIcontrol>();
    control.duration = kPanelTransition;
    control.delta = {0.0f, 60.0f, 0.0f};
    control.changeScale = true;
    control.changeAlpha = false;
    control.playAuto = true;
    return content;
}

// The two levels of a state's panel: root carries the switch, the backdrop and the menu component
// and is what the game manager keeps, and content is the parent for the controls. The pointers do
// not own the objects.
struct Panel {
    Object* root = nullptr;
    Object* content = nullptr;
};

// A state's panel over the whole canvas: its switch, a translucent backdrop and a title under the
// top bar. Hidden until the game manager shows it.
Panel StatePanel(Object& canvas, const std::string& name, const Words& title, Color back = kPanelBack) {
    Object& root = Stretched(canvas, name);
    root.AddComponent<PanelControl>().OffDelay = kPanelOffDelay;
    // The town dimmed by the backdrop is what the margins of a tall window continue.
    Fill(root, back, false).SetBackdrop(true);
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

// Without installed services this gives the empty text, and SettingBool gives false, so the scene
// can still be built: the tables then do not update themselves and the advertising identifier
// stays empty.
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
    // Each tuple carries the address of a manager field, so one loop body can load a table and
    // store it in the right place. The delivered file is loaded whether or not import is on; the
    // flag is set only afterwards.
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
    // Tables are appended in index order, so position i in Area holds the content of
    // AreaStages(i), with the object named "Stage_Area" and the same number. The event areas and
    // dungeons below keep the same rule; skipping an entry would shift all those after it.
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
    // No record means that the game has not come through the start scene. There is nothing to link
    // then, and the guard object made in BuildMainScene deals with the case.
    if (record == nullptr) return;
    // The source below is kept by the record, which can outlive this scene. It therefore holds
    // references that can be tested for a table that is gone, and no reference to the manager
    // itself.
    const engine::Ref<CharacterData> heroes = gm.HeroCharaData;
    const engine::Ref<CharacterData> members = gm.NPCCharaData;
    const engine::Ref<CharacterData> monsters = gm.BossCharaData;
    // Copied before TableSource is replaced; read inside the new source, it would be that source
    // calling itself without end.
    std::function<ProgressTables()> previous = record->TableSource;
    record->TableSource = [heroes, members, monsters, previous] {
        // The older source is asked only when all three tables are gone and there is one to ask,
        // as calling an empty function would throw. While one table is left, this scene still
        // answers, with null for those that are missing.
        if (!heroes && !members && !monsters && previous) return previous();
        return ProgressTables::FromGameTables(heroes.get(), members.get(), monsters.get());
    };
    // Only before the record loads: its lists are sized by this scene's content.
    const bool sized = record->RecentStage.size() == static_cast<std::size_t>(ContentFile::kAreaCount) &&
                       record->EventOpen.size() == static_cast<std::size_t>(ContentFile::kSceneCount) &&
                       record->GuildBox.size() == static_cast<std::size_t>(kRosterSlots);
    // One wrong length is enough to set all three: a GuildBox of 8 instead of the 9 roster slots
    // does so even if the other two lists fit. When all of them fit, the lists are left untouched,
    // which keeps what a loaded record holds.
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
    picture.AddComponent<engine::SpriteRenderer>().SetPicture(engine::GetPicture(kTownPicture));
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
    BuildTownLife(town, gm);
    gm.set_Guild = &town;

    Object& battle = rt.CreateObject("set_Battle");
    AddBattleContent(battle, gm);
    battle.SetActive(false);
    gm.set_Battle = &battle;
}

// ---- The interface.

void BuildLogo(Object& canvas, GameManager& gm) {
    // Built without StatePanel because it differs in nearly everything: it starts active, its
    // black fill is opaque and takes presses, and it has no title and no sliding content.
    Object& panel = Stretched(canvas, "Panel_Logo");
    panel.AddComponent<PanelControl>();
    Fill(panel, Color::Black());
    LogoPanel& logo = panel.AddComponent<LogoPanel>();
    // The three logos lie at the same place with the same size, so no two of them may show
    // together. Each starts inactive and is handed to LogoPanel, which has one field for each
    // language.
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

// The pattern for a state is to make the panel, put its menu component on the root, store both in
// the manager and then have the screen builder fill the content and the menu. BuildWorld must have
// run before, and the canvas must exist.
void BuildStatePanels(Object& canvas, GameManager& gm) {
    Panel shop = StatePanel(canvas, "Panel_Shop", kShopWords);
    gm.myShopMenu = &shop.root->AddComponent<ShopMenu>();
    gm.Panel_Shop = shop.root;
    BuildShopScreen(*shop.content, *gm.myShopMenu);

    Panel smite = StatePanel(canvas, "Panel_Smite", kSmiteWords);
    SmiteMenu& smiteMenu = smite.root->AddComponent<SmiteMenu>();
    BuildSmiteScreen(*smite.content, smiteMenu, engine::Ref<GameManager>(gm));
    gm.SmiteUpgradeMenu = &smiteMenu;

    // The panel and menu parameters are references to the manager's own fields, so assigning to
    // them inside the lambda is what links each list into the manager.
    const auto list = [&](const char* name, const Words& title, engine::Ref<engine::Object>& panel,
                          engine::Ref<HeroMenu>& menu, bool hero, bool mob) {
        Panel p = StatePanel(canvas, name, title);
        panel = p.root;
        menu = &p.root->AddComponent<HeroMenu>();
        // Both flags are set before BuildCharacterList gets the menu, so that it can rely on them.
        // Guild members are the case where both are false.
        menu->isHeroMenu = hero;
        menu->isMobMenu = mob;
        BuildCharacterList(*p.content, *menu, engine::Ref<GameManager>(gm));
    };
    list("Panel_Hero", kHeroWords, gm.Panel_Hero, gm.myHeroMenu, true, false);
    list("Panel_NPC", kMemberWords, gm.Panel_NPC, gm.myNPCMenu, false, false);
    list("Panel_Mob", kMonsterWords, gm.Panel_Mob, gm.myMobMenu, false, true);

    Panel mission = StatePanel(canvas, "Panel_Mission", kMissionWords);
    gm.Panel_Mission = mission.root;
    gm.myMissionMenu = &mission.root->AddComponent<MissionMenu>();
    BuildMissionScreen(*mission.content, *gm.myMissionMenu, ContentFile::kAreaCount);
    Panel special = StatePanel(canvas, "Panel_SpecialMission", kSpecialMissionWords);
    gm.Panel_SpecialMission = special.root;
    gm.mySpecialMissionMenu = &special.root->AddComponent<MissionMenu>();
    // Set before the screen is built, as this menu has the same type and the same builder as the
    // ordinary missions; the flag and the number of rows are what sets it apart.
    gm.mySpecialMissionMenu->isEventMenu = true;
    BuildMissionScreen(*special.content, *gm.mySpecialMissionMenu, kSpecialMissionRows);
    Panel dungeon = StatePanel(canvas, "Panel_Dungeon", kDungeonWords);
    gm.Panel_Dungeon = dungeon.root;
    gm.myDungeonMenu = &dungeon.root->AddComponent<DungeonMenu>();
    BuildDungeonScreen(*dungeon.content, *gm.myDungeonMenu);

    // A clear backdrop instead of kPanelBack leaves the battle set in the world visible without
    // dimming it.
    Panel battle = StatePanel(canvas, "Panel_Battle", kBattleWords, Color::Clear());
    gm.Panel_Battle = battle.root;
    // The enemy bars stand where a state's title would: the battle shows none.
    if (Object* title = battle.content->Find("TitleArea")) title->SetActive(false);
    // Made with no words, so nothing is seen until a text is set.
    gm.SmiteDamageText = &Label(*battle.content, "SmiteDamageText", {155.0f, -742.0f}, {760.0f, 80.0f}, 44,
                                engine::TextAnchor::MiddleCenter, false);
    AddBattleScreen(*gm.set_Battle, *battle.content, gm);
    // Adds to three panels in one call, so it has to come after the mission, special mission and
    // dungeon panels have all been made.
    AddBattleButtons(*mission.content, *special.content, *dungeon.content, gm);

    Panel select = StatePanel(canvas, "Panel_EventSelect", kStoriesWords);
    gm.Panel_EventSelect = select.root;
    Panel achievements = StatePanel(canvas, "Panel_Achievement", kAchievementWords);
    gm.Panel_Achievement = achievements.root;
    gm.myAchieveMenu = &achievements.root->AddComponent<AchievementMenu>();
    BuildAchievementScreen(*achievements.content, *gm.myAchieveMenu);
    // These two panels get only a backdrop and a title here, with no menu component. They are
    // stored before BuildGuildScenes is called with the manager.
    gm.Panel_Training = StatePanel(canvas, "Panel_Training", kTrainingWords).root;
    gm.Panel_Gift = StatePanel(canvas, "Panel_Gift", kGiftWords).root;
    Panel option = StatePanel(canvas, "Panel_Option", kOptionWords);
    gm.Panel_Option = option.root;
    gm.myOptionMenu = &option.root->AddComponent<OptionMenu>();
    BuildOptionScreen(*option.content, *gm.myOptionMenu);
    Panel gacha = StatePanel(canvas, "Panel_Gacha", kNewClassWords);
    gm.Panel_Gacha = gacha.root;
    gm.myNewCharaMenu = &gacha.root->AddComponent<NewCharaMenu>();
    BuildNewClassScreen(*gacha.content, *gm.myNewCharaMenu);

    // The guild scenes over their panels, shown by the game manager in their states.
    BuildGuildScenes(canvas.runtime(), canvas, gm);
}

void BuildCovers(Object& canvas, GameManager& gm) {
    BuildStaffRoll(canvas, gm);

    // Stored first, because BuildTownPopups on the next line gets the service through this field.
    gm.myMessage = &AddMessageService(canvas);
    BuildTownPopups(*gm.myMessage, gm);

    Object& white = Stretched(canvas, "WhiteScreen");
    gm.WhiteScreen = &Fill(white, Color::White());
    // Starts inactive, since an active white fill would hide the canvas and take its presses. The
    // black cover below takes presses too, but stays active from the start.
    white.SetActive(false);
    // Black at the start: the game manager clears it over the first second.
    Object& black = Stretched(canvas, "BlackScreen");
    // The message service has a child that is also named "BlackScreen". The two are told apart by
    // the stored pointers, so a search by name could find the wrong one.
    gm.myBlackScreen = &Fill(black, Color::Black());
}

}  // namespace

std::vector<std::string> ReadSoundClips(std::string_view relativePath) {
    const std::optional<std::string> text = ContentFile::ReadText(relativePath);
    if (!text) return {};
    // With exceptions turned off, broken JSON gives a discarded value. That is not an array, so it
    // falls through to the error below with an empty list.
    const nlohmann::json list = nlohmann::json::parse(*text, nullptr, false);
    std::vector<std::string> clips;
    if (list.is_array()) {
        for (const nlohmann::json& entry : list) {
            // One entry that is not a text discards the whole list, because a clip is known by its
            // position. If the 5 in ["a", 5, "c"] were skipped, "c" would move from number 2 to
            // number 1 and the wrong sound would play.
            if (!entry.is_string()) {
                clips.clear();
                break;
            }
            clips.push_back(entry.get<std::string>());
        }
    }
    // An empty array is reported in the same way as a malformed one. A list made only of empty
    // names is not empty and passes.
    if (clips.empty())
        engine::Log::Error("Sound clip list " + std::string(relativePath) + " is not a list of file names");
    return clips;
}

void BuildMainScene(engine::Runtime& rt) {
    // Lives until the function returns, so everything below is created inside this scope.
    engine::Runtime::BuildScope scope(rt);

    // Without a progress record this scene only hands over to the start scene.
    rt.CreateObject("ReloadFirstScene").AddComponent<ReloadFirstScene>();

    Object& managerObject = rt.CreateObject("GameManager");
    GameManager& gm = managerObject.AddComponent<GameManager>();
    // A handle to the manager for the guild builders, which take it beside the plain reference.
    const engine::Ref<GameManager> self(gm);
    gm.androidGameId = SettingText("ads.game_id");
    gm.enableTestMode = SettingBool("ads.test_mode");
    gm.AudioClips = ReadSoundClips(kSoundClipList);
    BGMmanager& music = rt.CreateObject("BGMmanager", &managerObject).AddComponent<BGMmanager>();
    music.LoadContent(BGMmanager::kContentList);
    gm.myBGM = &music;

    BuildTables(rt, gm);
    // Needs the three character tables in the manager's fields: it copies those references at
    // once, and before BuildTables they would still be unset.
    LinkProgressRecord(gm);
    BuildWorld(rt, gm);

    Object& canvas = rt.CreateObject("UICanvas");
    canvas.AddComponent<engine::Canvas>();
    gm.myUICanvas = &canvas;
    // From here on the calls also fix the order of the canvas's children, from the logo to the
    // covers, so moving a call changes more than the time at which something is built.
    BuildLogo(canvas, gm);
    BuildGuildHall(canvas, gm, self);
    BuildStatePanels(canvas, gm);
    BuildGuildMasterScreen(canvas, gm, self);
    BuildGuildTopBar(canvas, gm, self);
    BuildStory(rt, canvas, gm);
    BuildCovers(canvas, gm);
    // Comes last, when the panels, the message service and the covers are all linked into the
    // manager.
    BindGuildOperations(canvas, gm);
}

}  // namespace game
