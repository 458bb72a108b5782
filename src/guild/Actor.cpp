/*
 * Poses a figure made of a body sprite and its shadow. Motions mostly just set Pitch and isDead,
 * and Update applies both to the body each frame; the hop and the shake are routines that change
 * Pitch over time.
 */
#include "guild/Actor.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Time.h"

namespace game {
namespace {

constexpr float kHopSeconds = 1.0f;
constexpr float kHopHeight = 0.4f;

// Shows for at least one frame: the period ends on the first frame whose frame times reach it.
engine::Routine Hold(float seconds) {
    float t = 0.0f;
    // Waits before testing, so even 0 seconds last one frame. With frames of 0.016 seconds, a hold
    // of 0.02 lasts two.
    do {
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    } while (t < seconds);
}

}  // namespace

void Actor::Update() {
    engine::SpriteRenderer* body = myImage.get();
    engine::SpriteRenderer* shadow = myShadow.get();
    if (body == nullptr) return;
    if (isDead) {
        body->transform().SetLocalRotation(90.0f);
        body->transform().SetLocalScale({0.8f, 1.0f, 1.0f});
        if (shadow != nullptr && shadow->enabled()) shadow->SetEnabled(false);
    } else {
        // The body's scale is written every frame, so one given through SetSpriteScale lasts only
        // until the next Update. A rotation from SetRotation stays while the figure is not dead.
        body->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
        if (shadow != nullptr && !shadow->enabled()) shadow->SetEnabled(true);
    }
    body->transform().SetLocalPosition(Pitch);
}

void Actor::Reset(engine::PictureRef spr) {
    isDead = false;
    Pitch = {};
    if (engine::SpriteRenderer* body = myImage.get()) {
        body->transform().SetLocalRotation(0.0f);
        body->SetPicture(spr);
    }
    if (engine::SpriteRenderer* shadow = myShadow.get()) shadow->SetPicture(spr);
}

void Actor::Flip(bool flip) {
    if (engine::SpriteRenderer* body = myImage.get()) body->SetFlipX(flip);
    if (engine::SpriteRenderer* shadow = myShadow.get()) shadow->SetFlipX(flip);
}

void Actor::SetRotation(float degree) {
    if (engine::SpriteRenderer* body = myImage.get()) body->transform().SetLocalRotation(degree);
}

void Actor::SetSpriteScale(engine::Vec3 scale) {
    if (engine::SpriteRenderer* body = myImage.get()) body->transform().SetLocalScale(scale);
}

void Actor::SetPosition(engine::Vec3 pos) {
    transform().SetLocalPosition(pos);
}

void Actor::SetScale(engine::Vec3 scale) {
    transform().SetLocalScale(scale);
}

void Actor::Motion(int num) {
    switch (num) {
        case 0:
            isDead = false;
            Pitch = {};
            // Update turns the body to 90 degrees when dead but never turns it back, so standing
            // up has to do it.
            if (engine::SpriteRenderer* body = myImage.get()) body->transform().SetLocalRotation(0.0f);
            break;
        case 1:
            StartRoutine(Jump());
            break;
        case 2:
            isDead = true;
            break;
        case 3:
            StartRoutine(Shake());
            break;
        default:
            break;
    }
}

void Actor::Talk(const std::string& /*Text*/) {}
void Actor::Yell(const std::string& /*Text*/) {}
void Actor::Think(const std::string& /*Text*/) {}
void Actor::Emo(int /*num*/) {}

engine::Routine Actor::Jump() {
    engine::Log::Debug("Jump");
    float t = 0.0f;
    while (t < kHopSeconds) {
        // Half a sine wave: 0 at the start, about 0.4 at 0.5 seconds and almost 0 again at 1.
        Pitch = {0.0f, std::fabs(std::sin(3.14f * t) * kHopHeight), 0.0f};
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    // The last frame seldom lands exactly on the ground, so the offset is cleared.
    Pitch = {};
}

engine::Routine Actor::Shake() {
    Pitch = {0.0f, 5.0f, 0.0f};
    co_await Hold(0.05f);
    for (int i = 0; i < 5; ++i) {
        // The offset starts at 5 and then goes -5, 5, -5, 5, -5 before it returns to 0.
        Pitch = {0.0f, i % 2 == 0 ? -5.0f : 5.0f, 0.0f};
        co_await Hold(0.02f);
    }
    Pitch = {};
}

}  // namespace game
