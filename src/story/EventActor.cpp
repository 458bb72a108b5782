/*
 * Poses a story figure together with its shadow and word balloon. Motion either sets flags or
 * starts routines that run over several frames; most of these leave their result in shared members
 * such as Pitch, doShake and isFreeScale, and LateUpdate turns those into positions, scales and
 * shadow visibility each frame. Jump and Shake both write Pitch, so when they overlap the last
 * write before LateUpdate is the one shown.
 */
#include "story/EventActor.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/TextUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameManager.h"
#include "flow/ScreenSwitch.h"
#include "widgets/PhaseClock.h"

namespace game {
namespace {

using engine::Vec3;

using screen_switch::Show;

std::string VecText(Vec3 v) {
    namespace t = engine::text;
    return "(" + t::FormatFixed(v.x, 1) + ", " + t::FormatFixed(v.y, 1) + ", " + t::FormatFixed(v.z, 1) + ")";
}

void PlayClip(int num) {
    if (GameManager* gm = GameManager::one.get()) gm->PlaySound(num);
}

}  // namespace

void EventActor::Reset(engine::PictureRef spr) {
    if (engine::Image* figure = myImage.get()) {
        // Shrink ends by switching both images off, so they have to be switched on again here.
        figure->SetEnabled(true);
        figure->SetPicture(spr);
    }
    if (engine::Image* shadow = myShadow.get()) {
        shadow->SetEnabled(true);
        shadow->SetPicture(std::move(spr));
    }
    isDead = false;
    isFreeScale = false;
    doShake = false;
    SetRotation(0.0f);
    SetSpriteDefaultSize(1.0f);
    Pitch = {};
    SetScale({1.0f, 1.0f, 1.0f});
}

void EventActor::SetSpriteDefaultSize(float scale) {
    SpriteDefaultSize = scale;
    // The balloon rises with the figure up to a cap: scale 1 gives 150, scale 1.68 gives 320, and
    // larger scales stay at 320.
    wordBaloonY = std::min(scale * 250.0f - 100.0f, 320.0f);
    if (engine::Image* balloon = myWordBalloon.get())
        balloon->transform().SetLocalPosition({0.0f, wordBaloonY, 0.0f});
    if (engine::Object* anchor = ShadowAnchor.get())
        anchor->transform().SetLocalPosition({0.0f, -kFeetBelowMiddle * scale, 0.0f});
}

void EventActor::SetFlip(int flip) {
    Flipped = flip == 1;
    const Vec3 scale = Flipped ? Vec3{-1.0f, 1.0f, 1.0f} : Vec3{1.0f, 1.0f, 1.0f};
    transform().SetLocalScale(scale);
    // The balloon gets the same mirror as the actor above it; the two cancel out, so its text
    // stays readable.
    if (engine::Image* balloon = myWordBalloon.get()) balloon->transform().SetLocalScale(scale);
}

void EventActor::SetPosition(Vec3 pos) {
    transform().SetLocalPosition(pos);
}

void EventActor::SetRotation(float degree) {
    if (engine::Image* figure = myImage.get()) figure->transform().SetLocalRotation(degree);
}

void EventActor::SetScale(Vec3 scale) {
    transform().SetLocalScale(scale);
}

void EventActor::SetSpriteScale(Vec3 scale) {
    // LateUpdate sets this scale again each frame, except while isFreeScale is set on an actor
    // that is not dead.
    if (engine::Image* figure = myImage.get()) figure->transform().SetLocalScale(scale * SpriteDefaultSize);
}

void EventActor::Motion(int num) {
    switch (num) {
        case 0:
            isDead = false;
            doShake = false;
            // LateUpdate lays a dead figure at 90 degrees but does not turn it back, so the way
            // out of that pose is here.
            SetRotation(0.0f);
            Pitch = {};
            break;
        case 1:
            StartRoutine(Jump());
            break;
        case 2:
            isDead = true;
            break;
        case 3:
            // CountShake raises doShake and has to start first: Shake tests the flag at its start
            // and would end at once without it.
            StartRoutine(CountShake(0.2f));
            StartRoutine(Shake());
            break;
        case 4:
            StartRoutine(Shrink());
            break;
        case 5:
            // There is no timer here; the shaking goes on until something clears doShake, such as
            // motion 0 or Reset.
            doShake = true;
            StartRoutine(Shake());
            break;
        case 6:
            StartRoutine(Nod());
            break;
        default:
            engine::Log::Warning("EventActor: motion " + std::to_string(num) + " is not a motion; skipped");
            break;
    }
}

void EventActor::Emo(int /*num*/) {}

void EventActor::LateUpdate() {
    engine::Object* shadow = myShadow ? &myShadow->object() : nullptr;
    // Death is tested first and so overrides isFreeScale. With isFreeScale alone neither branch
    // runs, and the figure's scale and the shadow's visibility stay as they are.
    if (isDead) {
        SetRotation(90.0f);
        SetSpriteScale(Flipped ? Vec3{-0.6f, 1.0f, 1.0f} : Vec3{0.8f, 1.0f, 1.0f});
        if (shadow != nullptr) Show(shadow, false);
    } else if (!isFreeScale) {
        SetSpriteScale({1.0f, 1.0f, 1.0f});
        if (shadow != nullptr) Show(shadow, true);
    }
    if (engine::Image* figure = myImage.get()) figure->transform().SetLocalPosition(Pitch);
    if (engine::Image* balloon = myWordBalloon.get())
        balloon->transform().SetLocalPosition(Vec3{EdgeShift(), wordBaloonY, 0.0f} + Pitch);
    if (shadow != nullptr && myImage) {
        const Vec3 p = myImage->transform().localPosition();
        // The shadow follows a fifth of the height: at a pitch of 120 it moves up 24.
        shadow->transform().SetLocalPosition({p.x, p.y / 5.0f, p.z});
    }
}

float EventActor::EdgeShift() const {
    const engine::Image* balloon = myWordBalloon.get();
    const engine::Canvas* canvas = object().GetComponentInParent<engine::Canvas>();
    const auto* rect = balloon == nullptr ? nullptr : balloon->GetComponent<engine::RectTransform>();
    const float facing = transform().localScale().x;
    // Not while the actor shrinks to nothing: the shift would grow without bound.
    if (canvas == nullptr || rect == nullptr || std::fabs(facing) < 0.5f) return 0.0f;
    // The farthest the balloon's middle may be from the canvas's middle. With a canvas 1000 wide,
    // a balloon 300 wide and a margin of 20, half is 500 - 150 - 20 = 330.
    const float half = canvas->size().x * 0.5f - rect->size().x * 0.5f - kBalloonMargin;
    const float x = transform().localPosition().x;
    // Without room for the balloon half is not positive and clamp's bounds could cross, so the
    // balloon is centred instead.
    const float kept = half > 0.0f ? std::clamp(x, -half, half) : 0.0f;
    // The shift is applied inside the actor's own scale, so it is divided by it. With half 330 and
    // the actor at 400 it is -70, or 70 when the actor is mirrored.
    return (kept - x) / facing;
}

engine::Routine EventActor::Jump() {
    engine::Log::Debug("Jump");
    PhaseClock clock;
    for (float e = 0.0f; e < 1.0f; e = clock.Elapsed()) {
        // One arc while e runs from 0 to 1, highest at about 120 near e = 0.5. The last step may
        // stop above the ground, hence the clearing of Pitch after the loop.
        const float height = std::sin(3.14f * e) * 120.0f;
        Pitch = {0.0f, std::fabs(height), 0.0f};
        engine::Log::Debug("Pitch = " + VecText(Pitch));
        co_await engine::NextFrame();
    }
    Pitch = {};
}

engine::Routine EventActor::CountShake(float dur) {
    doShake = true;
    co_await engine::WaitSeconds(dur);
    doShake = false;
}

engine::Routine EventActor::Shake() {
    while (doShake) {
        Pitch = {0.0f, 5.0f, 0.0f};
        PhaseClock up;
        // Waiting before testing gives each offset at least one frame, even when a frame lasts
        // longer than 0.02. doShake is read only between full up-and-down rounds, so a stop takes
        // effect after the down phase.
        do {
            co_await engine::NextFrame();
        } while (up.Elapsed() < 0.02f);
        Pitch = {0.0f, -5.0f, 0.0f};
        PhaseClock down;
        do {
            co_await engine::NextFrame();
        } while (down.Elapsed() < 0.02f);
    }
    Pitch = {};
}

engine::Routine EventActor::Shrink() {
    // Keeps LateUpdate from setting the figure's scale and showing the shadow while this routine
    // changes the actor's own scale.
    isFreeScale = true;
    PlayClip(15);
    const Vec3 s0 = transform().localScale();
    PhaseClock squash;
    for (float e = 0.0f; e < 0.1f; e = squash.Elapsed()) {
        transform().SetLocalScale(s0 + Vec3{e, -e, 0.0f});
        co_await engine::NextFrame();
    }
    const Vec3 s1 = transform().localScale();
    PhaseClock stretch;
    for (float e = 0.0f; e < 0.8f; e = stretch.Elapsed()) {
        // The width factor falls from 0.8 towards 0 while the height factor grows from 1 towards
        // 2.6; at e = 0.4 they are 0.4 and 1.8. The actor stays this thin afterwards until its
        // scale is set again, as Reset does.
        transform().SetLocalScale({s1.x * (0.8f - e), s1.y * (1.0f + 2.0f * e), s1.z});
        co_await engine::NextFrame();
    }
    // The shadow's image goes with the figure; its object is still switched by the per-frame step.
    if (engine::Image* figure = myImage.get()) figure->SetEnabled(false);
    if (engine::Image* shadow = myShadow.get()) shadow->SetEnabled(false);
    isFreeScale = false;
}

engine::Routine EventActor::Nod() {
    const float deg = Flipped ? -10.0f : 10.0f;
    for (int nod = 0; nod < 2; ++nod) {
        PhaseClock clock;
        for (float e = 0.0f; e < 0.5f; e = clock.Elapsed()) {
            // A rise and fall in equal halves: with deg 10, e = 0.125 gives 5, e = 0.25 gives 10
            // and e = 0.375 gives 5 again.
            SetRotation(e < 0.25f ? 4.0f * e * deg : 4.0f * (0.5f - e) * deg);
            co_await engine::NextFrame();
        }
    }
    // The last frame of a nod can fall short of e = 0.5 and leave a small angle, which this
    // removes.
    SetRotation(0.0f);
}

}  // namespace game
