#include <algorithm>

#include "battle/Character.h"
#include "battle/Projectile.h"
#include "battle/ProjectileManager.h"
#include "battle/Thunder.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "flow/GameManager.h"

namespace game {
namespace {

// Seconds the fighter stays in the skill after an effect cast without walking.
constexpr float kCastDelay = 0.8f;
// The shorter pause MoveSkill passes to ActSkill, since the walk has already taken time.
constexpr float kArrivalDelay = 0.5f;
// Stopping distance for the charges and the stun strike; other walking skills stop at AttackRange.
constexpr float kChargeRange = 0.3f;
// Least cooldown left on both slots after a cast, so the two skills cannot follow each other at
// once.
constexpr float kCooldownFloor = 3.0f;
// Projectile list entry used when neither the skill nor the fighter names one above zero.
constexpr int kFallbackProjectile = 2;

// SkillTargetMode.
constexpr int kSelf = 0;
constexpr int kOneHostile = 1;
constexpr int kOneFriendly = 2;
constexpr int kAllFriendly = 3;
constexpr int kAllHostile = 4;
constexpr int kAllSides = 5;

// BuffType values that pick the strongest friend and make sounds.
bool PowerBuff(int type) {
    return type == 3 || type == 5 || type == 6;
}

void Sound(int num) {
    if (GameManager* gm = GameManager::one.get()) gm->PlaySound(num);
}

}  // namespace

// Returns false only before anything has been changed, so a refused cast costs no mana and no
// cooldown. Once true is returned the fighter is in the Skill state, and the path taken is
// responsible for ending it.
bool Character::CastSkill(int num) {
    GameManager* gm = GameManager::one.get();
    if (gm == nullptr || num < 0 || num > 1) return false;
    if (isDead || isStunned || isExtacy || myState == AIState::Skill || gm->isBattleEnded) return false;
    const auto n = static_cast<std::size_t>(num);
    const int kind = Skill[n];
    // No kind (0 in a row without a second skill): refused before the charge, so the fighter
    // stays in its behaviour and its one real skill is not held back by a cooldown floor.
    if (kind < kChargePhysical || kind > kRaiseZombie) return false;

    // The fallen fighter is looked up before the charge, so a revival or raising with nobody to
    // work on is refused for free. The slot found is kept and passed on below.
    int fallen = -1;
    if (kind == kRevival) {
        fallen = getDeadTarget(true);
        if (fallen < 0) return false;
    } else if (kind == kRaiseZombie) {
        fallen = getDeadTargetEnemy();
        if (fallen < 0) return false;
    }

    // The charge.
    if (isFriendly && kind != kRaiseZombie) {
        // Only friendly fighters pay, and raising a zombie takes no mana here. With 40 mana a
        // skill costing 40 goes through and leaves 0; with 39 it is refused and the 39 stay.
        if (nowMP < static_cast<float>(SkillMana[n])) return false;
        nowMP -= static_cast<float>(SkillMana[n]);
    }
    // Leftover attack timing and combo steps are dropped so they do not carry over into the skill.
    AttackPostDelay = AttackPreDelay = 0.0f;
    ComboCount = 0;
    myState = AIState::Skill;
    SkillCount[n] = SkillCoolDown[n];
    // Runs after this slot got its full cooldown and touches both slots. With a cooldown of 10
    // cast while the other slot has 1 left, the result is 10 and 3; a longer wait on the other
    // slot is kept.
    for (float& count : SkillCount)
        count = std::max(count, kCooldownFloor);
    SetWordBalloon(SkillName[n]);

    // Only the two single-target modes can make the fighter walk; self and group modes act from
    // where it stands.
    const int mode = SkillTarget[n];
    const bool walkingMode = mode == kOneHostile || mode == kOneFriendly;
    switch (kind) {
        case kChargePhysical:
        case kChargeMagic:
            // Charges add the fighter's own attack bonus to the skill's value, physical or magic
            // to match the damage type, 0 or 1.
            StartWalk(kind, num, Speed + 2.0f, SkillParam[n] + (kind == kChargePhysical ? bonusAD : bonusAP),
                      kind == kChargePhysical ? 0 : 1, kChargeRange);
            // Returns here and in the similar cases skip the shared SkillDelay at the bottom,
            // because MoveSkill, RangedSkill and ActSkill each see to their own ending. A second
            // delay would call GiveUpAttack at the wrong moment.
            return true;
        case kRangedPhysical:
            RangedSkill(0, num, kCastDelay);
            return true;
        case kRangedMagic:
            RangedSkill(1, num, kCastDelay);
            return true;
        case kHealing:
        case kHasteSlow:
            // For heals and haste, a nonzero second parameter asks for the walk, and only together
            // with a single-target mode.
            if (SkillParam2[n] != 0.0f && walkingMode)
                StartWalk(kind, num, Speed + 2.0f, SkillParam[n], 1, AttackRange);
            else
                ActSkill(kind, num, kCastDelay);
            return true;
        case kTimedBuff:
        case kAttackDefChange:
        case kMagicDefChange:
            if (walkingMode)
                StartWalk(kind, num, Speed + 2.0f, SkillParam[n], 1, AttackRange);
            else
                ActSkill(kind, num, kCastDelay);
            return true;
        case kStunStrike:
            StartWalk(kind, num, Speed + 2.0f, SkillParam[n], 1, kChargeRange);
            return true;
        case kRevival:
            CastRevival(num, fallen);
            break;
        case kRaiseZombie:
            CastRaiseZombie(fallen);
            break;
        default:
            // Kinds 10 and 12 to 18.
            InstantSkill(kind, num);
            break;
    }
    // Reached only by the cases that break: they apply their effect at once and have no ending of
    // their own.
    StartRoutine(SkillDelay(kCastDelay));
    return true;
}

// A walk still running is stopped first, otherwise two routines would move the same fighter. The
// slot number indexes mySkillEffect unchecked, so it must be 0 or 1, which CastSkill has made sure
// of.
void Character::StartWalk(int kind, int num, float speed, float damage, int type, float range) {
    if (CorMoveSkill) {
        StopRoutine(CorMoveSkill);
        CorMoveSkill = {};
    }
    CorMoveSkill = StartRoutine(
        MoveSkill(kind, num, speed, damage, type, 0, range, mySkillEffect[static_cast<std::size_t>(num)]));
}

// Share of the cooldown already served: with a cooldown of 10 and 4 left it gives 0.6, and 1 when
// nothing is left. An unknown slot gives 0.
float Character::SkillFill(int n) const {
    if (n < 0 || n > 1) return 0.0f;
    const float cooldown = SkillCoolDown[static_cast<std::size_t>(n)];
    const float count = SkillCount[static_cast<std::size_t>(n)];
    // A skill without cooldown would divide by zero; it counts as full unless the floor set by
    // CastSkill is still running.
    if (cooldown <= 0.0f) return count <= 0.0f ? 1.0f : 0.0f;
    return (cooldown - count) / cooldown;
}

// ---- Effects of the kinds that act where they stand or on arrival.

void Character::ActSkill(int SkillIndex, int num, float delay) {
    if (num < 0 || num > 1) return;
    const SkillAct* row = ActOf(SkillIndex);
    if (row == nullptr) return;
    if ((this->*row->act)(static_cast<std::size_t>(num))) StartRoutine((this->*row->after)(delay));
}

const Character::SkillAct* Character::ActOf(int kind) {
    static constexpr SkillAct kActs[] = {
        {kHealing, &Character::ActHealing, &Character::HealDelay},
        {kTimedBuff, &Character::ActTimedBuff, &Character::SkillDelay},
        {kAttackDefChange, &Character::ActAttackDefChange, &Character::SkillDelay},
        {kMagicDefChange, &Character::ActMagicDefChange, &Character::SkillDelay},
        {kHasteSlow, &Character::ActHasteSlow, &Character::SkillDelay},
        {kStunStrike, &Character::ActStunStrike, &Character::SkillDelay},
    };
    for (const SkillAct& row : kActs)
        if (row.kind == kind) return &row;
    return nullptr;
}

std::vector<Character*> Character::ValidFighters(bool friendly) const {
    std::vector<Character*> out;
    for (int k = 0; k < kSlots; ++k) {
        Character* c = friendly ? GetFriendly(k) : GetHostile(k);
        if (c != nullptr && c->isValid()) out.push_back(c);
    }
    return out;
}

bool Character::ActHealing(std::size_t n) {
    const int T = SkillTarget[n];
    const float P = SkillParam[n];
    const int i = getHealTarget();
    if (i < 0) {
        myState = AIState::Idle;
        return false;
    }
    Sound(8);
    if (T == kSelf) {
        Recover(P, false);
    } else if (T == kOneFriendly) {
        if (Character* f = GetFriendly(i)) f->Recover(P, i != partyIndex);
    } else if (T == kAllFriendly) {
        for (int k = 0; k < kSlots; ++k) {
            Character* f = GetFriendly(k);
            if (f != nullptr && f->isValid()) f->Recover(P, k != partyIndex);
        }
    }
    return true;
}

bool Character::ActTimedBuff(std::size_t n) {
    const int T = SkillTarget[n];
    const float P = SkillParam[n];
    const float P2 = SkillParam2[n];
    const int B = SkillPType[n];
    const bool power = PowerBuff(B);
    const int i = power ? getPowerBuffTarget(0) : B == 4 ? getPowerBuffTarget(1) : getHealTarget();
    const auto buff = [&](Character* target, bool line) {
        if (target == nullptr) return;
        target->SetBuff(partyIndex, B, P, P2);
        if (line) SetBuffLine(target);
    };
    const auto friendSound = [&] {
        if (power) Sound(17);
    };
    const auto foeSound = [&] {
        if (power) Sound(28);
    };
    switch (T) {
        case kSelf:
            friendSound();
            buff(this, false);
            break;
        case kOneHostile:
            foeSound();
            buff(GetHostile(myTarget), true);
            break;
        case kOneFriendly:
            if (i >= 0) {
                friendSound();
                buff(GetFriendly(i), true);
            }
            break;
        case kAllFriendly:
            friendSound();
            for (Character* f : ValidFighters(true))
                buff(f, true);
            break;
        case kAllHostile:
            foeSound();
            for (Character* h : ValidFighters(false))
                buff(h, true);
            break;
        case kAllSides:
            if (!power) break;
            friendSound();
            for (Character* f : ValidFighters(true))
                buff(f, true);
            foeSound();
            for (Character* h : ValidFighters(false))
                buff(h, true);
            break;
        default:
            break;
    }
    return true;
}

bool Character::ActAttackDefChange(std::size_t n) {
    ChangeDefence(n, true);
    return true;
}

bool Character::ActMagicDefChange(std::size_t n) {
    ChangeDefence(n, false);
    return true;
}

void Character::ChangeDefence(std::size_t n, bool attack) {
    const int T = SkillTarget[n];
    const float P = SkillParam[n];
    const auto change = [&](Character* target, bool line) {
        if (target == nullptr) return;
        (attack ? target->AttackDef : target->MagicDef) += P;
        if (line) SetBuffLine(target);
    };
    switch (T) {
        case kSelf:
            change(this, false);
            Sound(17);
            break;
        case kOneHostile:
            change(GetHostile(myTarget), true);
            Sound(28);
            break;
        case kOneFriendly: {
            Sound(17);
            const int i = getBuffTarget();
            if (i >= 0) change(GetFriendly(i), true);
            break;
        }
        case kAllFriendly:
            Sound(17);
            for (Character* f : ValidFighters(true))
                change(f, true);
            break;
        case kAllHostile:
            Sound(28);
            for (Character* h : ValidFighters(false))
                change(h, true);
            break;
        default:
            break;
    }
}

bool Character::ActHasteSlow(std::size_t n) {
    const int T = SkillTarget[n];
    const float P = SkillParam[n];
    switch (T) {
        case kSelf:
            Sound(17);
            HasteSlowOn(*this, P, false);
            break;
        case kOneHostile:
            if (Character* h = GetHostile(myTarget); h != nullptr && h->isValid()) {
                Sound(28);
                HasteSlowOn(*h, P, true);
                SetBuffLine(h);
            }
            break;
        case kOneFriendly: {
            const int i = getBuffTarget();
            if (Character* f = GetFriendly(i); i >= 0 && f != nullptr && f->isValid()) {
                Sound(17);
                HasteSlowOn(*f, P, false);
                SetBuffLine(f);
            }
            break;
        }
        case kAllFriendly:
        case kAllHostile:
        case kAllSides: {
            const bool friends = T != kAllHostile;
            const bool foes = T != kAllFriendly;
            if (friends) Sound(17);
            if (foes) Sound(28);
            for (Character* f : friends ? ValidFighters(true) : std::vector<Character*>{}) {
                HasteSlowOn(*f, P, false);
                SetBuffLine(f);
            }
            for (Character* h : foes ? ValidFighters(false) : std::vector<Character*>{}) {
                HasteSlowOn(*h, P, true);
                SetBuffLine(h);
            }
            break;
        }
        default:
            break;
    }
    return true;
}

bool Character::ActStunStrike(std::size_t n) {
    const float P = SkillParam[n];
    if (SkillTarget[n] == kAllHostile) {
        for (Character* h : ValidFighters(false))
            h->Stun(P);
    } else if (Character* h = GetHostile(myTarget)) {
        h->Stun(P);
    }
    return true;
}

// Changes the current values by p percent. With p at 20, a wait of 2.0 becomes 1.6 and a speed of
// 5 becomes 6; with p at -50 they become 3.0 and 2.5.
void Character::HasteSlowOn(Character& F, float p, bool hostile) {
    F.WaitDelay = F.WaitDelay * (100.0f - p) / 100.0f;
    F.AttackDelay = F.AttackDelay * (100.0f - p) / 100.0f;
    F.Speed = F.Speed * (100.0f + p) / 100.0f;
    if (hostile) {
        // Limits are taken from the unchanged base data, so repeated casts cannot pile up without
        // end. With a base wait of 2.0, two slows of -50 give 3.0 and then 4.0 instead of 4.5.
        // Friends are held to no less than half the base delays.
        F.WaitDelay = std::min(F.WaitDelay, 2.0f * F.myData.WaitDelay);
        F.AttackDelay = std::min(F.AttackDelay, 2.0f * F.myData.AttackDelay);
        F.Speed = std::max(F.Speed, 1.0f);
    } else {
        F.WaitDelay = std::max(F.WaitDelay, 0.5f * F.myData.WaitDelay);
        F.AttackDelay = std::max(F.AttackDelay, 0.5f * F.myData.AttackDelay);
        F.Speed = std::min(F.Speed, 25.0f);
    }
}

// Makes a line effect from the caster to the target and gives null when the manager, list entry or
// copy is missing. Owner and Target must be set before the copy is activated and started.
engine::Object* Character::MakeLine(int entry, Character& target) {
    const GameManager* gm = GameManager::one.get();
    const ProjectileManager* list = gm != nullptr ? gm->myProjectiles.get() : nullptr;
    const engine::Template* line = list != nullptr ? list->Entry(entry) : nullptr;
    engine::Object* copy = line != nullptr ? engine::Instantiate(*line, object().parent()) : nullptr;
    if (copy == nullptr) return nullptr;
    Thunder* thunder = copy->GetComponent<Thunder>();
    if (thunder == nullptr) {
        // A copy without the Thunder component could not be started, so it is removed rather than
        // left in the scene.
        engine::Destroy(copy);
        return nullptr;
    }
    thunder->Owner = &object();
    thunder->Target = &target.object();
    copy->SetActive(true);
    thunder->Go();
    return copy;
}

void Character::SetBuffLine(Character* Target) {
    if (Target != nullptr) MakeLine(ProjectileManager::kBuffLine, *Target);
}

// ---- Ranged and charging skills.

void Character::Shoot(int code, Character* target, float damage, int kind, bool splash) {
    // A splash shot may go without a target, while a direct shot at nobody is dropped before
    // anything is created.
    const GameManager* gm = GameManager::one.get();
    const ProjectileManager* list = gm != nullptr ? gm->myProjectiles.get() : nullptr;
    const engine::Template* entry =
        list != nullptr && (splash || target != nullptr) ? list->Entry(code) : nullptr;
    engine::Object* shot = entry != nullptr ? engine::Instantiate(*entry, object().parent()) : nullptr;
    if (shot == nullptr) return;
    shot->transform().SetPosition(transform().position());
    game::Projectile* flying = shot->GetComponent<game::Projectile>();
    if (flying == nullptr) {
        engine::Destroy(shot);
        return;
    }
    flying->Owner = this;
    // A splash shot's Target is left unset, even when the caller passed one.
    if (!splash) flying->Target = target;
    flying->isSplash = splash;
    flying->Damage = damage;
    flying->DamageType = kind;
    shot->SetActive(true);
    flying->Do();
}

// The slot's type value chooses the form. Below 0 strikes instantly with lightning, 0 uses the
// fighter's own projectile, 1 to 99 name a list entry, and from 100 up the last two digits name
// the entry and the shot is a splash. So 103 fires entry 3 as a splash.
void Character::RangedSkill(int SkillType, int num, float delay) {
    if (num < 0 || num > 1) return;
    const auto n = static_cast<std::size_t>(num);
    const float bonus = SkillType == 0 ? bonusAD : bonusAP;
    const int kind = SkillType == 0 ? 0 : 1;
    const int ptype = SkillPType[n];
    const bool all = SkillTarget[n] == kAllHostile;
    if (ptype < 0) {
        float strike = SkillParam[n];
        // One roll covers all targets, so they are all critical or none is. Only the skill's value
        // is multiplied, not the bonus: 100 with a multiplier of 1.5 and a bonus of 20 strikes for
        // 170.
        const bool critical = RollCritical();
        if (critical) strike *= CriticalMultiply;
        // Targets are gathered before the first hit, so a death caused by one strike does not
        // alter the list being walked.
        std::vector<Character*> struck;
        if (all) {
            for (int k = 0; k < GetHostileLength(); ++k)
                if (Character* h = GetHostile(k); h != nullptr && h->isValid()) struck.push_back(h);
        } else if (Character* h = GetHostile(myTarget)) {
            struck.push_back(h);
        }
        for (Character* h : struck) {
            Sound(3);
            MakeLine(ProjectileManager::kLightningLine, *h);
            h->Hit(partyIndex, bonus + strike, kind, critical, false, false);
        }
    } else {
        int code = ptype > 0 ? ptype % 100 : Projectile;
        // Catches a fighter without a projectile and values such as 100, whose remainder is 0.
        if (code <= 0) code = kFallbackProjectile;
        const float damage = bonus + SkillParam[n];
        // Direct shots at all hostiles need one projectile each; a splash is fired once, whatever
        // the mode.
        if (all && ptype < 100) {
            for (int k = 0; k < GetHostileLength(); ++k)
                if (Character* h = GetHostile(k); h != nullptr && h->isValid())
                    Shoot(code, h, damage, kind, false);
        } else {
            Shoot(code, GetHostile(myTarget), damage, kind, ptype >= 100);
        }
    }
    StartRoutine(SkillDelay(delay));
}

// Walks to the current hostile target, then strikes or applies the effect. It runs over many
// frames, so target and state are looked at again after each wait.
engine::Routine Character::MoveSkill(int SkillIndex, int SkillNum, float speed, float damage, int type,
                                     int proj, float AttRange, int EffectNum) {
    const Character* first = GetHostile(myTarget);
    // The situation may have changed since the cast. Without a visible living target, or with the
    // caster stunned or hopping, the skill is given up.
    if (!initialized || isStunned || isExtacy || first == nullptr || first->isDead || first->isCloaking) {
        GiveUpAttack();
        CorMoveSkill = {};
        co_return;
    }
    myState = AIState::Skill;
    float distance = engine::Vec3::Distance(transform().localPosition(), first->transform().localPosition());
    co_await engine::NextFrame();
    // The target can move, so its position is read anew each frame. A change of myState or a
    // vanished target also ends the walk.
    while (distance > AttRange && myState == AIState::Skill) {
        const Character* target = GetHostile(myTarget);
        if (target == nullptr) break;
        const engine::Vec3 there = target->transform().localPosition();
        distance = engine::Vec3::Distance(transform().localPosition(), there);
        MoveToPos(speed, there);
        co_await engine::NextFrame();
    }
    AttackPreDelay = AttackPostDelay = 0.0f;
    ComboCount = 0;
    // Relies on the two charges having the lowest kind numbers; anything above them goes to
    // ActSkill, which starts its own delay.
    if (SkillIndex > kChargeMagic) {
        ActSkill(SkillIndex, SkillNum, kArrivalDelay);
        co_return;
    }
    const int mode = SkillTarget[static_cast<std::size_t>(SkillNum)];
    // Attack is called once per frame until something moves myState off Skill; the delays cleared
    // above let it begin at once.
    while (myState == AIState::Skill) {
        Attack(damage, type, proj, AttRange, EffectNum, mode);
        co_await engine::NextFrame();
    }
    myState = AIState::Back;
    CorMoveSkill = {};
}

// Holds the fighter in place for the given seconds, then lets GiveUpAttack end the skill.
engine::Routine Character::SkillDelay(float delay) {
    co_await engine::WaitSeconds(static_cast<double>(delay));
    GiveUpAttack();
}

// Unlike SkillDelay, this sends the healer straight into the Attack state with all attack timers
// cleared.
engine::Routine Character::HealDelay(float delay) {
    co_await engine::WaitSeconds(static_cast<double>(delay));
    AttackCoolDown = AttackPostDelay = AttackPreDelay = 0.0f;
    ComboCount = 0;
    myState = AIState::Attack;
}

}  // namespace game
