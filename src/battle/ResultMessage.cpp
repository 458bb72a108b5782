/*
 * Shows how a battle ended by means of routines. A Display call first lets SetLanguage choose the
 * banners of the player's language, then starts a routine. The success, failure and game-over
 * routines share PopIn, which plays a sound and grows the banner to full size. The dungeon end
 * fills its texts and fades a panel in instead; FinishDungeon fades it out and then restarts
 * through GameManager.
 */
#include "battle/ResultMessage.h"

#include <string>

#include "data/StringStore_Google.h"
#include "engine/Time.h"
#include "flow/GameManager.h"
#include "flow/ScreenSwitch.h"
#include "progress/PlayerData.h"
#include "widgets/PanelControl.h"

namespace game {
namespace {

constexpr int kDungeonEndMusic = 10;
constexpr float kPopInSeconds = 0.2f;

using screen_switch::Show;

using screen_switch::SetText;

}  // namespace

void ResultMessage::Start() {
    // A repeated Start must not reach Reset, which would stop a running banner and hide it.
    if (started_) return;
    started_ = true;
    Reset();
}

void ResultMessage::Reset() {
    SetLanguage();
    StopAllRoutines();
    // Every language variant is hidden, not just the current three, so a banner shown before a
    // language change goes too.
    for (const engine::Ref<engine::Object>* banner :
         {&Success_Kor, &Success_Jap, &Success_Eng, &Failed_Kor, &Failed_Jap, &Failed_Eng, &GameOver_Kor,
          &GameOver_Jap, &GameOver_Eng, &DungeonEnd})
        Show(*banner, false);
}

void ResultMessage::SetLanguage() {
    const PlayerData* player = PlayerData::one.get();
    // Without a player the three refs keep their earlier choice; where one is empty, PopIn only
    // plays its sound.
    if (player == nullptr) return;
    // Numbers other than 0 and 2 fall through to the English banners.
    if (player->Language == 2) {
        Success = Success_Jap;
        Failed = Failed_Jap;
        GameOver = GameOver_Jap;
    } else if (player->Language == 0) {
        Success = Success_Kor;
        Failed = Failed_Kor;
        GameOver = GameOver_Kor;
    } else {
        Success = Success_Eng;
        Failed = Failed_Eng;
        GameOver = GameOver_Eng;
    }
}

void ResultMessage::DisplaySuccess() {
    SetLanguage();
    // A call during a running pop-in is ignored, so the banner does not jump back to nothing.
    if (corSuccess.IsRunning()) return;
    corSuccess = StartRoutine(PlaySuccess());
}

void ResultMessage::DisplayFailed() {
    SetLanguage();
    StartRoutine(PlayFailed());
}

void ResultMessage::DisplayGameOver() {
    SetLanguage();
    StartRoutine(PlayGameOver());
}

void ResultMessage::DisplayDungeon() {
    SetLanguage();
    if (GameManager* gm = GameManager::one.get()) Show(gm->DungeonSet, false);
    StartRoutine(PlayDunegon());
}

void ResultMessage::FinishDungeon() {
    SetLanguage();
    StartRoutine(EndDunegon());
}

engine::Routine ResultMessage::PopIn(engine::Ref<engine::Object> banner, int clip) {
    if (GameManager* gm = GameManager::one.get()) gm->PlaySound(clip);
    if (!banner) co_return;
    // Scaled to nothing before it is activated, so that it does not show at full size for a frame.
    banner->transform().SetLocalScale({0.0f, 0.0f, 0.0f});
    banner->SetActive(true);
    co_await engine::NextFrame();
    for (float t = 0.0f; t < kPopInSeconds; t += engine::Time::deltaTime()) {
        // The banner may be destroyed while the routine waits, so it is tested again after each
        // frame.
        if (!banner) co_return;
        // 5 is 1 / kPopInSeconds: at t = 0.1 the scale is 0.5.
        banner->transform().SetLocalScale({5.0f * t, 5.0f * t, 5.0f * t});
        co_await engine::NextFrame();
    }
    // The loop ends before it draws t = 0.2, so the exact full size is set here.
    if (banner) banner->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

engine::Routine ResultMessage::PlaySuccess() {
    // The component may be gone when the wait ends; the ref lets the handle be cleared only if it
    // still exists.
    const engine::Ref<ResultMessage> self = this;
    co_await PopIn(Success, Sounds[0]);
    if (self) self->corSuccess = {};
}

engine::Routine ResultMessage::PlayFailed() {
    co_await PopIn(Failed, Sounds[1]);
}

engine::Routine ResultMessage::PlayGameOver() {
    co_await PopIn(GameOver, Sounds[2]);
}

engine::Routine ResultMessage::PlayDunegon() {
    GameManager* gm = GameManager::one.get();
    const PlayerData* player = PlayerData::one.get();
    if (gm != nullptr) {
        if (BGMmanager* music = gm->myBGM.get()) music->Play(kDungeonEndMusic);
    }
    if (player != nullptr) {
        SetText(DungeonLevel, GameManager::Str(368, std::to_string(player->DungeonLevel)));
        SetText(DungeonScore, GameManager::Str(364, std::to_string(player->NowScore)));
        // An equal score counts as a new best: with MaxScore 150, a score of 120 shows the 150,
        // while 150 or more shows text 366, which takes no number.
        SetText(DungeonMaxScore, player->NowScore < player->MaxScore
                                     ? GameManager::Str(367, std::to_string(player->MaxScore))
                                     : GameManager::Str(366));
    }
    if (engine::Object* panel = DungeonEnd.get()) {
        panel->SetActive(true);
        if (PanelControl* control = panel->GetComponent<PanelControl>()) control->Fade(true);
    }
    co_await engine::NextFrame();
}

engine::Routine ResultMessage::EndDunegon() {
    if (engine::Object* panel = DungeonEnd.get()) {
        if (PanelControl* control = panel->GetComponent<PanelControl>()) control->Fade(false);
    }
    co_await engine::WaitSeconds(1.0);
    // Fetched after the wait, since the manager may have gone during that second.
    if (GameManager* gm = GameManager::one.get()) gm->RestartOK();
}

}  // namespace game
