/*
 * Runs a fighter's timed buffs and debuffs as coroutines. SetBuff picks one by type number: types
 * 1 and 2 change HP or MP in ticks, while 3 to 6 share ValueBuffRoutine, which keeps an entry in
 * valueBuffs while it runs and has the matching stat summed again when the entry comes or goes.
 * Running routines poll RemoveBuff and RemoveDeBuff, and a dispelled one pays DebuffOwner through
 * DispelReward. EndValueBuffs empties the list, and a waiting routine then finds its own id gone
 * and stops.
 */
#include <algorithm>

#include "battle/Character.h"
#include "engine/Time.h"
#include "flow/ScreenSwitch.h"

namespace game {
namespace {

constexpr float kTick = 0.2f;
// The counter grows by 0.2 a tick and must exceed 0.5, so the effect shows on every third tick
// (0.2, 0.4, 0.6), about every 0.6 seconds.
constexpr float kTickEffectEvery = 0.5f;
constexpr int kMixedDamage = 3;

using screen_switch::Show;

}  // namespace

void Character::SetBuff(int caster, int type, float param, float duration) {
    switch (type) {
        case 1:
            StartRoutine(BuffRegenHP(caster, param, duration));
            break;
        case 2:
            StartRoutine(BuffRegenMP(param, duration));
            break;
        case 3:
            StartRoutine(BuffAD(param, duration));
            break;
        case 4:
            StartRoutine(BuffAP(param, duration));
            break;
        case 5:
            StartRoutine(BuffVamp(param, duration));
            break;
        case 6:
            StartRoutine(BuffCrit(param, duration));
            break;
        default:
            break;
    }
}

bool Character::BuffRemoved(float amount) const {
    // The sign picks the flag, so an amount of exactly 0 matches neither and runs its full time.
    return (amount < 0.0f && RemoveDeBuff) || (amount > 0.0f && RemoveBuff);
}

void Character::DispelReward() {
    Character* owner = DebuffOwner.get();
    if (owner == nullptr) return;
    owner->Recover(DebuffBonusHP, false);
    owner->GetMana(DebuffBonusMP);
}

// Returns a reference so that SumValueBuffs can overwrite the stat in place. Type 6 arrives
// through the default case.
float& Character::BuffSum(int type) {
    switch (type) {
        case 3:
            return bonusAD;
        case 4:
            return bonusAP;
        case 5:
            return Vamp;
        default:
            return CritUp;
    }
}

void Character::SumValueBuffs(int type) {
    // Summed afresh from the running buffs, so that once they have all ended the sum is exactly 0
    // and a debuff's ending takes away only what it added.
    float sum = 0.0f;
    for (const ValueBuff& b : valueBuffs)
        if (b.type == type) sum += b.amount;
    // The stat is overwritten, not adjusted: entries of 10 and -4 give 6 whatever stood there
    // before.
    BuffSum(type) = sum;
}

bool Character::ValueBuffRuns(int id) const {
    for (const ValueBuff& b : valueBuffs)
        if (b.id == id) return true;
    return false;
}

int Character::RunningValueBuffs(int type) const {
    return static_cast<int>(std::count_if(valueBuffs.begin(), valueBuffs.end(),
                                          [type](const ValueBuff& b) { return b.type == type; }));
}

void Character::ShowBuffMarkers(int type, float amount, bool on) {
    switch (type) {
        case 3:
            Show(Buff_AD_Up_Effect, on && amount > 0.0f);
            Show(Buff_AD_Down_Effect, on && amount <= 0.0f);
            break;
        case 4:
            Show(Buff_AP_Up_Effect, on && amount > 0.0f);
            Show(Buff_AP_Down_Effect, on && amount <= 0.0f);
            break;
        case 5:
            Show(Buff_Vamp_Effect, on);
            break;
        default:
            Show(Buff_Crit_Effect, on);
            break;
    }
}

void Character::EndValueBuffs() {
    // The markers go first, because the entries tell which ones to hide.
    for (const ValueBuff& b : valueBuffs)
        ShowBuffMarkers(b.type, b.amount, false);
    valueBuffs.clear();
    bonusAD = bonusAP = Vamp = CritUp = 0.0f;
}

engine::Routine Character::BuffAD(float param, float duration) {
    return ValueBuffRoutine(3, param, duration);
}
engine::Routine Character::BuffAP(float param, float duration) {
    return ValueBuffRoutine(4, param, duration);
}
engine::Routine Character::BuffVamp(float param, float duration) {
    return ValueBuffRoutine(5, param, duration);
}
engine::Routine Character::BuffCrit(float param, float duration) {
    return ValueBuffRoutine(6, param, duration);
}

engine::Routine Character::ValueBuffRoutine(int type, float param, float duration) {
    // The id, not the type, ties this routine to its entry, because several buffs of one type can
    // run together.
    const int id = nextValueBuff++;
    valueBuffs.push_back({id, type, param});
    SumValueBuffs(type);
    ShowBuffMarkers(type, param, true);
    float elapsed = 0.0f;
    while (elapsed < duration) {
        // Ended already, without reward, when the fighter's stats were set anew.
        if (!ValueBuffRuns(id)) co_return;
        if (BuffRemoved(param)) {
            DispelReward();
            break;
        }
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    // The list can also be emptied during the last wait, when the loop ends on time without
    // checking again. Leaving here keeps this buff from touching sums and markers set since.
    if (!ValueBuffRuns(id)) co_return;
    std::erase_if(valueBuffs, [id](const ValueBuff& b) { return b.id == id; });
    SumValueBuffs(type);
    ShowBuffMarkers(type, param, false);
}

engine::Routine Character::BuffRegenHP(int caster, float param, float duration) {
    float counter = 0.0f;
    for (float elapsed = 0.0f; elapsed < duration; elapsed += kTick) {
        if (isDead) {
            nowHP = 0.0f;
            UpdateUI();
            co_return;
        }
        // A fighter at 0 HP that is not yet flagged dead is passed over, so healing cannot lift it
        // back up, though the buff's time still runs.
        if (nowHP > 0.0f) {
            if (BuffRemoved(param)) {
                DispelReward();
                co_return;
            }
            counter += kTick;
            if (counter > kTickEffectEvery) {
                SetEffect(param > 0.0f ? 16 : 22);
                counter = 0.0f;
            }
            const float amount = param < 0.0f && isInvinvible ? 0.0f : param;
            if (param > 0.0f) {
                nowHP += amount * kTick;
            } else {
                // Damage over time goes through Hit with noDead set, so defences reduce it and at
                // least 1 HP is left. A param of -10 asks for 2 damage a tick.
                Hit(caster, amount * -kTick, kMixedDamage, false, false, true);
                if (param < 0.0f && nowHP <= 1.0f) nowHP = 1.0f;
            }
            if (nowHP > maxHP) nowHP = maxHP;
            UpdateUI();
        }
        co_await engine::WaitSeconds(static_cast<double>(kTick));
    }
}

engine::Routine Character::BuffRegenMP(float param, float duration) {
    float counter = 0.0f;
    for (float elapsed = 0.0f; elapsed < duration; elapsed += kTick) {
        if (isDead) {
            nowMP = 0.0f;
            UpdateUI();
            co_return;
        }
        if (BuffRemoved(param)) {
            DispelReward();
            co_return;
        }
        counter += kTick;
        if (counter > kTickEffectEvery) {
            SetEffect(param > 0.0f ? 15 : 23);
            counter = 0.0f;
        }
        nowMP += param * kTick;
        // A negative param drains, so the lower bound matters too: 1 MP with a param of -10 would
        // otherwise become -1.
        nowMP = std::max(std::min(nowMP, maxMP), 0.0f);
        UpdateUI();
        co_await engine::WaitSeconds(static_cast<double>(kTick));
    }
}

}  // namespace game
