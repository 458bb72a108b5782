/*
 * Turns the end times of the player's shop buffs into icons, countdown texts and blinking, afresh
 * on each Update. Each end time is compared with the clock and the entry goes to Show or Hide,
 * which reach the three widget lists through the bounds-checked At. The class stores no timer of
 * its own, so a buff that is extended or runs out is picked up by the next Update.
 */
#include "battle/BuffUI.h"

#include <string>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/WallClock.h"
#include "flow/GameManager.h"
#include "progress/PlayerData.h"

namespace game {
namespace {

constexpr double kLastMinute = 60.0;

// A list shorter than the buff count yields null here, so a missing widget is skipped.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, std::size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

}  // namespace

std::string BuffUI::MinutesText(engine::TimeSpan left) {
    return std::to_string(left.Minutes());
}

float BuffUI::BlinkSpeed(double secondsLeft) {
    // With 20 seconds left this gives (60 - 20) * 0.125 + 2 = 7.
    return static_cast<float>((kLastMinute - secondsLeft) * 0.125 + 2.0);
}

void BuffUI::Update() {
    if (!GameManager::one) return;
    const PlayerData* player = PlayerData::one.get();
    if (player == nullptr) return;
    const std::size_t count = player->BuffTime.size();
    if (BuffIcons.size() < count || Blinker.size() < count || Countdown.size() < count)
        engine::Log::Once(engine::LogLevel::Warning, "BuffUI.entries",
                          "BuffUI: fewer icons, blinkers or countdowns than shop buffs");
    // One reading serves the whole pass, so the span that Show computes is positive for each entry
    // sent there.
    const engine::DateTime now = engine::Clock::Now();
    for (std::size_t i = 0; i < count; ++i) {
        if (player->BuffTime[i] > now)
            Show(i, player->BuffTime[i], now);
        else
            Hide(i);
    }
}

void BuffUI::Show(std::size_t i, engine::DateTime until, engine::DateTime now) {
    engine::Image* icon = At(BuffIcons, i);
    ColorBlinker* blinker = At(Blinker, i);
    if (icon != nullptr && !icon->object().activeSelf()) icon->object().SetActive(true);
    const engine::TimeSpan left = until - now;
    if (engine::Text* countdown = At(Countdown, i)) countdown->SetText(MinutesText(left));
    if (blinker == nullptr) return;
    if (left.TotalSeconds() < kLastMinute) {
        blinker->SetEnabled(true);
        blinker->Speed = BlinkSpeed(left.TotalSeconds());
    } else {
        blinker->SetEnabled(false);
        // Puts the resting colour back, so a blink cut short by a longer buff leaves no tint.
        if (icon != nullptr) icon->SetColor(blinker->Color1);
    }
}

void BuffUI::Hide(std::size_t i) {
    engine::Image* icon = At(BuffIcons, i);
    ColorBlinker* blinker = At(Blinker, i);
    if (icon != nullptr && icon->object().activeSelf()) icon->object().SetActive(false);
    if (blinker == nullptr) return;
    if (icon != nullptr) icon->SetColor(blinker->Color1);
    blinker->SetEnabled(false);
}

}  // namespace game
