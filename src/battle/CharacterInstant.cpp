#include <algorithm>

#include "battle/Character.h"
#include "battle/ProjectileManager.h"
#include "data/SpriteSet.h"
#include "engine/Random.h"
#include "flow/GameManager.h"
#include "progress/PlayerData.h"

namespace game {
namespace {

constexpr int kAllHostile = 4;
constexpr int kMinAffection = -500;

void Sound(int num) {
    if (GameManager* gm = GameManager::one.get()) gm->PlaySound(num);
}

// The sprite list of the table a fighter's row comes from: an enemy's EnemyId names a monster
// (0 and up), a guild member (-1 to -99) or a hero class (-100 and below).
const SpriteSet* SpritesOfRow(const Character& c) {
    int table = c.myType;
    if (table == Character::kEnemyTable && c.setIndex < 0)
        table = c.setIndex >= -99 ? Character::kMemberTable : Character::kHeroTable;
    return Character::Sprites(table);
}

}  // namespace

void Character::InstantSkill(int kind, int num) {
    GameManager* gm = GameManager::one.get();
    const auto n = static_cast<std::size_t>(num);
    // num must be a valid skill slot, since it indexes SkillParam before the kind is even looked
    // at.
    const float P = SkillParam[n];
    switch (kind) {
        case kCloaking:
            StartRoutine(doCloak(P));
            break;
        case kManaBurn:
            CastManaBurn(num);
            break;
        case kFocusFire:
            Sound(29);
            // Only the party's focus: an enemy's target code would name a party slot.
            if (isFriendly && gm != nullptr) {
                // Codes from 10 up name enemy slots and lower ones party slots, the same scheme
                // StepTaps uses, so enemy slot 2 becomes 12.
                gm->mainTarget = myTarget + 10;
                StartRoutine(DoForceTarget(P));
            }
            break;
        case kDispelling:
            CastDispelling(num);
            break;
        case kAbsorb:
            CastAbsorb(num);
            break;
        case kCooldownCut:
            CastCooldownCut(num);
            break;
        case kInvulnerability:
            CastInvulnerability(num);
            break;
        default:
            break;
    }
}

void Character::CastManaBurn(int num) {
    const auto n = static_cast<std::size_t>(num);
    const bool all = SkillTarget[n] == kAllHostile;
    const auto strike = [this, n, all](Character& H) {
        Sound(3);
        MakeLine(ProjectileManager::kLightningLine, H);
        // Burns no more than the target has: a param of 80 against 50 MP takes 50 MP and deals 50
        // damage before magic defence.
        const float a = std::min(SkillParam[n], H.nowMP);
        H.SetEffect(all ? 23 : 24);
        H.nowMP -= a;
        H.Hit(partyIndex, a, 1, false, false, false);
    };
    if (!all) {
        if (Character* H = GetHostile(myTarget)) strike(*H);
        return;
    }
    for (int k = 0; k < GetHostileLength(); ++k)
        if (Character* H = GetHostile(k); H != nullptr && H->isValid()) strike(*H);
}

void Character::CastDispelling(int num) {
    const auto n = static_cast<std::size_t>(num);
    const int T = SkillTarget[n];
    const float P = SkillParam[n];
    const float P2 = SkillParam2[n];
    int i = 0;
    // When getDispellTarget finds nobody, the skill falls back to the current target on the
    // hostile side, or to slot 0 on the friendly side.
    if (T == 1) {
        i = getDispellTarget(false);
        if (i < 0) i = myTarget;
    } else if (T == 2) {
        i = getDispellTarget(true);
        if (i < 0) i = 0;
    }
    Sound(16);
    // Covers one whole side, skipping empty slots and invalid fighters. Code 5 calls it twice,
    // once for each side.
    const auto side = [this, P, P2](bool friends) {
        for (int k = 0; k < kSlots; ++k) {
            Character* c = friends ? GetFriendly(k) : GetHostile(k);
            if (c != nullptr && c->isValid()) c->Dispell(this, P, P2, friends);
        }
    };
    switch (T) {
        case 0:
            Dispell(this, P, P2, true);
            break;
        case 1:
            if (Character* h = GetHostile(i)) h->Dispell(this, P, P2, false);
            break;
        case 2:
            if (Character* f = GetFriendly(i)) f->Dispell(this, P, P2, true);
            break;
        case 3:
            side(true);
            break;
        case 4:
            side(false);
            break;
        case 5:
            side(true);
            side(false);
            break;
        default:
            break;
    }
}

void Character::CastRevival(int num, int dead) {
    const auto n = static_cast<std::size_t>(num);
    const float P = SkillParam[n];
    Sound(18);
    switch (SkillTarget[n]) {
        case 0:
            Resurrect(P);
            break;
        case 2:
            if (Character* f = GetFriendly(dead)) f->Resurrect(P);
            break;
        case 3:
            // Only fallen fighters whose slot is still in use come back; a cleared initialized
            // flag marks a slot as free, as in CastRaiseZombie.
            for (int k = 0; k < kSlots; ++k)
                if (Character* f = GetFriendly(k); f != nullptr && f->isDead && f->initialized)
                    f->Resurrect(P);
            break;
        default:
            break;
    }
}

void Character::CastAbsorb(int num) {
    GameManager* gm = GameManager::one.get();
    PlayerData* player = PlayerData::one.get();
    const float P = SkillParam[static_cast<std::size_t>(num)];
    if (gm != nullptr) StartRoutine(gm->FlashScreen(0.1f));
    Sound(13);
    // The delay changes are gathered and applied after the loop, so each ally is compared with the
    // caster's starting delays. With WaitDelay 2, P 0.5 and allies at 3 and 4, the total is -1.5,
    // which leaves 0.5.
    float waitTotal = 0.0f;
    float attackTotal = 0.0f;
    // Counting from 1 means the fighter in slot 0 is not drained.
    for (int k = 1; k < GetFriendlyLength(); ++k) {
        Character* F = GetFriendly(k);
        if (F == nullptr || !F->isValid()) continue;
        AttckPower += F->AttckPower * P;
        MagicPower += F->MagicPower * P;
        AttackDef += F->AttackDef * P;
        MagicDef += F->MagicDef * P;
        maxHP += F->maxHP * P * 0.5f;
        nowHP += F->nowHP * P;
        nowMP += F->nowMP * P;
        if (WaitDelay < F->WaitDelay) waitTotal += (WaitDelay - F->WaitDelay) * P;
        if (AttackDelay < F->AttackDelay) attackTotal += (AttackDelay - F->AttackDelay) * P;
        ComboRate += F->ComboRate * P;
        CriticalRate += F->CriticalRate * P * 0.5f;
        CriticalMultiply += F->CriticalMultiply * P * 0.5f;
        // HP is zeroed only after its share was taken, and before Hit, whose guard above 80% could
        // otherwise leave an ally at 90 of 100 HP standing. Type 2 keeps defence from softening
        // the blow.
        F->nowHP = 0.0f;
        F->Hit(partyIndex, F->maxHP, 2, false, false, false);
        F->SetEffect(28);
        if (isFriendly && player != nullptr && F->setIndex >= 0 &&
            static_cast<std::size_t>(F->setIndex) < player->AllGuildFaction.size()) {
            int& A = player->AllGuildFaction[static_cast<std::size_t>(F->setIndex)];
            // The draw is bounded by a tenth of the present value, so 200 loses at most 20. A
            // value already below 0 loses nothing, because a negative draw is raised to 0. Halving
            // rounds down: 7 becomes 3.
            int L = std::max(engine::Random::Range(0, A / 10), 0);
            if (F->setIndex == player->EngagedNPC) L /= 2;
            A = std::max(A - L, kMinAffection);
        }
    }
    WaitDelay = std::max(WaitDelay + waitTotal, 0.0f);
    AttackDelay = std::max(AttackDelay + attackTotal, 0.2f);
}

void Character::CastCooldownCut(int num) {
    const float P = SkillParam[static_cast<std::size_t>(num)];
    Sound(17);
    for (int k = 0; k < kSlots; ++k) {
        Character* F = GetFriendly(k);
        if (F == nullptr || !F->isValid()) continue;
        F->SetEffect(25);
        // A cooldown-cutting skill is left out, so it cannot shorten itself or its like. The cut
        // scales the cooldown's length, not the count now running: with P at 0.3, 10 becomes 7,
        // and a second cast makes it 4.9.
        for (std::size_t s = 0; s < 2; ++s)
            if (F->Skill[s] != kCooldownCut) F->SkillCoolDown[s] *= 1.0f - P;
    }
}

void Character::CastInvulnerability(int num) {
    const auto n = static_cast<std::size_t>(num);
    const float P = SkillParam[n];
    Sound(17);
    switch (SkillTarget[n]) {
        case 0:
            Invincible(P);
            break;
        case 2: {
            // A negative slot means there is nobody to protect, and the cast then does no more
            // than play its sound.
            const int i = getHealTarget();
            if (Character* f = i >= 0 ? GetFriendly(i) : nullptr) f->Invincible(P);
            break;
        }
        case 3:
            for (int k = 0; k < kSlots; ++k)
                if (Character* f = GetFriendly(k); f != nullptr && f->isValid()) f->Invincible(P);
            break;
        default:
            break;
    }
}

void Character::CastRaiseZombie(int target) {
    GameManager* gm = GameManager::one.get();
    Character* H = GetHostile(target);
    if (gm == nullptr || H == nullptr) return;
    Sound(13);
    const auto freeSlot = [gm] {
        for (int l = 0; l < kSlots; ++l) {
            const Character* c = gm->BossMob[static_cast<std::size_t>(l)].get();
            if (c != nullptr && !c->initialized) return l;
        }
        return -1;
    };
    // An unused slot is preferred. Failing that, the slots of all fallen fighters in BossMob are
    // freed at once and the search is repeated. If that fails too, nothing is raised, though the
    // sound has already played.
    int l = freeSlot();
    if (l < 0) {
        for (const engine::Ref<Character>& c : gm->BossMob)
            if (c && c->isDead) c->initialized = false;
        l = freeSlot();
    }
    if (l < 0) return;
    Character* zombie = gm->BossMob[static_cast<std::size_t>(l)].get();
    H->SetEffect(28);
    // The raised fighter's sprite is hidden because the zombie is set up at the same position,
    // from the same row and level.
    if (engine::SpriteRenderer* body = H->mySprite.get()) body->SetEnabled(false);
    H->isZombie = true;
    zombie->InitializeZombie(H->myData, H->level, H->transform().localPosition());
    // The zombie's picture comes from the sprite list of the raised row's own table.
    const SpriteSet* sprites = SpritesOfRow(*H);
    zombie->ShowBody(sprites != nullptr ? sprites->Image(H->Image) : std::string(), true);
}

}  // namespace game
