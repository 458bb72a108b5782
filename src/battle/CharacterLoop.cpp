#include <algorithm>
#include <array>
#include <cmath>

#include "battle/Character.h"
#include "engine/DateTime.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Physics2D.h"
#include "flow/GameManager.h"
#include "flow/ScreenSwitch.h"
#include "progress/PlayerData.h"

namespace game {
namespace {

// The drift rates are per second: a WaitDelay that is 0.1 off its base takes 4 seconds to return,
// and a defence 10 points off takes 20.
constexpr float kDelayRate = 0.025f;
constexpr float kSpeedRate = 0.2f;
constexpr float kDefenceRate = 0.5f;
constexpr float kMPRegen = 0.3f;
constexpr float kShopHPRegen = 8.0f;
constexpr int kHPRegenBuff = 1;
constexpr int kSmiteHasteBuff = 3;
constexpr int kFreeSmiteMission = 4;

using screen_switch::Show;

// Moves value toward goal by rate x dt, snapping when closer; -1 lowered, +1 raised, 0 arrived.
int Drift(float& value, float goal, float step) {
    if (std::fabs(value - goal) < step) {
        value = goal;
        return 0;
    }
    if (value < goal) {
        value += step;
        return -1;
    }
    value -= step;
    return 1;
}

// inclusive settles the exact moment of the end time: with true the buff still counts as running
// then. An index outside BuffTime counts as not running.
bool BuffRuns(const PlayerData& player, int buff, bool inclusive) {
    if (buff < 0 || static_cast<std::size_t>(buff) >= player.BuffTime.size()) return false;
    const engine::DateTime now = engine::Clock::Now();
    const engine::DateTime end = player.BuffTime[static_cast<std::size_t>(buff)];
    return inclusive ? !(end < now) : now < end;
}

}  // namespace

void Character::Update() {
    GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return;
    if (!initialized) {
        Initialize();
        return;
    }
    UpdateUI();
    const float dt = engine::Time::deltaTime();
    if (!gm->isBattleStarted) {
        if (gm->isDungeonAttack) MoveToPos(Speed, TargetPosition);
        return;
    }

    StepJump(dt);
    StepTaps();
    StepTargetMark();
    if (isDead)
        StepFallen();
    else
        StepAlive(dt);
    if (engine::SpriteRenderer* body = mySprite.get())
        body->transform().SetLocalPosition(engine::Vec3{0.0f, -0.8f, 0.0f} + SpritePitch);
    StepSkillCounts(dt);
    if (isPlayer) StepSmiteCounter(*gm, dt);
    StepPose(*gm);
    if (isDead || isStunned || isExtacy || gm->isBattleEnded) return;

    if (StepState(dt)) MoveToPos(Speed, TargetPosition);
}

// The frame's steps are inline: the build folds them back into Update, one call per fighter.
inline bool Character::StepState(float dt) {
    switch (myState) {
        case AIState::Idle:
            return IdleStep(dt);
        case AIState::Attack:
            return AttackStep();
        case AIState::Back:
            return BackStep();
        case AIState::Dead:
            return DeadStep();
        case AIState::Skill:
        case AIState::Stun:
            // The skill's or the stun's routine moves the fighter meanwhile.
            return false;
    }
    return false;
}

bool Character::IdleStep(float dt) {
    engine::Transform& self = transform();
    if (self.localPosition() != TargetPosition) return true;
    self.SetLocalRotation(0.0f);
    if (!isPlayer) SkillRoll();
    AttackCoolDown -= dt;
    if (AttackCoolDown <= 0.0f) {
        myTarget = GetAttackTarget();
        if (myTarget < 0) return false;
        if (const Character* target = GetHostile(myTarget); target != nullptr && target->isValid())
            myState = AIState::Attack;
    }
    return false;
}

bool Character::AttackStep() {
    if (!isPlayer) SkillRoll();
    ProcessAttack(Speed, 0.0f, 0, 0, AttackRange, myAttckEffect);
    return false;
}

bool Character::BackStep() {
    if (transform().localPosition() == TargetPosition) {
        myState = AIState::Idle;
        AttackPreDelay = AttackPostDelay = 0.0f;
        ComboCount = 0;
        return false;
    }
    if (!isPlayer) SkillRoll();
    return true;
}

bool Character::DeadStep() {
    AttackPreDelay = AttackPostDelay = 0.0f;
    ComboCount = 0;
    return false;
}

inline void Character::StepJump(float dt) {
    if (GotLastHit) {
        JumpTimer += dt;
        SpritePitch = {0.0f, std::fabs(0.8f * std::sin(5.0f * JumpTimer)), 0.0f};
    } else {
        JumpTimer = 0.0f;
    }
}

inline void Character::StepTargetMark() {
    const bool marked = checkMainTarget() && !isDead;
    if (engine::SpriteRenderer* mark = myTargetMark.get(); mark != nullptr && mark->enabled() != marked)
        mark->SetEnabled(marked);
}

inline void Character::StepFallen() {
    nowHP = 0.0f;
    if (isFriendly) SpritePitch = {-0.8f, 0.4f, 0.0f};
    for (const engine::Ref<engine::Object>* marker :
         {&Buff_AD_Up_Effect, &Buff_AD_Down_Effect, &Buff_AP_Up_Effect, &Buff_AP_Down_Effect,
          &Buff_Vamp_Effect, &Buff_Crit_Effect, &Buff_Slow_Effect, &Buff_Haste_Effect, &Buff_ADef_Up_Effect,
          &Buff_ADef_Down_Effect, &Buff_MDef_Up_Effect, &Buff_MDef_Down_Effect})
        Show(*marker, false);
    myState = AIState::Dead;
}

inline void Character::StepAlive(float dt) {
    if (isZombie) {
        if (engine::SpriteRenderer* body = mySprite.get()) body->SetColor({0.8f, 0.6f, 1.0f, 1.0f});
    }
    StepDrifts(dt);
    engine::SpriteRenderer* body = mySprite.get();
    const float rest = BodyScale();
    if (body != nullptr) {
        const float breath =
            0.1f * std::sin(static_cast<float>(engine::Time::time()) + static_cast<float>(partyIndex));
        body->transform().SetLocalScale({rest, rest + breath, rest});
    }
    if (engine::Object* fill = HP_Fill.get()) {
        const float h = maxHP > 0.0f ? nowHP / maxHP : 0.0f;
        fill->transform().SetLocalScale({h, 1.0f, 1.0f});
        fill->transform().SetLocalPosition({0.39f * h - 0.39f, 0.0f, 0.0f});
    }
    if (isFriendly) {
        if (nowMP < maxMP) nowMP += kMPRegen * dt;
        if (nowMP > maxMP) nowMP = maxMP;
    }
    const PlayerData* player = PlayerData::one.get();
    if (isPlayer && player != nullptr && BuffRuns(*player, kHPRegenBuff, false)) {
        if (nowHP < maxHP) nowHP += kShopHPRegen * dt;
        if (nowHP > maxHP) nowHP = maxHP;
    }
}

inline void Character::StepSkillCounts(float dt) {
    for (float& count : SkillCount) {
        if (count > 0.0f) count -= isPlayer ? 2.0f * dt : dt * engine::Random::Range(0.8f, 2.0f);
    }
}

inline void Character::StepSmiteCounter(const GameManager& gm, float dt) {
    const PlayerData* player = PlayerData::one.get();
    if (SmiteCounter > 0.0f && player != nullptr && player->nowSmite >= 1) {
        float rate = 1.0f;
        if (BuffRuns(*player, kSmiteHasteBuff, true))
            rate = 5.0f;
        else if (gm.SpecialType == kFreeSmiteMission)
            rate = 3.0f;
        SmiteCounter = std::max(SmiteCounter - rate * dt, 0.0f);
    }
}

inline void Character::StepPose(const GameManager& gm) {
    engine::Transform& self = transform();
    // A fallen party fighter lies where it fell; its formation spot stays where it was.
    if (isFriendly && isDead) {
        self.SetLocalRotation(90.0f);
        self.SetLocalScale({0.6f, 1.0f, 1.0f});
    }
    if (gm.isBattleEnded && !isDead) self.SetLocalRotation(0.0f);
}

void Character::StepTaps() {
    engine::BoxCollider2D* collider = myCollider.get();
    if (collider == nullptr) return;
    // Most frames bring no press at all.
    if (engine::Input::touchCount() == 0 && !engine::Input::GetMouseButtonDown(0)) return;
    std::array<engine::Vec2, 8> taps{};
    std::size_t count = 0;
    if (engine::Input::touchCount() == 0) {
        if (engine::Input::GetMouseButtonDown(0)) taps[count++] = engine::Input::mousePosition();
    } else {
        for (const engine::PointerEvent& e : engine::Input::pointerEvents()) {
            if (e.kind == engine::PointerEvent::Kind::Press && count < taps.size())
                taps[count++] = e.position;
        }
    }
    if (count == 0) return;
    GameManager* gm = GameManager::one.get();
    for (std::size_t i = 0; i < count; ++i) {
        if (engine::Physics2D::RaycastScreen(taps[i]) != collider) continue;
        if (checkMainTarget()) {
            gm->mainTarget = -1;
        } else {
            gm->mainTarget = isFriendly ? partyIndex : partyIndex + 10;
            gm->PlaySound(10);
        }
    }
}

void Character::StepDrifts(float dt) {
    const float W = myData.WaitDelay;
    switch (Drift(WaitDelay, W, kDelayRate * dt)) {
        case 0:
            // Speed is reset as soon as WaitDelay is back at its base, so a speed change lasts no
            // longer than the delay change beside it.
            Speed = myData.MoveSpeed;
            Show(Buff_Haste_Effect, false);
            Show(Buff_Slow_Effect, false);
            break;
        case -1:
            Show(Buff_Haste_Effect, true);
            Show(Buff_Slow_Effect, false);
            break;
        default:
            Show(Buff_Haste_Effect, false);
            Show(Buff_Slow_Effect, true);
            break;
    }
    Drift(AttackDelay, myData.AttackDelay, kDelayRate * dt);
    Drift(Speed, myData.MoveSpeed, kSpeedRate * dt);
    const int ad = Drift(AttackDef, tempADF, kDefenceRate * dt);
    Show(Buff_ADef_Up_Effect, ad == 1);
    Show(Buff_ADef_Down_Effect, ad == -1);
    const int md = Drift(MagicDef, tempMDF, kDefenceRate * dt);
    Show(Buff_MDef_Up_Effect, md == 1);
    Show(Buff_MDef_Down_Effect, md == -1);
}

void Character::SkillRoll() {
    const int R = engine::Random::Range(0, 50);
    // One draw serves both skills. A draw under 10 while skill 0 is still counting falls through
    // to skill 1, which then has about twice its usual chance. After a successful cast the other
    // skill's count is raised to at least 5, which keeps the two casts apart.
    if (R < 10 && SkillCount[0] <= 0.0f) {
        if (CastSkill(0) && SkillCount[1] < 5.0f) SkillCount[1] = 5.0f;
        return;
    }
    if (R < 20 && SkillCount[1] <= 0.0f) {
        if (CastSkill(1) && SkillCount[0] < 5.0f) SkillCount[0] = 5.0f;
    }
}

void Character::MoveToPos(float speed, engine::Vec3 TargetPos) {
    engine::Transform& self = transform();
    if (!initialized || isStunned || isExtacy || isDead) {
        self.SetLocalRotation(0.0f);
        return;
    }
    const engine::Vec3 here = self.localPosition();
    const float d = engine::Vec3::Distance(here, TargetPos);
    const float step = engine::Time::deltaTime() * speed;
    const float m = std::min(speed + 5.0f, 20.0f);
    const float t = static_cast<float>(engine::Time::time());
    // The walking sway swings around -m / 2: at speed 5, m is 10 and the angle runs between -15
    // and 5.
    self.SetLocalRotation(m * std::sin(m * t * speed) - m / 2.0f);
    // Already there: nothing to interpolate (a speed of 0 would divide 0 by 0).
    if (d < step || d == 0.0f) {
        self.SetLocalPosition(TargetPos);
        self.SetLocalRotation(0.0f);
    } else {
        // Lerp takes a fraction of the way, so a step of 0.1 over a distance of 2 becomes 0.05. d
        // is at least step here, so the fighter cannot overshoot.
        self.SetLocalPosition(engine::Vec3::Lerp(here, TargetPos, step / d));
    }
}

}  // namespace game
