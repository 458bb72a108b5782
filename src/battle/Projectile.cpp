#include "battle/Projectile.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/Character.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/TextUtil.h"
#include "engine/Time.h"
#include "flow/GameManager.h"

namespace game {
namespace {

constexpr float kPi = 3.14f;
constexpr float kDegrees = 57.29578f;

engine::Vec3 MoveTowards(engine::Vec3 from, engine::Vec3 to, float step) {
    const engine::Vec3 delta = to - from;
    const float d = delta.Length();
    // Returns the end point itself within the last step, so the shot cannot overshoot; with 5 left
    // and a step of 2 it covers 0.4 of the way.
    if (d <= step || d == 0.0f) return to;
    return from + delta * (step / d);
}

}  // namespace

void Projectile::Start() {
    if (GameManager* gm = GameManager::one.get())
        gm->PlaySound(SoundNum >= 0 ? SoundNum : DamageType == 0 ? 1 : 2);
    LifeTime = 0.0f;
    // The side has to be known before the splash point is chosen below.
    if (const Character* owner = Owner.get()) isFriendly = owner->isFriendly;
    nowDirectPos = transform().position();
    if (const Character* target = Target.get()) {
        originalTargetPos = target->transform().position();
        originalDist = engine::Vec3::Distance(nowDirectPos, originalTargetPos);
        TargetPos = originalTargetPos;
    } else {
        TargetPos = isFriendly ? kPartySplashPoint : kEnemySplashPoint;
        originalDist = engine::Vec3::Distance(nowDirectPos, TargetPos);
        originalTargetPos = TargetPos;
    }
}

void Projectile::Update() {
    if (!isInitialized) return;
    // A shooter removed in flight (a floor change, the clean-up) takes its shot with it.
    if (!Owner) {
        Vanish();
        return;
    }
    const float dt = engine::Time::deltaTime();
    LifeTime += dt;
    if (const Character* target = Target.get()) {
        TargetPos = target->transform().position();
    } else if (!isSplash) {
        Vanish();
        return;
    }
    const float d = engine::Vec3::Distance(nowDirectPos, TargetPos);
    const engine::Vec3 here = transform().position();
    transform().SetLocalRotation(std::atan2(TargetPos.y - here.y, TargetPos.x - here.x) * kDegrees);
    const float step = Speed * 60.0f * dt;
    if (MoveType == kArc) {
        nowDirectPos = MoveTowards(nowDirectPos, originalTargetPos, step);
        const float b = engine::Vec3::Distance(nowDirectPos, originalTargetPos);
        // At the aim point the hop has ended: (d - 0) x 3.14 / d can round one unit below 3.14.
        const float s = originalDist > 0.0f && b > 0.0f ? (originalDist - b) * kPi / originalDist : kPi;
        engine::Log::Debug("SinAngle = " + engine::text::ShortestFloat(s) +
                           " / OrigDist = " + engine::text::ShortestFloat(originalDist) +
                           " / bottomDist = " + engine::text::ShortestFloat(b));
        transform().SetPosition(nowDirectPos + engine::Vec3{0.0f, std::sin(s), 0.0f});
        if (LifeTime > kMaxLifeTime)
            Vanish();
        else if (s >= kPi)
            Hit();
        return;
    }
    if (LifeTime > kMaxLifeTime) {
        Vanish();
    } else if (d < kHitDistance) {
        Hit();
    } else {
        nowDirectPos = MoveTowards(nowDirectPos, TargetPos, step);
        transform().SetPosition(nowDirectPos);
    }
}

void Projectile::Hit() {
    if (!isInitialized) return;
    Character* owner = Owner.get();
    if (owner == nullptr) {
        Vanish();
        return;
    }
    if (HitEffect) {
        // Placed under the projectile's parent, so the effect is not destroyed along with the
        // projectile.
        if (engine::Object* effect = engine::Instantiate(HitEffect, object().parent())) {
            effect->transform().SetPosition(transform().position());
            effect->SetActive(true);
        }
    }
    float damage = Damage;
    // Rolled once per shot, so all enemies caught by a splash share the same result.
    const bool critical = owner->RollCritical();
    if (critical) damage *= owner->CriticalMultiply;
    if (Character* target = Target.get()) {
        // A target still present takes the hit alone, even from a splash shot; the splash over all
        // hostile slots needs the target to be gone.
        target->Hit(owner->partyIndex, damage, DamageType, critical, true, false);
    } else if (isSplash) {
        for (int slot = 0; slot < owner->GetHostileLength(); ++slot) {
            Character* hostile = owner->GetHostile(slot);
            if (hostile != nullptr && hostile->isValid())
                hostile->Hit(owner->partyIndex, damage, DamageType, critical, true, false);
        }
    }
    Vanish();
}

void Projectile::Vanish() {
    // Cleared first, so a further Update or Hit on this object before it is gone does nothing and
    // damage is not dealt twice.
    isInitialized = false;
    engine::Destroy(&object());
}

}  // namespace game
