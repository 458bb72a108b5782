/*
 * Turns the time left until the guild update into minutes elapsed, finds the stretch of SkyTime
 * that holds them and sets the next sky's opacity from the progress through it. Start reads the
 * tint before FirstState, which overwrites the renderer's color with alpha 0.
 */
#include "widgets/ChangeSky.h"

#include "engine/DateTime.h"
#include "engine/WallClock.h"
#include "progress/PlayerData.h"

namespace game {

engine::PictureRef ChangeSky::SkyAt(std::size_t i) const {
    return i < Sky.size() ? Sky[i] : nullptr;
}

void ChangeSky::FirstState() {
    if (engine::SpriteRenderer* now = NowSky.get()) now->SetPicture(SkyAt(0));
    if (engine::SpriteRenderer* next = NextSky.get()) {
        next->SetPicture(SkyAt(1));
        next->SetColor({skyColor.r, skyColor.g, skyColor.b, 0.0f});
    }
    currentSky = 0;
    currentTime = 0.0f;
}

void ChangeSky::Start() {
    if (const engine::SpriteRenderer* next = NextSky.get()) skyColor = next->color();
    FirstState();
}

void ChangeSky::Update() {
    const PlayerData* player = PlayerData::one.get();
    if (player == nullptr || SkyTime.empty()) return;
    // With 11 minutes left this gives 4. An update 2 minutes overdue gives 17, which wraps to 2.
    float m = 15.0f - static_cast<float>((player->timeToUpdateGuild - engine::Clock::Now()).TotalMinutes());
    if (m > 15.0f) m -= 15.0f;
    currentTime = m;
    if (currentTime >= SkyTime.back()) {
        FirstState();
        return;
    }
    std::size_t k = 0;
    // Finds the first end time above currentTime; a time equal to an entry belongs to the
    // following stretch.
    while (k < SkyTime.size() && !(currentTime < SkyTime[k]))
        ++k;
    if (k >= SkyTime.size()) return;
    if (static_cast<int>(k) != currentSky) {
        if (engine::SpriteRenderer* now = NowSky.get()) now->SetPicture(SkyAt(k));
        if (engine::SpriteRenderer* next = NextSky.get())
            next->SetPicture(k + 1 < Sky.size() ? SkyAt(k + 1) : SkyAt(0));
        currentSky = static_cast<int>(k);
    }
    const float p = k == 0 ? 0.0f : SkyTime[k - 1];
    const float span = SkyTime[k] - p;
    // With ends at 5 and 10, minute 7 gives (7 - 5) / 5 = 0.4.
    const float alpha = span > 0.0f ? (currentTime - p) / span : 1.0f;
    if (engine::SpriteRenderer* next = NextSky.get())
        next->SetColor({skyColor.r, skyColor.g, skyColor.b, alpha});
}

}  // namespace game
