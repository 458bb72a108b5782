/*
 * Applies one blow to a fighter and shows the result. Hit reduces the raw damage by the defence
 * that fits the attack type, adjusts it for the fighter's state and for attacker class against
 * defender race, and takes it from nowHP. It then shows a number and either calls Die or starts
 * the recoil in HitMotion. With noDead set, as damage over time uses it, at least 1 HP is left and
 * the sounds, effects and death handling are skipped.
 */
#include <algorithm>
#include <cmath>

#include "battle/Character.h"
#include "battle/CosmeticRandom.h"
#include "battle/DamageText.h"
#include "battle/LastHPText.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "flow/GameManager.h"
#include "flow/ScreenSwitch.h"
#include "progress/PlayerData.h"

namespace game {
namespace {

constexpr float kProjectileDefence = 1.2f;
constexpr float kExtacyCut = 0.3f;
constexpr float kGuardShare = 0.8f;
constexpr float kStunCut = 0.5f;
// The smallest reduction divisor: at most ten times the damage, however low a defence falls.
constexpr float kMinDivisor = 10.0f;

struct Matchup {
    int attackerClass;
    int defenderRace;
    float factor;
};
// A pair that is not listed counts as 1: 100 damage from class 4 becomes 200 against race 4 but
// stays 100 against race 5.
constexpr Matchup kMatchups[] = {
    {1, 1, 1.2f}, {1, 3, 0.9f}, {1, 7, 0.8f}, {2, 4, 0.9f}, {2, 5, 1.2f},
    {3, 3, 1.5f}, {3, 4, 1.1f}, {4, 3, 1.5f}, {4, 4, 2.0f}, {4, 8, 2.0f},
};

using screen_switch::Show;

}  // namespace

float Character::ClassRaceMatchup(int attackerClass, int defenderRace) {
    for (const Matchup& m : kMatchups) {
        if (m.attackerClass == attackerClass && m.defenderRace == defenderRace) return m.factor;
    }
    return 1.0f;
}

float Character::DefenceDivisor(float scaledDefence) {
    return std::max(scaledDefence, kMinDivisor);
}

// Returns a copy placed over a world position, or null without a game manager or template. With no
// main camera the copy still comes back, but unplaced. Hit fills in the text fields before it
// activates the copy.
engine::Object* Character::ShowOnCanvas(const engine::Template& t, engine::Vec3 world) {
    const GameManager* gm = GameManager::one.get();
    if (gm == nullptr || !t) return nullptr;
    engine::Object* copy = engine::Instantiate(t, gm->myUICanvas.get());
    if (copy == nullptr) return nullptr;
    if (const engine::Camera* camera = engine::Camera::main()) {
        // Viewport coordinates are fractions of the screen, so 0.5 across a width of 1000 becomes
        // pixel 500.
        const engine::Vec3 viewport = camera->WorldToViewportPoint(world);
        const engine::Vec2 screen{viewport.x * static_cast<float>(engine::Screen::width()),
                                  viewport.y * static_cast<float>(engine::Screen::height())};
        // Through the canvas's own mapping, so the point holds before the canvas is first laid out.
        const engine::Object* parent = copy->parent();
        if (const engine::Canvas* canvas =
                parent != nullptr ? parent->GetComponent<engine::Canvas>() : nullptr)
            copy->transform().SetLocalPosition(engine::Vec3(canvas->ScreenToCanvas(screen)));
        else
            copy->transform().SetPosition(engine::Vec3(screen));
    }
    return copy;
}

void Character::Hit(int index, float Damage, int AttackType, bool isCritical, bool projectile, bool noDead) {
    GameManager* gm = GameManager::one.get();
    // A cloaked or invincible fighter ignores the blow entirely: no damage, number, sound or
    // recoil.
    if (gm == nullptr || !initialized || isCloaking || isInvinvible) return;
    Character* attacker = GetHostile(index);

    // A projectile makes defence count 1.2 times. With AttackDef at 100, 110 damage of type 0
    // becomes 55 normally (divisor 200) and 50 as a projectile (divisor 220).
    const float F = projectile ? kProjectileDefence : 1.0f;
    float damage = Damage;
    int sound = -1;
    switch (AttackType) {
        case 0:
            damage = damage * 100.0f / DefenceDivisor(F * AttackDef + 100.0f);
            sound = 0;
            break;
        case 1:
            damage = damage * 100.0f / DefenceDivisor(F * MagicDef + 100.0f);
            sound = 14;
            break;
        case 3:
            damage = damage * 100.0f / DefenceDivisor(F * (AttackDef + MagicDef) + 100.0f);
            break;
        // Other types, such as the 2 that CastAbsorb passes, are not reduced by defence.
        default:
            sound = 5;
            break;
    }
    if ((AttackType == 0 || AttackType == 1) && !isFriendly && index == 0) gm->LastClass = -1;
    if (!noDead && sound >= 0) gm->PlaySound(sound);

    if (isExtacy) damage *= kExtacyCut;
    if (!noDead) SetEffect(27);
    // Above 80% of maxHP, a blow larger than the current HP is cut to one less than it: at 90 of
    // 100 HP, 150 becomes 89. The matchup factor is applied after this.
    if (nowHP > kGuardShare * maxHP && damage > nowHP) damage = nowHP - 1.0f;
    damage = std::fabs(damage);
    if (attacker != nullptr) {
        damage *= ClassRaceMatchup(attacker->Class, Race);
        attacker->DamageDeal += static_cast<int>(damage);
    }

    nowHP -= damage;
    if (noDead && nowHP < 1.0f) nowHP = 1.0f;
    if (nowHP > maxHP) nowHP = maxHP;
    // A blow that lands also shortens a running stun by 0.5, but not below 0.
    if (StunTime > 0.0f) StunTime = std::max(StunTime - kStunCut, 0.0f);

    if (damage > 0.0f && !gm->isBattleEnded) {
        if (!noDead) {
            SetEffect(AttackType == 1 ? 14 : 13);
            SetEffect(17);
        }
        const engine::Vec3 offset{CosmeticRandom::Range(-0.1f, 0.1f), CosmeticRandom::Range(0.1f, 0.3f),
                                  0.0f};
        if (engine::Object* number = ShowOnCanvas(gm->DamageNumText, transform().position() + offset)) {
            if (DamageText* text = number->GetComponent<DamageText>()) {
                // From 1 up the fraction is dropped (12.7 becomes 12). Below 1 it is kept, since
                // truncating 0.4 would give 0.
                text->Damage = damage >= 1.0f ? std::trunc(damage) : damage;
                text->DamageType = AttackType;
                text->isCritical = isCritical;
                text->isPlayer = !isFriendly && attacker != nullptr && attacker->isPlayer;
            }
            number->SetActive(true);
        }
    }

    if (!noDead) {
        if (nowHP <= 0.0f) {
            Die(index);
            // A dungeon member replaced in place by Die stands again and keeps its read-outs.
            if (isDead) {
                Show(HP_Bar.get(), false);
                if (engine::WorldText* tag = NameTag.get()) Show(&tag->object(), false);
                if (engine::SpriteRenderer* shadow = myShadow.get()) Show(&shadow->object(), false);
                if (engine::SpriteRenderer* glow = myGlow.get()) glow->SetEnabled(false);
                if (engine::SpriteRenderer* mark = myTargetMark.get()) mark->SetEnabled(false);
            }
        } else {
            // The warning is for the last enemy standing: at most one valid fighter in BossMob,
            // with HP no higher than SmiteDamage.
            int living = 0;
            for (const engine::Ref<Character>& enemy : gm->BossMob) {
                if (enemy && enemy->isValid()) ++living;
            }
            const PlayerData* player = PlayerData::one.get();
            if (living <= 1 && !isFriendly && player != nullptr &&
                nowHP <= static_cast<float>(player->SmiteDamage)) {
                if (engine::Object* warning = ShowOnCanvas(gm->LastHPText, transform().position())) {
                    if (LastHPText* text = warning->GetComponent<LastHPText>()) {
                        text->LifeTime = (600.0f - nowHP) / 600.0f;
                        text->HP = static_cast<int>(nowHP);
                    }
                    warning->SetActive(true);
                }
            }
            if (!CorHitMotion) CorHitMotion = StartRoutine(HitMotion());
        }
    }
    UpdateUI();
}

engine::Routine Character::HitMotion() {
    if (!initialized) co_return;
    constexpr float kPhase = 0.01f;
    float t = 0.0f;
    // The test comes after the wait, so the upward offset lasts at least one frame even if that
    // frame is longer than 0.01 seconds. Update adds SpritePitch to the sprite's position.
    do {
        SpritePitch = {0.0f, 0.1f, 0.0f};
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    } while (t < kPhase);
    for (float u = 0.0f; u < kPhase; u += engine::Time::deltaTime()) {
        SpritePitch = {0.0f, -0.1f, 0.0f};
        co_await engine::NextFrame();
    }
    SpritePitch = {0.0f, 0.0f, 0.0f};
}

}  // namespace game
