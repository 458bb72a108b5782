/*
 * Runs the manager's timed screen effects, plays its sounds, fills its status texts and handles
 * exit and links. Fades, the flash and slow motion are coroutines that change one value per frame
 * and take up again after each wait, so image references are tested anew every time. Text and
 * sound methods read the shared player record when called and return early without it. Changing
 * fonts leads through the static texts into the status texts, so one call refreshes them all.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "engine/Time.h"
#include "flow/GameManager.h"
#include "flow/ScreenSwitch.h"
#include "progress/PlayerData.h"
#include "services/Services.h"
#include "widgets/PhaseClock.h"

namespace game {
namespace {

using screen_switch::Show;

// Reads the colour back first, so the image keeps its red, green and blue and only the alpha
// changes.
void SetAlpha(engine::Image& image, float alpha) {
    engine::Color c = image.color();
    c.a = alpha;
    image.SetColor(c);
}

using screen_switch::SetText;

// The share of the experience bar: a threshold of 0 or less (a corrupt record) shows a full bar
// once it is reached instead of dividing by it.
float ExpShare(int nowExp, int nextExp) {
    if (nextExp <= 0) return nowExp >= nextExp ? 1.0f : 0.0f;
    // The cast comes before the division because integer division would drop the fraction: 30 of
    // 120 gives 0.25, not 0. The clamp keeps 150 of 100 at a full bar and a negative count at an
    // empty one.
    return std::clamp(static_cast<float>(nowExp) / static_cast<float>(nextExp), 0.0f, 1.0f);
}

}  // namespace

// ---- Fades and the flash.

void GameManager::FadeIn(float duration) {
    StartRoutine(DoFadeIn(duration));
}

void GameManager::FadeOut(float duration) {
    StartRoutine(DoFadeOut(duration));
}

// Darkens the screen by raising the alpha of a black cover from 0 towards 1. A duration of 0 skips
// the loop, so the division by it never runs.
engine::Routine GameManager::DoFadeIn(float duration) {
    const engine::Ref<engine::Image> cover = myBlackScreen;
    if (!cover) co_return;
    // Made transparent before it is shown, so that a colour left from an earlier fade is not seen
    // on the first frame.
    cover->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    Show(&cover->object(), true);
    PhaseClock clock;
    // The cover ends just short of opaque and stays shown.
    for (float t = 0.0f; t < duration; t = clock.Elapsed()) {
        SetAlpha(*cover, t / duration);
        co_await engine::NextFrame();
        // The image can be destroyed during the wait, so the reference is tested before the next
        // pass uses it.
        if (!cover) co_return;
    }
}

engine::Routine GameManager::DoFadeOut(float duration) {
    const engine::Ref<engine::Image> cover = myBlackScreen;
    if (!cover) co_return;
    Show(&cover->object(), true);
    // Fading starts from the cover's present alpha, not from 1, so a half-dark screen does not
    // jump to black first. From 0.8 over 0.5 seconds, the alpha at 0.25 seconds is 0.4.
    const float startAlpha = cover->color().a;
    PhaseClock clock;
    for (float t = 0.0f; t < duration; t = clock.Elapsed()) {
        cover->SetColor({0.0f, 0.0f, 0.0f, (duration - t) * startAlpha / duration});
        co_await engine::NextFrame();
        if (!cover) co_return;
    }
    // The loop ends before the alpha is written as 0; hiding the object removes what is left of
    // the cover.
    Show(&cover->object(), false);
}

engine::Routine GameManager::FlashScreen(float duration) {
    // Runs on the caller's component, which may outlive this one: only the Ref is read after a wait.
    const engine::Ref<engine::Image> white = WhiteScreen;
    if (!white) co_return;
    SetAlpha(*white, 1.0f);
    Show(&white->object(), true);
    PhaseClock clock;
    for (float t = 0.0f; t < duration; t = clock.Elapsed()) {
        // Falls in a straight line from 1: a flash of 0.4 seconds has alpha 0.75 after 0.1
        // seconds.
        SetAlpha(*white, (duration - t) / duration);
        co_await engine::NextFrame();
        if (!white) co_return;
    }
    Show(&white->object(), false);
}

// Sets the time scale to Amount at once, holds it for sec minus one second, then climbs back to 1
// over a last second of steps. With sec at 1 or less there is no hold, but the climb still runs in
// full.
engine::Routine GameManager::StartSlow(float Amount, float sec) {
    engine::Time::SetTimeScale(Amount);
    // The counters add the fixed step once a frame, whatever the time scale; kept in whole ticks
    // so that the frame count is exact.
    const std::int64_t step = engine::TimeState::ToTicks(engine::TimeState::kFixedDeltaTime);
    if (sec > 1.0f) {
        const std::int64_t hold = engine::TimeState::ToTicks(sec - 1.0);
        for (std::int64_t c = 0; c < hold; c += step)
            co_await engine::NextFrame();
    }
    const std::int64_t whole = engine::TimeState::ToTicks(1.0);
    for (std::int64_t u = 0; u < whole; u += step) {
        const float share = static_cast<float>(u) / static_cast<float>(whole);
        // Moves from Amount to normal speed in proportion to the steps done: with Amount 0.2,
        // halfway gives 0.2 + 0.5 * 0.8 = 0.6.
        engine::Time::SetTimeScale(Amount + share * (1.0f - Amount));
        co_await engine::NextFrame();
    }
    // The share stays below 1 inside the loop, so the exact normal speed has to be set here.
    engine::Time::SetTimeScale(1.0f);
}

// ---- Sounds.

void GameManager::PlaySound(int num) {
    // The sign is tested before the cast, because a negative number turned into size_t would
    // become a huge index.
    if (num < 0 || static_cast<std::size_t>(num) >= AudioClips.size()) return;
    const PlayerData* player = PlayerData::one.get();
    if (player == nullptr) return;
    engine::Audio& audio = myAudio();
    // The clip list is handed over only when it differs from the one the audio already has, so num
    // indexes AudioClips in either case.
    if (audio.clipFiles() != AudioClips) audio.SetClipFiles(AudioClips);
    audio.PlayClip(num, player->SoundVolume);
}

// ---- Status texts and fonts.

void GameManager::UpdatePlayerIssue() {
    const PlayerData* player = PlayerData::one.get();
    if (player == nullptr) return;
    const std::string damage = std::to_string(player->SmiteDamage);
    // Needs only the player record, so it is written before the test for the guild menu and is
    // updated even without that menu.
    SetText(SmiteDamageText, Str(30) + " " + Str(175) + " " + damage);
    const GuildMenu* hall = myGuildMenu.get();
    if (hall == nullptr) return;
    const std::string points = std::to_string(player->nowSmite) + " / " + std::to_string(player->maxSmite);
    SetText(hall->Gold, "x " + std::to_string(player->Gold));
    SetText(hall->Smite, "x " + points);
    SetText(hall->SmiteStock, "[ " + points + " ]");
    // The stored level counts from 0 and is shown from 1.
    SetText(hall->SmiteLevel, Str(140) + " " + std::to_string(player->SmiteLevel + 1));
    SetText(hall->SmiteDamage, Str(141) + " " + damage);
    if (engine::Image* bar = hall->FocusExpBar.get())
        bar->transform().SetLocalScale({ExpShare(player->nowExp, player->nextExp), 1.0f, 1.0f});
    SetText(hall->FocusExpText,
            Str(142) + " : " + std::to_string(player->nowExp) + " / " + std::to_string(player->nextExp));
}

void GameManager::UpdateStaticText() {
    GuildMenu* hall = myGuildMenu.get();
    if (const PlayerData* player = PlayerData::one.get(); player != nullptr && hall != nullptr)
        SetText(hall->guildTitle, Str(5, std::to_string(player->SumGuild)));
    UpdatePlayerIssue();
    if (hall != nullptr) {
        hall->UpdateGuildTexts();
        hall->SetFocusCharacter(0);
    }
}

// The texts are rewritten after both broadcasts, once the manager's object and the canvas have
// been told of the font change.
void GameManager::SetFonts() {
    object().BroadcastMessage("SetFont");
    if (engine::Object* canvas = myUICanvas.get()) canvas->BroadcastMessage("SetFont");
    UpdateStaticText();
}

// ---- Exit, links and views.

void GameManager::ButtonExit() {
    if (!myMessage) return;
    // The callback holds a reference instead of a bare this, so an answer given after the manager
    // is gone finds null and does nothing.
    const engine::Ref<GameManager> self(this);
    myMessage->SetMessage(Str(168), Str(169), -1, 1, [self] {
        if (GameManager* gm = self.get()) gm->ExitOK();
    });
}

void GameManager::ExitOK() {
    StartRoutine(CloseGame());
}

engine::Routine GameManager::CloseGame() {
    // Started as a routine of its own, so the half-second fade runs during the one-second wait and
    // the quit comes after both.
    StartRoutine(DoFadeIn(0.5f));
    co_await engine::WaitSeconds(1.0);
    if (services::Services::Installed()) services::Services::links().Quit();
}

void GameManager::RatePage() {
    if (!services::Services::Installed()) return;
    const std::string page = services::Services::settings().GetText(kStorePageSetting);
    // An empty setting is logged under its key and no page is opened.
    if (page.empty()) {
        engine::Log::Warning("No store page set (" + std::string(kStorePageSetting) + ")");
        return;
    }
    services::Services::links().OpenUrl(page);
}

void GameManager::ShowAchievementUI() {
    if (PlayerData* player = PlayerData::one.get()) player->ShowAchievement();
}

void GameManager::ShowLeaderboardUI() {
    if (PlayerData* player = PlayerData::one.get()) player->ShowLeaderboard();
}

void GameManager::PlayStaffRoll() {
    Show(StaffRoll, true);
}

}  // namespace game
