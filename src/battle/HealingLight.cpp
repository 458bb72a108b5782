/*
 * Runs one routine that reshapes and fades two sprites each frame until LifeTime has passed, then
 * destroys the object.
 */
#include "battle/HealingLight.h"

#include "engine/Runtime.h"
#include "engine/Time.h"

namespace game {
namespace {

void Light(const engine::Ref<engine::SpriteRenderer>& light, engine::Color colour, float alpha,
           engine::Vec3 scale) {
    engine::SpriteRenderer* sprite = light.get();
    // A missing sprite is skipped, so the other light still plays.
    if (sprite == nullptr) return;
    sprite->transform().SetLocalScale(scale);
    colour.a = alpha;
    sprite->SetColor(colour);
}

}  // namespace

void HealingLight::Start() {
    StartRoutine(Glow());
}

engine::Routine HealingLight::Glow() {
    // The template's colours; only their alpha changes.
    const engine::Color outer = OuterLight ? OuterLight->color() : engine::Color::White();
    const engine::Color inner = InnerLight ? InnerLight->color() : engine::Color::White();
    // A LifeTime of zero skips the loop, which keeps the divisions below off zero.
    for (float t = 0.0f; t < LifeTime; t += engine::Time::deltaTime()) {
        transform().SetRotation(0.0f);
        const float rate = t / LifeTime;
        const float rate2 = (LifeTime - t) / LifeTime;
        // Halfway through, the outer width is 2, the inner width 1 and both alphas are 0.5.
        Light(OuterLight, outer, rate2, {1.0f + 2.0f * rate, 15.0f, 1.0f});
        Light(InnerLight, inner, rate2, {0.5f + rate2, 30.0f + 5.0f * rate, 1.0f});
        co_await engine::NextFrame();
    }
    engine::Destroy(&object());
}

}  // namespace game
