#pragma once

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Ref.h"
#include "engine/Template.h"

namespace game {

class Character;

// A launched projectile: flies from its shooter to its target, straight or in a hop, and on
// arrival rolls a critical hit from its owner's rates and damages its target, or every fighter of
// the other side when it is a splash.
class Projectile : public engine::Component {
public:
    // ProjectileMoveType.
    static constexpr int kArc = 1;
    static constexpr float kMaxLifeTime = 4.0f;
    static constexpr float kHitDistance = 0.2f;

    int MoveType = 0;
    engine::Ref<Character> Owner;
    engine::Ref<Character> Target;
    float Damage = 0.0f;
    int DamageType = 0;
    float Speed = 0.1f;  // distance per frame at 60 frames per second
    int SoundNum = -1;
    bool isInitialized = false;
    engine::Template HitEffect;
    float LifeTime = 0.0f;
    bool isFriendly = false;
    float originalDist = 0.0f;
    engine::Vec3 originalTargetPos;
    engine::Vec3 nowDirectPos;
    engine::Vec3 TargetPos;
    bool isSplash = false;

    void Do() { isInitialized = true; }
    // Arrival.
    void Hit();

    // Where a splash aims: the middle of the other side.
    static constexpr engine::Vec3 kPartySplashPoint{1.0f, 1.9f, -1.1f};
    static constexpr engine::Vec3 kEnemySplashPoint{-1.0f, 1.9f, -1.1f};

protected:
    void Start() override;
    void Update() override;

private:
    void Vanish();
};

}  // namespace game
