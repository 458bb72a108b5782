/*
 * Applies healing, temporary conditions, dispelling and revival to a fighter. Most conditions are
 * routines that set a flag, count time frame by frame and clear the flag at the end, while other
 * code reads the flag meanwhile. RemoveBuff and RemoveDeBuff are the signals that end the running
 * routines early. Dispell restores the lasting changes to speed and defence itself and starts the
 * routine that ends the timed ones.
 */
#include <algorithm>

#include "battle/Character.h"
#include "battle/Enemy.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "flow/GameManager.h"
#include "flow/ScreenSwitch.h"
#include "progress/PlayerData.h"

namespace game {
namespace {

// Seconds between flips of the glow, at most about twenty flips a second.
constexpr float kBlink = 0.05f;
constexpr float kWindow = 0.2f;

void Tint(const engine::Ref<engine::SpriteRenderer>& sprite, engine::Color c) {
    if (engine::SpriteRenderer* body = sprite.get()) body->SetColor(c);
}

using screen_switch::Show;

}  // namespace

// Limited at the top only: 90 plus 20 with a maximum of 100 gives 100.
void Character::GetMana(float mana) {
    nowMP = std::min(nowMP + mana, maxMP);
}

void Character::Recover(float heal, bool extacy) {
    if (!initialized || isDead) return;
    SetEffect(10);
    SetEffect(12);
    if (extacy) StartRoutine(doExtacy(0.4f, 0.2f));
    nowHP = std::min(nowHP + heal, maxHP);
    UpdateUI();
}

// While isExtacy is set, CastSkill refuses and MoveSkill gives up at its start. Setting myState to
// Back also ends a walk in progress.
engine::Routine Character::doExtacy(float Up, float Down) {
    engine::Transform& self = transform();
    self.SetLocalRotation(0.0f);
    isExtacy = true;
    myState = AIState::Back;
    // Varies the height, so fighters healed together do not all rise alike. At 0.5 the peak of a
    // 0.4 second rise would be about 0.2, at 1.0 about 0.4.
    const float factor = engine::Random::Range(0.6f, 1.0f);
    float height = 0.0f;
    for (float t = 0.0f; t < Up;) {
        SpritePitch = {0.0f, t * factor, 0.0f};
        height = t * factor;
        self.SetLocalRotation(t * -5.0f);
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    for (float t = 0.0f; t < Down;) {
        self.SetLocalRotation(0.0f);
        // Sinks evenly from the last height reached: halfway through Down, half of it is left.
        SpritePitch = {0.0f, height * (1.0f - t / Down), 0.0f};
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    isExtacy = false;
    // The loop ends before the height reaches exactly zero, so the pose is set level here.
    SpritePitch = {0.0f, 0.0f, 0.0f};
    self.SetLocalRotation(0.0f);
}

// Each call adds to a shared count and runs its own timer. RemoveBuff ends it before its time.
engine::Routine Character::doCloak(float duration) {
    ++cloaks;
    isCloaking = true;
    Tint(mySprite, {1.0f, 1.0f, 1.0f, 0.2f});
    for (float t = 0.0f; t < duration && !RemoveBuff;) {
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    // Overlapping cloaks: only the last one to end uncovers the fighter.
    cloaks = std::max(cloaks - 1, 0);
    if (cloaks > 0) co_return;
    isCloaking = false;
    Tint(mySprite, {1.0f, 1.0f, 1.0f, 1.0f});
}

void Character::Invincible(float duration) {
    StartRoutine(doInvincible(duration));
}

// Overlapping calls are counted as in doCloak. With 2 and 5 seconds started together, the first to
// finish returns early and the fighter stays protected until the second ends.
engine::Routine Character::doInvincible(float duration) {
    ++invincibles;
    isInvinvible = true;
    bool glow = true;
    float blink = 0.0f;
    for (float t = 0.0f; t < duration;) {
        blink += engine::Time::deltaTime();
        if (blink >= kBlink) {
            glow = !glow;
            blink = 0.0f;
        }
        if (engine::SpriteRenderer* g = myGlow.get()) g->SetEnabled(glow);
        // Checked before the wait, so a dispel takes effect without another frame of protection
        // from this routine.
        if (RemoveBuff) break;
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    invincibles = std::max(invincibles - 1, 0);
    if (invincibles > 0) co_return;
    if (engine::SpriteRenderer* g = myGlow.get()) g->SetEnabled(false);
    isInvinvible = false;
}

// Invincibility is tested only when the stun begins; it does not lift a stun already running.
void Character::Stun(float duration) {
    if (isInvinvible) return;
    StartRoutine(doStun(duration));
}

engine::Routine Character::doStun(float duration) {
    transform().SetLocalRotation(0.0f);
    if (GameManager* gm = GameManager::one.get()) gm->PlaySound(30);
    isStunned = true;
    StunTime = duration;
    Show(StunEffect, true);
    Tint(mySprite, {1.0f, 0.0f, 0.0f, 1.0f});
    while (StunTime > 0.0f) {
        StunTime -= engine::Time::deltaTime();
        // A dispelled stun pays the reward, one that simply runs out does not. Both go through the
        // same clean-up below.
        if (RemoveDeBuff) {
            DispelReward();
            break;
        }
        co_await engine::NextFrame();
    }
    isStunned = false;
    Show(StunEffect, false);
    Tint(mySprite, {1.0f, 1.0f, 1.0f, 1.0f});
}

engine::Routine Character::DoForceTarget(float duration) {
    if (GameManager* gm = GameManager::one.get()) gm->forceTarget = true;
    co_await engine::WaitSeconds(static_cast<double>(duration));
    // The manager is fetched again, because it may have gone during the wait.
    if (GameManager* gm = GameManager::one.get()) gm->forceTarget = false;
}

engine::Routine Character::RemoveAllDebuff() {
    return EndEffects(true);
}

engine::Routine Character::RemoveAllBuff() {
    return EndEffects(false);
}

// For a friend this removes harm, for a foe it removes benefits. The owner and bonuses are stored
// first, since DispelReward takes no arguments. Each of the three checks that finds something pays
// its own reward.
void Character::Dispell(Character* Owner, float getHP, float getMP, bool ForFriend) {
    DebuffOwner = Owner;
    DebuffBonusHP = getHP;
    DebuffBonusMP = getMP;
    // A wait longer than the base means slowed, a shorter one hastened. With a base of 2.0, a
    // friend at 3.0 is reset and a foe at 3.0 is left slowed.
    const bool slowed = ForFriend ? WaitDelay > myData.WaitDelay : WaitDelay < myData.WaitDelay;
    if (slowed) {
        WaitDelay = myData.WaitDelay;
        AttackDelay = myData.AttackDelay;
        Speed = myData.MoveSpeed;
        DispelReward();
    }
    if (ForFriend ? AttackDef < tempADF : AttackDef > tempADF) {
        AttackDef = tempADF;
        DispelReward();
    }
    if (ForFriend ? MagicDef < tempMDF : MagicDef > tempMDF) {
        MagicDef = tempMDF;
        DispelReward();
    }
    StartRoutine(ForFriend ? RemoveAllDebuff() : RemoveAllBuff());
}

// HP is a percentage of the maximum: 30 with a maximum of 200 gives 60, and anything over 100 is
// capped. Living fighters are left alone.
void Character::Resurrect(float HP) {
    if (!isDead || !initialized) return;
    isDead = false;
    nowHP = std::min(maxHP * HP / 100.0f, maxHP);
    SetEffect(29);
    // Applies to guild members, not the player, and only when setIndex fits the list.
    if (isFriendly && !isPlayer) {
        PlayerData* player = PlayerData::one.get();
        if (player != nullptr && setIndex >= 0 &&
            static_cast<std::size_t>(setIndex) < player->AllGuildFaction.size())
            player->AllGuildFaction[static_cast<std::size_t>(setIndex)] += engine::Random::Range(0, 50);
    }
    // A dying enemy's routine would hide the body again once it has run.
    if (auto* enemy = dynamic_cast<Enemy*>(this); enemy != nullptr && enemy->corDie) {
        StopRoutine(enemy->corDie);
        enemy->corDie = {};
    }
    engine::Transform& self = transform();
    self.SetLocalRotation(0.0f);
    self.SetLocalScale(engine::Vec3::One());
    SpritePitch = {0.0f, 0.0f, 0.0f};
    // Shown again: an enemy's death and a member's rise as a zombie hide the body.
    if (engine::SpriteRenderer* body = mySprite.get()) body->SetEnabled(true);
    Show(HP_Bar, true);
    if (engine::WorldText* tag = NameTag.get()) tag->object().SetActive(true);
    if (engine::SpriteRenderer* shadow = myShadow.get()) shadow->object().SetActive(true);
    myState = AIState::Back;
}

}  // namespace game
