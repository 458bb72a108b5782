#include <algorithm>
#include <cstdio>
#include <string>

#include "data/AchieveName.h"
#include "engine/DateTime.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "flow/GameManager.h"
#include "flow/ScreenSwitch.h"
#include "guild/GuildOps.h"
#include "progress/PlayerData.h"
#include "services/Services.h"

namespace game {
namespace {

using screen_switch::Show;
using screen_switch::ShowObjectOf;

// 5 minutes give 300 seconds, the full span of one refill in StepSmiteBars.
constexpr double kSmiteIntervalSeconds = GameManager::kSmiteRefillMinutes * 60.0;
constexpr engine::Color kRefreshDisabled{1.0f, 1.0f, 1.0f, 0.4f};

// A link that is not set is skipped, so a screen may lack the image.
void Enable(const engine::Ref<engine::Image>& image, bool on) {
    if (engine::Image* i = image.get()) i->SetEnabled(on);
}
void SetScale(const engine::Ref<engine::Image>& image, engine::Vec3 scale) {
    if (engine::Image* i = image.get()) i->transform().SetLocalScale(scale);
}

}  // namespace

void GameManager::Update() {
    PlayerData* record = PlayerData::one.get();
    if (!started_ || record == nullptr) return;
    PlayerData& player = *record;
    if (!initialized) initialize();

    const float frameTime = engine::Time::deltaTime();
    if (isDungeonAttack && isBattleStarted && !isBattleEnded) BattleTimer += frameTime;

    if (GameState != GS::Battle) {
        StepAdvertiseCheck(frameTime);
        if (GameState == GS::Guild && player.EngagedNPC >= 0) {
            const auto spouse = static_cast<std::size_t>(player.EngagedNPC);
            if (spouse < player.AllGuildFaction.size()) {
                if (player.AllGuildFaction[spouse] < 1) Kicked();
            } else {
                engine::Log::Once(
                    engine::LogLevel::Warning, "GameManager.spouse",
                    "Spouse row " + std::to_string(player.EngagedNPC) + " has no affection entry");
            }
        }
    }

    if (MustSave >= 1) {
        player.SavePlayer();
        player.SaveGuildBox(-1);
        MustSave = 0;
    }

    if (GameState != GS::Battle && ChangedHero >= 0) {
        ChangeHeroMessage(ChangedHero);
        ChangedHero = -1;
    }

    if (NewCharaNum >= 1 && GameState == GS::Guild) StepNewClassReveal();

    StepZoom();
    StepSmiteClock();
    // The hall's bars and roster countdown are out of sight during a battle: nothing to redraw
    // (and no wall clock to read) until it ends.
    if (GameState != GS::Battle) {
        StepSmiteBars();
        StepRosterCountdown();
    }

    if (engine::Input::GetKeyDown(engine::Key::Escape)) DoBackButtonUI();
}

bool GameManager::CheckAdvertise() {
    // The provider is asked for only once services are installed; until then the answer is simply
    // no.
    if (!services::Services::Installed()) return false;
    const services::RewardedVideos& videos = services::Services::videos();
    return videos.IsSupported() && videos.IsInitialized() && videos.IsReady();
}

// Starts at 0, so the first call checks at once, then about once per second of frame time. With
// 0.01 left and a frame of 0.016 the timer falls below 0, the check runs and the timer returns to
// 1. It stands still during battles, when Update does not call this.
void GameManager::StepAdvertiseCheck(float frameTime) {
    if (timeToCheckAdv > 0.0f) timeToCheckAdv -= frameTime;
    if (timeToCheckAdv > 0.0f) return;
    const bool ready = CheckAdvertise();
    if (const GuildMenu* hall = myGuildMenu.get()) {
        Enable(hall->RefreshADButtonBack, ready);
        Enable(hall->SmiteRefillADBack, ready);
    }
    if (const game::GuildMasterMenu* master = GuildMasterMenu.get()) Enable(master->RefreshADBack, ready);
    if (const SmiteMenu* smite = SmiteUpgradeMenu.get()) Enable(smite->SmiteRefillADBack, ready);
    timeToCheckAdv = 1.0f;
}

void GameManager::ChangeHeroMessage(int newHero) {
    GameManager* gm = one.get();
    if (gm == nullptr || !gm->myMessage || !gm->HeroCharaData) return;
    const auto row = gm->HeroCharaData->Row(newHero);
    // An unknown class shows nothing, and Update still clears the request, so it is not tried
    // again.
    if (!row) return;
    gm->myMessage->SetMessage(Str(65), Str(65) + " : " + row->Name(), row->Image, 0, nullptr);
}

void GameManager::StepNewClassReveal() {
    PlayerData& player = *PlayerData::one;
    const int drawn = NewCharaNum;
    // Leaving the Guild state also keeps Update from starting this reveal again on the next frame.
    GameState = GS::Gacha;
    UpdateUIPanel();

    // Shop buff 0 keeps the guild master's class: the drawn class is only opened.
    const bool classLocked = !player.BuffTime.empty() && !(player.BuffTime[0] < engine::Clock::Now());
    GuildMenu* hall = myGuildMenu.get();
    if (hall != nullptr && !classLocked) hall->SetHero(drawn);
    if (hall != nullptr) hall->SetFocusCharacter(0);
    player.CheckCharaCount();
    // The two tests are independent: 29 classes ask for the first achievement, 30 for both.
    if (player.SumHero >= 20) player.SetAchieveMent(achievement20KindsOfDestinies);
    if (player.SumHero >= 30) player.SetAchieveMent(achievement30KindsOfDestinies);
    if (hall != nullptr && hall->guildTitle)
        hall->guildTitle->SetText(Str(5, std::to_string(player.SumGuild)));
    player.Save(true, false, false, false);
    guild_ops::SendEvent("GetNewCharacter", {{"MaxLevel", player.MaxLevelOfAll},
                                             {"CharaSum", player.SumHero},
                                             {"LevelSum", player.SumLevel},
                                             {"GuildSum", player.SumGuild},
                                             {"Character", drawn},
                                             {"Area", guild_ops::Area(player)}});
}

// Each group of states has its own anchor, and a zoom is requested only when the current anchor
// differs, so this can run each frame without asking again for a view already reached.
void GameManager::StepZoom() {
    ZoomBackground* zoom = myZoomBack.get();
    if (zoom == nullptr || !zoom->isActiveAndEnabled()) return;
    const int at = zoom->isZoomed;
    switch (GameState) {
        case GS::Smite:
        case GS::HeroList:
        case GS::NPCList:
        case GS::MobList:
        case GS::Gacha:
            if (at != 2) zoom->ZoomIn(2);
            break;
        case GS::Shop:
        case GS::GuildMaster:
        case GS::Party:
            if (at != 0) zoom->ZoomIn(0);
            break;
        case GS::Mission:
        case GS::SpecialMission:
        case GS::Dungeon:
            // Anchor 3 is the battle start's view, kept while the screen fades into battle.
            if (at != 1 && at < 3) zoom->ZoomIn(1);
            break;
        default:
            if (at >= 0) zoom->ZoomOut(-1);
            break;
    }
}

void GameManager::StepSmiteClock() {
    PlayerData& player = *PlayerData::one;
    const engine::DateTime now = engine::Clock::Now();
    if (!(now > player.timeToRefillSmite)) return;
    // Time spent away is refilled in full, but at most this many points a frame.
    for (int i = 0; i < kMaxRefillsPerFrame && now > player.timeToRefillSmite; ++i) {
        // Each point moves the due time on by one interval, which keeps the remainder. If it was
        // due 12 minutes ago, three points are added and the next is due in 3 minutes. With more
        // than 11 due, the rest follow in later frames.
        player.GetSmite(1);
        player.timeToRefillSmite = player.timeToRefillSmite.AddMinutes(kSmiteRefillMinutes);
    }
    UpdatePlayerIssue();
    // At a full stock the wait restarts from now; otherwise leftover overdue time would keep this
    // loop busy frame after frame.
    if (player.nowSmite == player.maxSmite) player.timeToRefillSmite = now.AddMinutes(kSmiteRefillMinutes);
    player.SaveSmite();
}

void GameManager::StepSmiteBars() {
    const GuildMenu* hall = myGuildMenu.get();
    if (hall == nullptr) return;
    const PlayerData& player = *PlayerData::one;
    // A stock of 0 counts as full: there is nothing to divide by.
    if (player.nowSmite < player.maxSmite && player.maxSmite > 0) {
        const double s = (player.timeToRefillSmite - engine::Clock::Now()).TotalSeconds();
        const auto stock = static_cast<float>(player.maxSmite);
        const float running =
            static_cast<float>(player.nowSmite + (kSmiteIntervalSeconds - s) / kSmiteIntervalSeconds);
        // A clock set back leaves the refill time far ahead and the share deep below 0: the bars
        // stay within their frame.
        SetScale(hall->SmiteFill, {1.0f, std::clamp(running / stock, 0.0f, 1.0f), 1.0f});
        SetScale(hall->SmiteFill2,
                 {1.0f, std::clamp(static_cast<float>(player.nowSmite) / stock, 0.0f, 1.0f), 1.0f});
    } else {
        SetScale(hall->SmiteFill, engine::Vec3::One());
        SetScale(hall->SmiteFill2, engine::Vec3::One());
    }
}

// The button's enabled flag records which of the two looks is on show, so texts and colours are
// switched only when it disagrees with the clock.
void GameManager::StepRosterCountdown() {
    const GuildMenu* hall = myGuildMenu.get();
    if (hall == nullptr) return;
    const PlayerData& player = *PlayerData::one;
    const engine::DateTime now = engine::Clock::Now();
    engine::Button* button = hall->RefreshButton.get();
    engine::Image* buttonImage = button == nullptr ? nullptr : button->GetComponent<engine::Image>();
    if (now > player.timeToUpdateGuild) {
        if (button == nullptr || button->enabled()) return;
        ShowObjectOf(hall->RefreshText, true);
        ShowObjectOf(hall->RefreshBack, true);
        ShowObjectOf(hall->RefreshCountdown, false);
        if (hall->RefreshText) hall->RefreshText->SetText(Str(6));
        button->SetEnabled(true);
        if (buttonImage != nullptr) buttonImage->SetColor(engine::Color::White());
        return;
    }
    const engine::TimeSpan left = player.timeToUpdateGuild - now;
    // Written each frame and before the switch below, so the countdown already holds the right
    // time when it appears.
    if (hall->RefreshCountdown) {
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d", left.Minutes(), left.Seconds());
        hall->RefreshCountdown->SetText(text);
    }
    if (button == nullptr || !button->enabled()) return;
    ShowObjectOf(hall->RefreshText, false);
    ShowObjectOf(hall->RefreshBack, false);
    ShowObjectOf(hall->RefreshCountdown, true);
    button->SetEnabled(false);
    if (buttonImage != nullptr) buttonImage->SetColor(kRefreshDisabled);
}

void GameManager::DoBackButtonUI() {
    engine::Log::Debug("MenuDepth " + std::to_string(MenuDepth));
    // An open pop-up answers the key itself.
    if (MenuDepth != 0) return;
    // Going back assigns the new state here, and the shared calls after the switch show it. Guild,
    // Battle, Event, Training and Gift hand the key to their own operation instead of assigning a
    // state.
    switch (GameState) {
        case GS::Guild:
            ButtonExit();
            break;
        case GS::Mission:
        case GS::SpecialMission:
        case GS::Dungeon:
            GameState = GS::Party;
            break;
        case GS::Battle:
            Restart();
            if (myGuildMenu) myGuildMenu->UpdateGuild();
            break;
        case GS::Event:
            if (myEventScene) myEventScene->SkipButton();
            break;
        case GS::Training:
            TrainingResult();
            break;
        case GS::Gift:
            CancelGift();
            break;
        case GS::Credit:
            // The roll stops with it: hidden, it no longer scrolls over the replay list.
            screen_switch::Show(StaffRoll, false);
            GameState = GS::SceneSelect;
            break;
        case GS::Logo:
            break;
        case GS::Shop:
        case GS::Smite:
        case GS::GuildMaster:
        case GS::HeroList:
        case GS::NPCList:
        case GS::MobList:
        case GS::Party:
        case GS::SceneSelect:
        case GS::Achievement:
        case GS::Gacha:
        case GS::Option:
            GameState = GS::Guild;
            break;
    }
    UpdateUIPanel();
    UpdatePlayerIssue();
}

}  // namespace game
