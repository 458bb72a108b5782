#include "flow/GameManager.h"

#include <string>

#include "data/StringStore_Google.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "flow/ScreenSwitch.h"
#include "progress/PlayerData.h"
#include "services/Services.h"
#include "widgets/MessageManager.h"
#include "widgets/PanelControl.h"

namespace game {

// Start assigns this once it has found the progress record; without a record Start leaves it as it
// is.
engine::Ref<GameManager> GameManager::one;

namespace {

using screen_switch::Show;
using screen_switch::ShowObjectOf;

// ScreenRatio is the screen's height divided by this, so a height of 960 gives 0.5.
constexpr float kReferenceHeight = 1920.0f;

// In and out play the panel's transition; a panel without its switch is shown or hidden at once.
void Fade(engine::Object* panel, bool in) {
    // Null is accepted, so UpdateUIPanel can pass panel references without testing them.
    if (panel == nullptr) return;
    if (PanelControl* control = panel->GetComponent<PanelControl>()) {
        control->Fade(in);
        return;
    }
    // Keyed by the panel's name: UpdateUIPanel runs at each state change and would otherwise
    // repeat the warning for the same panel.
    engine::Log::Once(engine::LogLevel::Warning, "GameManager.panel." + panel->name(),
                      "Panel " + panel->name() + " has no PanelControl; switched at once");
    Show(panel, in);
}
void Fade(const engine::Ref<engine::Object>& panel, bool in) {
    Fade(panel.get(), in);
}

// The image number of a table row; 0, logged once by the table, for a missing row.
int ImageOf(const engine::Ref<CharacterData>& table, int row) {
    // A missing table also gives 0, so callers need no test of their own.
    const CharacterData* t = table.get();
    if (t == nullptr) return 0;
    const auto set = t->Row(row);
    return set ? set->Image : 0;
}

// The notice that this run's progress is not saved: its title and body.
constexpr int kUnsavedTitle = 413;
constexpr int kUnsavedText = 414;

// A save store that cannot use its file keeps the run's progress in memory only; the player hears
// of it in the first frame instead of losing the session unawares.
void WarnIfProgressIsNotSaved(MessageManager* messages) {
    // Without installed services there is no store to ask, so nothing is reported.
    if (!services::Services::Installed() || services::Services::saves().OnDisk()) return;
    engine::Log::Error("Progress of this session cannot be saved: the save file is kept in memory only");
    // The error is logged even when there is no message manager to show the notice.
    if (messages != nullptr) {
        messages->SetMessage(GameManager::Str(kUnsavedTitle), GameManager::Str(kUnsavedText), -1, 0, nullptr);
    }
}

// The notice that the save file could not be read: its title and body ([0] where the copy is).
constexpr int kUnreadableTitle = 450;
constexpr int kUnreadableText = 451;

// A save file that could not be read was moved aside and a fresh one started: the player is told
// once, with where the old file was kept, rather than seeing the opening play again unexplained.
void TellIfSaveWasUnreadable(MessageManager* messages) {
    if (!services::Services::Installed()) return;
    const std::string copy = services::Services::saves().TakeUnreadableCopy();
    if (copy.empty()) return;
    engine::Log::Warning("The save file could not be read; the player is told that it was kept at " + copy);
    if (messages != nullptr) {
        messages->SetMessage(GameManager::Str(kUnreadableTitle), GameManager::Str(kUnreadableText, copy), -1,
                             0, nullptr);
    }
}

}  // namespace

std::string GameManager::Str(int strNum) {
    const StringStore_Google* texts = StringStore_Google::one.get();
    if (texts == nullptr) {
        engine::Log::Once(engine::LogLevel::Warning, "GameManager.notexts",
                          "No text table: interface texts are left empty");
        return {};
    }
    return texts->SetStr(strNum);
}

std::string GameManager::Str(int strNum, const std::string& fill0) {
    const StringStore_Google* texts = StringStore_Google::one.get();
    // The plain overload looks for the table again, logs its absence once and returns an empty
    // string, so the fallback lives in one place.
    if (texts == nullptr) return Str(strNum);
    return texts->SetStr(strNum, fill0);
}

std::string GameManager::Str(int strNum, const std::string& fill0, const std::string& fill1) {
    const StringStore_Google* texts = StringStore_Google::one.get();
    if (texts == nullptr) return Str(strNum);
    return texts->SetStr(strNum, fill0, fill1);
}

engine::Audio& GameManager::myAudio() const {
    return engine::Audio::Get();
}

void GameManager::Start() {
    PlayerData* player = PlayerData::one.get();
    // The scene guard hands over to the start scene, which creates the record.
    if (player == nullptr) {
        // Leaving here keeps started_, the counters and the advertising setup untouched, so a
        // scene without a record stays unstarted.
        engine::Log::Warning("GameManager: no progress record; the main scene does not start");
        return;
    }
    Speed3x = false;
    if (SpeedButtonBack) SpeedButtonBack->SetEnabled(false);
    one = this;
    // Runs before RecentArea is copied into nowArea below.
    player->Initialize();
    FailCounter = 0;
    InitializeAdvertising();
    if (myBlackScreen) Show(&myBlackScreen->object(), true);
    MenuDepth = 0;
    nowArea = player->RecentArea;
    recoverGuildCount = 0;
    nowSpecialArea = 0;
    SpecialType = 0;
    bossCount = 1;
    // The screen is never smaller than a pixel, so the ratio is never 0 or NaN.
    ScreenRatio = static_cast<float>(engine::Screen::height()) / kReferenceHeight;
    MustSave = 0;
    ChangedHero = -1;
    GotSuccess = false;
    started_ = true;
    FadeOut(1.0f);
}

// Rewarded videos are optional: each failed check logs its reason or returns quietly, and Start
// goes on. The IsInitialized test keeps a repeated Start from initializing the service twice.
void GameManager::InitializeAdvertising() {
    if (!services::Services::Installed()) return;
    if (androidGameId.empty()) {
        engine::Log::Error("Advertising: no game id; rewarded videos stay off");
        return;
    }
    services::RewardedVideos& videos = services::Services::videos();
    if (!videos.IsSupported()) {
        engine::Log::Warning("Advertising: not supported on this platform");
        return;
    }
    if (videos.IsInitialized()) {
        engine::Log::Info("Advertising: already initialized");
        return;
    }
    engine::Log::Info("Advertising: initializing game id " + androidGameId + ", test mode " +
                      (enableTestMode ? "on" : "off"));
    videos.Initialize(androidGameId, enableTestMode);
}

void GameManager::initialize() {
    PlayerData* player = PlayerData::one.get();
    if (player == nullptr) return;
    bool openingSeen = true;
    if (player->EventOpen.empty())
        engine::Log::Warning("GameManager: the progress record has no story events; the opening is skipped");
    else
        openingSeen = player->EventOpen[0];
    if (openingSeen) {
        GameState = GS::Guild;
    } else {
        if (services::Services::Installed()) services::Services::preferences().SetInt("OpeningScene", 1);
        GameState = GS::Event;
        if (myEventScene) myEventScene->PlayEvent(0);
        player->SaveEventOpen(0);
    }
    UpdateUIPanel();
    WarnIfProgressIsNotSaved(myMessage.get());
    TellIfSaveWasUnreadable(myMessage.get());
    BattleTimer = 0.0f;
    initialized = true;
    recoverGuildCount = 0;
}

void GameManager::PlayEvent(int num) {
    // A running event is not interrupted: a request made during one is dropped, not queued.
    if (GameState == GS::Event) return;
    GameState = GS::Event;
    UpdateUIPanel();
    if (myEventScene) myEventScene->PlayEvent(num);
}

// Sets the panels for the current state, including those to be hidden, so callers need not know
// which state came before. In GS::Shop, for example, Panel_Shop fades in while Panel_Guild and
// Panel_Battle go away. A new state needs its own condition here. Calling this again in the same
// state repeats the music, demo and menu calls, not just the visibility.
void GameManager::UpdateUIPanel() {
    const GS s = GameState;
    Show(Panel_Logo, s == GS::Logo);
    Show(Panel_Top, s != GS::Logo);

    // In this method the three list states ask for track 1, Guild and Party for track 0; other
    // states leave the music alone.
    if (s == GS::HeroList && myBGM) myBGM->Play(1);
    Fade(Panel_Hero, s == GS::HeroList);
    Fade(Panel_Shop, s == GS::Shop);
    // This reference and the next hold a menu component, not a panel object, so they are tested
    // before object() is called.
    if (SmiteUpgradeMenu) Fade(&SmiteUpgradeMenu->object(), s == GS::Smite);
    if (GuildMasterMenu) Fade(&GuildMasterMenu->object(), s == GS::GuildMaster);
    if (s == GS::NPCList && myBGM) myBGM->Play(1);
    Fade(Panel_NPC, s == GS::NPCList);
    if (s == GS::MobList && myBGM) myBGM->Play(1);
    Fade(Panel_Mob, s == GS::MobList);

    if (s == GS::Gacha) {
        Show(Panel_Gacha, true);
        if (myNewCharaMenu) myNewCharaMenu->Play(NewCharaNum);
        // The number is used up by this pass: another pass in the Gacha state hands 0 to the menu
        // unless NewCharaNum is set again.
        NewCharaNum = 0;
    } else {
        Show(Panel_Gacha, false);
    }

    // Training and Gift each show a demo object of their own, so myNPCdemo gives way to them and
    // returns in other states.
    const bool guildScene = s == GS::Training || s == GS::Gift;
    ShowObjectOf(myNPCdemo, !guildScene);
    if (!guildScene) {
        ShowObjectOf(myTrainingdemo, false);
        ShowObjectOf(myGiftdemo, false);
    }

    if (s == GS::Training) {
        Fade(Panel_Training, true);
        if (myTrainingdemo) {
            const PlayerData* player = PlayerData::one.get();
            // A missing guild menu or record falls back to row 0. The demo receives its images
            // before it is shown and played.
            const int focus = myGuildMenu ? myGuildMenu->FocusSet : 0;
            myTrainingdemo->Set(ImageOf(HeroCharaData, player ? player->Class : 0),
                                ImageOf(NPCCharaData, focus), focus);
            ShowObjectOf(myTrainingdemo, true);
            myTrainingdemo->Play();
        }
    } else {
        Fade(Panel_Training, false);
    }

    if (s == GS::Gift) {
        Show(Panel_Gift, true);
        if (Giftdemo* gift = myGiftdemo.get()) {
            ShowObjectOf(myGiftdemo, true);
            gift->Play();
        }
    } else {
        Show(Panel_Gift, false);
    }

    // The guild set stays behind all the menu screens, and is off only for Logo, Battle and Event.
    Show(set_Guild, s != GS::Logo && s != GS::Battle && s != GS::Event);

    // Guild and Party share one panel. SetMenuPanel receives 0 for Guild, 1 for Party and 2 for
    // any other state.
    if (s == GS::Guild || s == GS::Party) {
        if (myBGM) myBGM->Play(0);
        Fade(Panel_Guild, true);
        if (myGuildMenu) myGuildMenu->SetMenuPanel(s == GS::Guild ? 0 : 1);
    } else {
        Fade(Panel_Guild, false);
        if (myGuildMenu) myGuildMenu->SetMenuPanel(2);
    }

    Fade(Panel_Mission, s == GS::Mission);
    Fade(Panel_SpecialMission, s == GS::SpecialMission);
    Fade(Panel_Dungeon, s == GS::Dungeon);
    Show(Panel_Event, s == GS::Event);

    // The option menu, like the scene menu below, is filled before its panel fades in.
    if (s == GS::Option) {
        if (myOptionMenu) myOptionMenu->Set();
        Fade(Panel_Option, true);
    } else {
        Fade(Panel_Option, false);
    }
    if (s == GS::SceneSelect) {
        if (mySceneMenu) mySceneMenu->SetItems();
        Fade(Panel_EventSelect, true);
    } else {
        Fade(Panel_EventSelect, false);
    }
    Fade(Panel_Achievement, s == GS::Achievement);

    Show(Panel_Battle, s == GS::Battle);
    Show(set_Battle, s == GS::Battle);
}

// ---- Navigation buttons.

void GameManager::OnHeroButton() {
    PlaySound(4);
    GameState = GS::HeroList;
    UpdateUIPanel();
    FillScreen(GS::HeroList);
}

void GameManager::OnNPCButton() {
    PlaySound(4);
    GameState = GS::NPCList;
    UpdateUIPanel();
    FillScreen(GS::NPCList);
}

void GameManager::OnMobButton() {
    PlaySound(4);
    GameState = GS::MobList;
    UpdateUIPanel();
    FillScreen(GS::MobList);
}

void GameManager::FillScreen(GS state) {
    switch (state) {
        case GS::HeroList:
            if (myHeroMenu) myHeroMenu->SetIcons();
            break;
        case GS::NPCList:
            if (myNPCMenu) myNPCMenu->SetIcons();
            break;
        case GS::MobList:
            if (myMobMenu) myMobMenu->SetIcons();
            break;
        case GS::Shop:
            if (myShopMenu) myShopMenu->SetPriceList();
            break;
        case GS::Smite:
            if (SmiteUpgradeMenu) SmiteUpgradeMenu->SetPriceList();
            break;
        case GS::GuildMaster:
            if (GuildMasterMenu) GuildMasterMenu->SetPriceList();
            break;
        case GS::Mission:
            if (nowArea < 0) {
                if (const PlayerData* player = PlayerData::one.get()) nowArea = player->RecentArea;
            }
            if (myMissionMenu) {
                myMissionMenu->ResetMissionItems();
                myMissionMenu->SetPartyIcons();
            }
            break;
        case GS::SpecialMission:
            nowArea = -1;
            if (mySpecialMissionMenu) {
                mySpecialMissionMenu->ResetSpecialMissionItems();
                mySpecialMissionMenu->SetPartyIcons();
            }
            break;
        case GS::Dungeon:
            if (myDungeonMenu) {
                myDungeonMenu->LoadLeaderBoard();
                myDungeonMenu->SetPartyIcons();
            }
            break;
        case GS::Achievement:
            if (myAchieveMenu) myAchieveMenu->GetAchievements(false);
            Show(AchievementAlarm, false);
            break;
        default:
            // The other states fill their screens in UpdateUIPanel, or have nothing to fill.
            break;
    }
}

void GameManager::OnGuildButton() {
    PlaySound(4);
    MenuDepth = 0;
    GameState = GS::Guild;
    UpdateUIPanel();
    if (myGuildMenu) Show(myGuildMenu->PartyBox, false);
    UpdatePlayerIssue();
}

// Unlike OnGuildButton, this leaves MenuDepth and the party box as they are.
void GameManager::OnGuildButtonNoSave() {
    PlaySound(4);
    GameState = GS::Guild;
    UpdateUIPanel();
    UpdatePlayerIssue();
}

namespace {

// The spending counters are raised in place; the next save that covers them writes them.
void CountPurchase(std::size_t counter) {
    PlayerData* player = PlayerData::one.get();
    // A record with too few counters is left alone instead of being indexed past its end. The
    // handlers below pass 0 for the shop, 1 for the guild master and 2 for the smite screen, once
    // per opening.
    if (player == nullptr || counter >= player->ShopPurchase.size()) return;
    ++player->ShopPurchase[counter];
}

}  // namespace

void GameManager::OnShopButton() {
    PlaySound(4);
    MenuDepth = 0;
    CountPurchase(0);
    FillScreen(GS::Shop);
    GameState = GS::Shop;
    UpdateUIPanel();
    UpdatePlayerIssue();
}

void GameManager::OnSmiteUpgadeButton() {
    PlaySound(4);
    MenuDepth = 0;
    CountPurchase(2);
    FillScreen(GS::Smite);
    GameState = GS::Smite;
    UpdateUIPanel();
    UpdatePlayerIssue();
}

void GameManager::OnGuildMasterButton() {
    PlaySound(4);
    MenuDepth = 0;
    CountPurchase(1);
    FillScreen(GS::GuildMaster);
    GameState = GS::GuildMaster;
    UpdateUIPanel();
    UpdatePlayerIssue();
}

void GameManager::OnPartyButton() {
    PlaySound(4);
    GameState = GS::Party;
    UpdateUIPanel();
}

void GameManager::OnMissionButton() {
    PlaySound(29);
    GameState = GS::Mission;
    FillScreen(GS::Mission);
    UpdateUIPanel();
}

void GameManager::OnSpecialMissionButton() {
    PlaySound(29);
    GameState = GS::SpecialMission;
    FillScreen(GS::SpecialMission);
    UpdateUIPanel();
}

void GameManager::OnDungeonMenuButton() {
    PlaySound(29);
    FillScreen(GS::Dungeon);
    GameState = GS::Dungeon;
    UpdateUIPanel();
}

void GameManager::OnEventButton() {
    PlaySound(4);
    // No menu call is needed here, since UpdateUIPanel fills the scene menu in this state;
    // OnOptionButton relies on it in the same way.
    GameState = GS::SceneSelect;
    UpdateUIPanel();
}

void GameManager::OnAchievementButton() {
    PlaySound(4);
    FillScreen(GS::Achievement);
    GameState = GS::Achievement;
    UpdateUIPanel();
}

void GameManager::OnOptionButton() {
    PlaySound(4);
    GameState = GS::Option;
    UpdateUIPanel();
}

}  // namespace game
