/*
 * Shows a text balloon by scaling its own object up, holding it and scaling it down again.
 */
#include "battle/WordBaloon.h"

#include "engine/Time.h"

namespace game {
namespace {

void SetScale(engine::Transform& t, float s) {
    t.SetLocalScale({s, s, s});
}

}  // namespace

void WordBaloon::Play() {
    if (engine::WorldText* mesh = myTextMesh.get()) mesh->SetText(Text);
    transform().SetLocalPosition({0.03f, 0.85f, 0.0f});
    // Starts at nothing, so the balloon does not flash at its old size when activated.
    SetScale(transform(), 0.0f);
    object().SetActive(true);
    StartRoutine(PopIn());
}

engine::Routine WordBaloon::PopIn() {
    for (float t = 0.0f; t < kGrowTime; t += engine::Time::deltaTime()) {
        // 10 is 1 / kGrowTime: at t = 0.05 the scale is 0.5.
        SetScale(transform(), 10.0f * t);
        co_await engine::NextFrame();
    }
    SetScale(transform(), 1.0f);
    co_await engine::WaitSeconds(kShownTime);
    for (float t2 = 0.0f; t2 < kShrinkTime; t2 += engine::Time::deltaTime()) {
        // Doubling the remaining half second starts the shrink at exactly 1.
        SetScale(transform(), (kShrinkTime - t2) * 2.0f);
        co_await engine::NextFrame();
    }
    // Hidden, not destroyed: the fighter keeps its balloon for the next skill.
    object().SetActive(false);
}

}  // namespace game
