#include <algorithm>
#include <array>

#include "battle/Character.h"
#include "battle/EffectManager.h"
#include "battle/ProjectileManager.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "flow/GameManager.h"

namespace game {
namespace {

constexpr float kWindUp = 0.05f;
constexpr float kSkillRecovery = 0.5f;
constexpr int kSearchPasses = 101;
constexpr int kAllHostile = 4;
constexpr int kLightning = -1;

Character* SlotOf(const std::array<engine::Ref<Character>, 4>& side, int num) {
    if (num < 0 || num >= Character::kSlots) return nullptr;
    return side[static_cast<std::size_t>(num)].get();
}

}  // namespace

Character* Character::GetHostile(int num) const {
    const GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return nullptr;
    return SlotOf(isFriendly ? gm->BossMob : gm->Party, num);
}

Character* Character::GetFriendly(int num) const {
    const GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return nullptr;
    return SlotOf(isFriendly ? gm->Party : gm->BossMob, num);
}

// Turns a place in the order into a slot number, passing over dead or uninitialized fighters; -1
// means that nobody valid holds that place.
int Character::GetTargerFromOrder(int index) const {
    for (int slot = 0; slot < GetHostileLength(); ++slot) {
        const Character* hostile = GetHostile(slot);
        if (hostile != nullptr && hostile->orderIndex == index && hostile->isValid()) return slot;
    }
    return -1;
}

int Character::GetAttackTarget() {
    GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return -1;
    if (isFriendly && (isPlayer || gm->forceTarget) && gm->mainTarget >= 10) {
        const int slot = gm->mainTarget - 10;
        const Character* main = GetHostile(slot);
        if (main != nullptr && main->isValid()) return slot;
        gm->mainTarget = -1;
    }
    // Nothing the search reads changes while it draws, so each order's slot, weight and whether it
    // can be hit are looked up once; the draws are the same, one for each order that has a slot.
    struct Candidate {
        int slot = -1;
        float weight = 0.0f;
        bool hittable = false;
    };
    std::array<Candidate, 4> byOrder;
    for (int order = 0; order < 4; ++order) {
        Candidate& c = byOrder[static_cast<std::size_t>(order)];
        c.slot = GetTargerFromOrder(order);
        if (c.slot < 0) continue;
        const Character* hostile = GetHostile(c.slot);
        c.weight = hostile->Agro + (order == 3 ? 75.0f : 50.0f);
        c.hittable = hostile->isValid() && !hostile->isCloaking;
    }
    for (int pass = 0; pass < kSearchPasses; ++pass) {
        for (const Candidate& c : byOrder) {
            if (c.slot < 0) continue;
            const int r = engine::Random::Range(0, 100);
            if (static_cast<float>(r) < c.weight && c.hittable) return c.slot;
        }
    }
    return 0;
}

void Character::GiveUpAttack() {
    ComboCount = 0;
    AttackPreDelay = 0.0f;
    AttackPostDelay = 0.0f;
    myState = AIState::Back;
}

void Character::ProcessAttack(float speed, float damage, int type, int proj, float AttRange, int EffectNum) {
    const Character* target = GetHostile(myTarget);
    if (!initialized || isStunned || isExtacy || target == nullptr || target->isDead || target->isCloaking) {
        GiveUpAttack();
        return;
    }
    const float d = engine::Vec3::Distance(transform().localPosition(), target->transform().localPosition());
    // While either delay runs the attack goes on even if the target has moved out of range;
    // distance counts only when both are zero.
    if (d <= AttRange || AttackPreDelay != 0.0f || AttackPostDelay != 0.0f)
        Attack(damage, type, proj, AttRange, EffectNum, 1);
    else
        MoveToPos(speed, target->transform().localPosition());
}

void Character::Attack(float damage, int type, int proj, float /*AttRange*/, int EffectNum, int TargetType) {
    const Character* target = GetHostile(myTarget);
    if (!initialized || isStunned || isExtacy || target == nullptr || target->isDead || target->isCloaking) {
        GiveUpAttack();
        return;
    }
    transform().SetLocalRotation(0.0f);
    const float dt = engine::Time::deltaTime();
    if (AttackPostDelay > 0.0f) {
        AttackPostDelay -= dt;
        if (AttackPostDelay > 0.0f) return;
        // Each hit widens the roll, so long combos get slightly less likely: a ComboRate of 30
        // wins about 30 in 101 after the first hit and 30 in 102 after the second.
        const int r = engine::Random::Range(0, ComboCount + 100);
        if (static_cast<float>(r) < ComboRate && !isStunned && !isExtacy && myState == AIState::Attack) {
            ComboCount += 1;
            // ComboCount stays above zero, so the follow-up has its own wind-up but skips the
            // branch that starts AttackAnim.
            AttackPreDelay = kWindUp;
            AttackPostDelay = 0.0f;
        } else {
            GiveUpAttack();
            // Only an attack that ran its course costs the wait; one broken off by a lost target
            // or a stun sets no cooldown here.
            AttackCoolDown = WaitDelay;
        }
        return;
    }
    if (AttackPreDelay > 0.0f) {
        // Stops at exactly zero because ProcessAttack takes any other value, even a negative one,
        // for a running wind-up.
        AttackPreDelay = std::max(AttackPreDelay - dt, 0.0f);
        return;
    }
    // The first call only starts the wind-up and the animation; the strike falls in a later call.
    // The handle test keeps a second animation from starting over a running one.
    if (ComboCount == 0) {
        ComboCount = 1;
        AttackPreDelay = kWindUp;
        if (!CorAttackAnim)
            CorAttackAnim = StartRoutine(AttackAnim(target->transform().localPosition(), EffectNum));
        return;
    }
    Strike(damage, type, proj, TargetType);
    // Outside the Attack state, the recovery is a fixed half second instead of the row's
    // AttackDelay.
    AttackPostDelay = myState == AIState::Attack ? AttackDelay : kSkillRecovery;
}

bool Character::RollCritical() const {
    const int r = engine::Random::Range(0, 100);
    return static_cast<float>(r) < CriticalRate + CritUp;
}

void Character::Strike(float damage, int type, int proj, int TargetType) {
    GameManager* gm = GameManager::one.get();
    Character* target = GetHostile(myTarget);
    if (gm == nullptr || target == nullptr) return;
    int kind = type;
    // A damage of 0 stands for the basic attack, which takes projectile, power and kind from the
    // fighter itself.
    if (damage == 0.0f) {
        proj = Projectile;
        damage = AttckPower;
        kind = AttackType;
        if (AttackType == 1) {
            kind = 0;
            // A magic attack costs 2 MP, and any remainder above zero is enough: 1 MP still pays
            // for one. A friendly fighter at 0 MP falls back to AttckPower and kind 0, while
            // enemies keep using magic.
            if (nowMP > 0.0f || !isFriendly) {
                nowMP = std::max(nowMP - 2.0f, 0.0f);
                damage = MagicPower;
                kind = 1;
            }
        }
    }
    if (AttackType == 0) damage += bonusAD;
    if (AttackType == 1) damage += bonusAP;

    if (proj >= 1) {
        // Projectiles leave before the critical roll, so the damage handed over is the uncritical
        // one.
        Shoot(proj, target, damage, kind, false);
        return;
    }
    if (proj == kLightning) {
        gm->PlaySound(3);
        MakeLine(ProjectileManager::kLightningLine, *target);
        const bool critical = RollCritical();
        if (critical) damage *= CriticalMultiply;
        target->Hit(partyIndex, damage, kind, critical, false, false);
        return;
    }
    // One roll covers the whole strike: when all hostiles are hit, either all of them take a
    // critical hit or none does.
    const bool critical = RollCritical();
    if (critical) damage *= CriticalMultiply;
    if (TargetType == kAllHostile) {
        for (int slot = 0; slot < GetHostileLength(); ++slot) {
            Character* hostile = GetHostile(slot);
            if (hostile == nullptr || !hostile->isValid()) continue;
            hostile->Hit(partyIndex, damage, kind, critical, false, false);
            StealLife(damage, *hostile);
        }
    } else {
        target->Hit(partyIndex, damage, kind, critical, false, false);
        StealLife(damage, *target);
    }
}

void Character::StealLife(float damage, const Character& target) {
    if (Vamp <= 0.0f) return;
    // Heals by a share of the damage after defence: 50 damage against AttackDef 100 with Vamp 0.2
    // gives 50 * 100 / 200 * 0.2 = 5 HP.
    nowHP += damage * 100.0f / DefenceDivisor(target.AttackDef + 100.0f) * Vamp;
    if (nowHP > maxHP) nowHP = maxHP;
    UpdateUI();
}

// Tilts the sprite one way for about kWindUp, matching the wind-up in Attack, then the other way
// for as long. It ends with SpritePitch at zero so no tilt remains; damage is left to Strike.
engine::Routine Character::AttackAnim(engine::Vec3 /*TargetPos*/, int EffectNum) {
    SetEffect(EffectNum);
    SpritePitch = {0.1f, 0.0f, 0.0f};
    transform().SetLocalRotation(0.0f);
    co_await engine::NextFrame();
    for (float t = 0.0f; t < kWindUp; t += engine::Time::deltaTime()) {
        SpritePitch = {0.1f, 0.0f, 0.0f};
        transform().SetLocalRotation(0.0f);
        co_await engine::NextFrame();
    }
    for (float t = 0.0f; t < kWindUp; t += engine::Time::deltaTime()) {
        SpritePitch = {-0.1f, 0.0f, 0.0f};
        transform().SetLocalRotation(0.0f);
        co_await engine::NextFrame();
    }
    SpritePitch = {0.0f, 0.0f, 0.0f};
    transform().SetLocalRotation(0.0f);
}

void Character::SetEffect(int EffectNum) {
    // Effect numbers below 1 mean that the attack has no effect to show.
    if (EffectNum < 1) return;
    const GameManager* gm = GameManager::one.get();
    EffectManager* effects = gm != nullptr ? gm->myEffect.get() : nullptr;
    if (effects == nullptr) return;
    effects->Spawn(EffectNum, transform().position(), !isFriendly, object().parent());
}

}  // namespace game
