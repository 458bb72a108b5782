/*
 * Chooses the slot that a skill should go to, one search per purpose. The searches walk the slots
 * in order and return an index, with -1 for nobody except in getBuffTarget. For the player's
 * fighter, a valid choice held in GameManager overrides the searches among living friends.
 * Otherwise ties go to the lowest slot, because a later one must be strictly better.
 */
#include <array>

#include "battle/Character.h"
#include "engine/Random.h"
#include "flow/GameManager.h"

namespace game {
namespace {

// Starting value for searches for the lowest score, far above ordinary health scores.
constexpr float kNoScore = 90000000.0f;
// Fighters other than the player heal only friends below 90 percent health.
constexpr float kHealThreshold = 0.9f;

// Lower means in greater need, mixing the share of health left with the amount. 50 of 100 scores
// 550 and 450 of 1000 scores 900, so the first is helped before the second despite its higher
// share. A maximum of zero is kept out of the division.
float HPScore(const Character& c) {
    return (c.maxHP > 0.0f ? c.nowHP / c.maxHP : 0.0f) * 1000.0f + c.nowHP;
}

// Reads conditions from the effect objects on display; a missing object counts as not shown.
int Shown(std::initializer_list<const engine::Ref<engine::Object>*> markers) {
    int n = 0;
    for (const engine::Ref<engine::Object>* marker : markers) {
        const engine::Object* o = marker->get();
        n += o != nullptr && o->activeSelf() ? 1 : 0;
    }
    return n;
}

}  // namespace

namespace {

// The guild master's own choice of a party fighter, when it still stands; a fallen choice is
// dropped. -1 when the ordinary search decides.
int PlayerChoice(const Character& caster) {
    GameManager* gm = GameManager::one.get();
    if (gm == nullptr || !caster.isPlayer || gm->mainTarget < 0 || gm->mainTarget > 3) return -1;
    const Character* chosen = caster.GetFriendly(gm->mainTarget);
    if (chosen != nullptr && chosen->isValid()) return gm->mainTarget;
    // Clearing the choice changes the shared manager even though the callers are const, so later
    // searches no longer see it.
    gm->mainTarget = -1;
    return -1;
}

}  // namespace

// Friends are ranked by harmful effects shown, hostiles by helpful ones. Someone with none is not
// picked by the count, but the player's choice is returned without counting.
int Character::getDispellTarget(bool friends) const {
    if (friends) {
        if (const int chosen = PlayerChoice(*this); chosen >= 0) return chosen;
    }
    int best = -1;
    int bestCount = 0;
    for (int k = 0; k < kSlots; ++k) {
        const Character* c = friends ? GetFriendly(k) : GetHostile(k);
        if (c == nullptr || !c->isValid()) continue;
        const int count =
            friends ? Shown({&c->StunEffect, &c->Buff_AD_Down_Effect, &c->Buff_AP_Down_Effect,
                             &c->Buff_Slow_Effect, &c->Buff_ADef_Down_Effect, &c->Buff_MDef_Down_Effect})
                    : Shown({&c->Buff_AD_Up_Effect, &c->Buff_AP_Up_Effect, &c->Buff_Vamp_Effect,
                             &c->Buff_Crit_Effect, &c->Buff_Haste_Effect, &c->Buff_ADef_Up_Effect,
                             &c->Buff_MDef_Up_Effect});
        if (count > bestCount) {
            bestCount = count;
            best = k;
        }
    }
    return best;
}

int Character::getHealTarget() const {
    if (const int chosen = PlayerChoice(*this); chosen >= 0) return chosen;
    int best = -1;
    float bestScore = kNoScore;
    for (int k = 0; k < kSlots; ++k) {
        const Character* c = GetFriendly(k);
        if (c == nullptr || !c->isValid()) continue;
        // The player may heal a friend at full health; for others a friend at 95 of 100 is passed
        // over.
        const bool qualifies = isPlayer || (c->maxHP > 0.0f && c->nowHP / c->maxHP < kHealThreshold);
        const float score = HPScore(*c);
        if (qualifies && score < bestScore) {
            bestScore = score;
            best = k;
        }
    }
    return best;
}

// 1 compares magic power, any other value physical. Starting from 0 means a fighter without power
// is never picked by the search.
int Character::getPowerBuffTarget(int attType) const {
    if (const int chosen = PlayerChoice(*this); chosen >= 0) return chosen;
    int best = -1;
    float bestPower = 0.0f;
    for (int k = 0; k < kSlots; ++k) {
        const Character* c = GetFriendly(k);
        if (c == nullptr || !c->isValid()) continue;
        const float power = attType == 1 ? c->MagicPower : c->AttckPower;
        if (power > bestPower) {
            bestPower = power;
            best = k;
        }
    }
    return best;
}

int Character::getBuffTarget() const {
    if (const int chosen = PlayerChoice(*this); chosen >= 0) return chosen;
    // Starts with the caster's own slot, so there is a result even when no friend is valid.
    int best = partyIndex;
    float bestScore = kNoScore;
    for (int k = 0; k < kSlots; ++k) {
        const Character* c = GetFriendly(k);
        if (c == nullptr || !c->isValid()) continue;
        const float score = HPScore(*c);
        if (score < bestScore) {
            bestScore = score;
            best = k;
        }
    }
    return best;
}

// Keeps overwriting the result, so with slots 1 and 3 fallen it returns 3.
int Character::getDeadTarget(bool mySide) const {
    int found = -1;
    for (int k = 0; k < kSlots; ++k) {
        const Character* c = mySide ? GetFriendly(k) : GetHostile(k);
        if (c != nullptr && c->isDead && c->initialized) found = k;
    }
    return found;
}

// Picks at random among the first three fallen hostiles, skipping slot 0 and those already
// zombies. With 1, 3, 4 and 5 fallen, only 1, 3 and 4 can be drawn.
int Character::getDeadTargetEnemy() const {
    if (GetHostileLength() < 2) return -1;
    std::array<int, kSlots> fallen{};
    int count = 0;
    for (int k = 1; k < GetHostileLength() && count < 3; ++k) {
        const Character* c = GetHostile(k);
        if (c != nullptr && c->isDead && c->initialized && !c->isZombie)
            fallen[static_cast<std::size_t>(count++)] = k;
    }
    if (count == 0) return -1;
    // The upper end of the range is excluded, so the index stays within the filled entries; the
    // check above keeps count from being zero.
    return fallen[static_cast<std::size_t>(engine::Random::Range(0, count))];
}

}  // namespace game
