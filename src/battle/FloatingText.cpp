/*
 * Moves and fades a floating text in two phases counted in fixed-length steps, one per frame. The
 * object first rises for half a second at twice its speed, then slows while the texts fade over
 * the lifetime, and is destroyed at the end. PhaseSteps turns seconds into a step count and
 * PhaseTime turns a step back into seconds.
 */
#include "battle/FloatingText.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"
#include "engine/Time.h"

namespace game::floating {
namespace {

constexpr double kRisePhase = 0.5;
// No read-out stays up longer than this, whatever lifetime it was given.
constexpr double kLongestPhase = 600.0;

}  // namespace

double PhaseTime(int k) {
    return static_cast<double>(k) * engine::TimeState::kFixedDeltaTime;
}

int PhaseSteps(double seconds) {
    // The steps k with PhaseTime(k) < seconds, counted whole so that rounding never adds a frame.
    if (!(seconds > 0.0)) return 0;
    const double capped = std::min(seconds, kLongestPhase);
    int k = static_cast<int>(capped / engine::TimeState::kFixedDeltaTime);
    // The division can land a step off either way, so these loops settle the count against
    // PhaseTime itself. With a step of 0.02, 0.5 seconds gives 25 steps, k 0 to 24.
    while (k > 0 && PhaseTime(k - 1) >= capped)
        --k;
    while (PhaseTime(k) < capped)
        ++k;
    return k;
}

float FadeAlpha(float t, float lifeTime) {
    if (!(lifeTime > 0.0f)) return 0.0f;
    // The added second starts the fade partly dimmed and ends it early: for a lifetime of 3, alpha
    // is about 0.67 at t 0 and reaches 0 at t 2.
    return std::clamp(1.0f - (t + 1.0f) / lifeTime, 0.0f, 1.0f);
}

engine::Color WithAlpha(engine::Color c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

void Drift(engine::Object& o, engine::Vec3 by) {
    o.transform().SetPosition(o.transform().position() + by);
}

engine::Routine DriftAndFade(engine::Ref<engine::Object> self, engine::Ref<engine::Text> text,
                             engine::Ref<engine::Text> second, engine::Vec3 speed, float lifeTime,
                             engine::Color colour) {
    const float step = engine::Time::fixedDeltaTime();
    const engine::Color secondColour = second ? second->color() : engine::Color::White();
    const int rise = PhaseSteps(kRisePhase);
    for (int k = 0; k < rise; ++k) {
        // The reference is looked up again each frame, since the object may be gone after a wait.
        if (engine::Object* o = self.get()) Drift(*o, speed * (step * 2.0f));
        co_await engine::NextFrame();
    }
    const int fade = PhaseSteps(lifeTime);
    for (int k = 0; k < fade; ++k) {
        const auto t = static_cast<float>(PhaseTime(k));
        // The factor falls from lifeTime towards 0, which slows the drift to a halt.
        if (engine::Object* o = self.get()) Drift(*o, speed * (step * (lifeTime - t)));
        const float alpha = FadeAlpha(t, lifeTime);
        if (engine::Text* main = text.get()) main->SetColor(WithAlpha(colour, alpha));
        if (engine::Text* mark = second.get()) mark->SetColor(WithAlpha(secondColour, alpha));
        co_await engine::NextFrame();
    }
    if (engine::Object* o = self.get()) engine::Destroy(o);
}

}  // namespace game::floating
