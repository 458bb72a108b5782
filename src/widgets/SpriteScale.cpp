/*
 * Runs each cycle of Play in four phases: pop from StartSize, correct to FinalSize, hold for
 * delay, fade out. The phases add up frame times and fetch the renderer again after each wait,
 * because it may vanish in between. When the cycles are done, the flags decide whether the object
 * is destroyed or the renderer switched off.
 */
#include "widgets/SpriteScale.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/Time.h"

namespace game {

void SpriteScale::Start() {
    // Cosmetic: a generator of its own, so the game's sequence stays untouched.
    if (randomRotate)
        transform().SetLocalRotation(std::uniform_real_distribution<float>(0.0f, 360.0f)(random_));
}

void SpriteScale::OnEnable() {
    if (autoStart) StartRoutine(Play());
}

engine::Routine SpriteScale::Play() {
    if (engine::SpriteRenderer* r = myRenderer.get()) r->SetEnabled(true);
    const engine::Vec3 diff = FinalSize - StartSize;
    for (int cycle = 0; repeat >= 99 || cycle < repeat; ++cycle) {
        engine::SpriteRenderer* r = myRenderer.get();
        if (r == nullptr) co_return;
        engine::Transform& body = r->transform();
        body.SetLocalScale(StartSize);
        // Each cycle starts transparent; without Smooth the first pass of the pop sets full alpha
        // at once.
        r->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
        for (float t = 0.0f; t < preDuration; t += engine::Time::deltaTime()) {
            if (engine::SpriteRenderer* s = myRenderer.get()) {
                s->SetColor({1.0f, 1.0f, 1.0f, Smooth ? std::min(6.0f * t, 1.0f) : 1.0f});
                // The factor passes 1 at 0.25 s, so the default preDuration of 0.275 s carries the
                // size up to 10 percent beyond FinalSize. The alpha above is full after a sixth of
                // a second.
                s->transform().SetLocalScale(StartSize + diff * (4.0f * t));
            }
            co_await engine::NextFrame();
        }
        if (myRenderer.get() == nullptr) co_return;
        // The correction starts from the size really reached, which depends on the frame times, so
        // the sprite does not jump.
        const engine::Vec3 reached = myRenderer->transform().localScale();
        for (float t = 0.0f; t < 0.1f; t += engine::Time::deltaTime()) {
            if (engine::SpriteRenderer* s = myRenderer.get())
                s->transform().SetLocalScale(reached + (FinalSize - reached) * (10.0f * t));
            co_await engine::NextFrame();
        }
        co_await engine::WaitSeconds(delay);
        // A postDuration of 0 skips the loop and with it the division.
        for (float t = 0.0f; t < postDuration; t += engine::Time::deltaTime()) {
            if (engine::SpriteRenderer* s = myRenderer.get())
                s->SetColor({1.0f, 1.0f, 1.0f, 1.0f - t / postDuration});
            co_await engine::NextFrame();
        }
    }
    if (autoDestroy) object().runtime().Destroy(&object());
    if (autoHide) {
        if (engine::SpriteRenderer* r = myRenderer.get()) r->SetEnabled(false);
    }
}

}  // namespace game
