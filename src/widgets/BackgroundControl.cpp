/*
 * Shifts the background by the change in tilt between frames. Start records the rest position and
 * fits the scale to the screen; Update adds up the changes in scroll and places the layer relative
 * to that rest position.
 */
#include "widgets/BackgroundControl.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/TextUtil.h"
#include "progress/PlayerData.h"

namespace game {

void BackgroundControl::Start() {
    defaultPosition = transform().localPosition();
    nowTilt = {};
    scroll = {};
    // The screen's width relative to a 9:16 one: 1080x1920 gives 1, while 1536x2048 gives about
    // 1.33 and so a scale of about 1.17.
    const float b =
        (static_cast<float>(engine::Screen::width()) * 16.0f / static_cast<float>(engine::Screen::height())) /
        9.0f;
    float c = 1.0f;
    if (std::fabs(b - 1.0f) < 0.01f) {
        tiltHorizontal = true;
    } else {
        tiltHorizontal = false;
        c = (b + 1.0f) / 2.0f;
    }
    engine::Log::Debug("back Ratio = " + engine::text::ShortestFloat(c));
    transform().SetLocalScale(transform().localScale() * c);
}

void BackgroundControl::Update() {
    const PlayerData* player = PlayerData::one.get();
    if (player == nullptr || !player->tiltEnable) return;
    const engine::Vec3 raw = acceleration != nullptr ? acceleration() : engine::Input::acceleration();
    const engine::Vec2 a{raw.x * 0.6f, raw.y * 0.6f};
    engine::Vec2 change = a - nowTilt;
    // Keeps the full reading even when the change is cut below, so the part cut off is not made up
    // in later frames.
    nowTilt = a;
    change.x = std::clamp(change.x, -2.0f * Speed, 2.0f * Speed);
    change.y = std::clamp(change.y, -2.0f * Speed, 2.0f * Speed);
    scroll += change * Speed;
    scroll.x = std::clamp(scroll.x, -1.2f * Speed, 1.2f * Speed);
    scroll.y = std::clamp(scroll.y, -1.5f * Speed, 1.5f * Speed);
    if (!tiltHorizontal) scroll.x = 0.0f;
    transform().SetLocalPosition(defaultPosition + engine::Vec3{scroll.x, scroll.y, 0.0f});
}

}  // namespace game
