#include "battle/Enemy.h"

#include <algorithm>
#include <string>

#include "battle/BossUI.h"
#include "battle/LastHPText.h"
#include "data/SpriteSet.h"
#include "data/StageData.h"
#include "data/StageManager.h"
#include "data/StringStore_Google.h"
#include "engine/DateTime.h"
#include "engine/Random.h"
#include "engine/TextUtil.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "engine/ui/PictureSource.h"
#include "flow/GameManager.h"
#include "progress/PlayerData.h"

namespace game {
namespace {

constexpr int kAnyoneWinsMission = 7;
constexpr int kSpouseBuff = 4;
constexpr int kUndead = 3;

template <class T>
T* ChildComponent(engine::Object& bar, std::size_t child) {
    engine::Object* o = bar.GetChild(child);
    return o != nullptr ? o->GetComponent<T>() : nullptr;
}

}  // namespace

Enemy::Enemy() {
    isFriendly = false;
    myType = kEnemyTable;
    isDead = false;
    initialized = false;
    myTarget = 0;
}

// Slots are given order 3 - slot, so slot 0 takes the last entry, {1.8, 1.9}, in a pair or a
// larger group. A pair uses only orders 2 and 3, which is why the first two entries of kTwo are
// zero.
engine::Vec2 Enemy::Formation(int count, int order) {
    if (order < 0 || order > 3) return {0.0f, 0.0f};
    if (count <= 1) return {1.2f, 1.9f};
    static constexpr engine::Vec2 kTwo[] = {{0.0f, 0.0f}, {0.0f, 0.0f}, {1.2f, 2.6f}, {1.8f, 1.9f}};
    static constexpr engine::Vec2 kMany[] = {{0.6f, 2.0f}, {1.0f, 2.6f}, {1.4f, 1.3f}, {1.8f, 1.9f}};
    return count == 2 ? kTwo[order] : kMany[order];
}

// Later tests overwrite earlier ones, so race outranks row: row 42 with race 0 gives family 1, but
// with race 3 it gives 4.
int Enemy::MonsterFamily(int row, int race) {
    int family = 0;
    if (row >= 40 && row <= 44) family = 1;
    if (row >= 45 && row <= 55) family = 2;
    if (race == 1) family = 3;
    if (race == 3) family = 4;
    if (race == 5) family = 5;
    if (race == 4) family = 6;
    return family;
}

int Enemy::DrawEnemyId(const StageSet& row, int slot) {
    const int ids[] = {row.Mob1, row.Mob2, row.Mob3, row.Mob4};
    const int own = slot >= 0 && slot < 4 ? ids[slot] : row.Mob1;
    if (row.Random == 0) return own;
    if (row.Random <= 1) {
        const int r = engine::Random::Range(0, 5);
        // Only draws of 1 to 3 choose Mob2 to Mob4; the other draws fall to Mob1, which is
        // therefore the likeliest.
        return r >= 1 && r <= 3 ? ids[r] : row.Mob1;
    }
    const int r = engine::Random::Range(0, row.Random);
    // Above 1, Random is the width of a span of ids starting at the slot's own. The draw moves
    // away from zero, so the sign is kept: with a draw of 2, id 20 becomes 22 and -20 becomes -22.
    return own >= 1 ? own + r : own - r;
}

void Enemy::SetPosition(bool isInstant) {
    const GameManager* gm = GameManager::one.get();
    const engine::Vec2 spot = Formation(gm != nullptr ? gm->bossCount : 1, orderIndex);
    // Depth is derived from height, so fighters standing higher get a larger z: a spot at y 2.6
    // gives -0.4 and one at 1.3 gives -1.7, before PitchZ. Without isInstant only the target
    // changes and the body stays where it is.
    TargetPosition = {spot.x + PitchX, spot.y + PitchY, spot.y - 3.0f + PitchZ};
    if (isInstant) transform().SetLocalPosition(TargetPosition);
}

void Enemy::BindBar(bool big) {
    const GameManager* gm = GameManager::one.get();
    const BossUI* bars = gm != nullptr ? gm->myBossUI.get() : nullptr;
    engine::Object* bar = nullptr;
    if (bars != nullptr) {
        if (big)
            bar = bars->bigBossHPUI.get();
        else if (partyIndex >= 0 && static_cast<std::size_t>(partyIndex) < bars->BossHPUIs.size())
            bar = bars->BossHPUIs[static_cast<std::size_t>(partyIndex)].get();
    }
    if (bar == nullptr) return;
    // These child numbers must match the layout of the bar object. A missing child yields null,
    // which UpdateUI and doDie test for before use.
    NameLabel = ChildComponent<engine::Text>(*bar, 2);
    HPLabel = ChildComponent<engine::Text>(*bar, 3);
    HPFill = ChildComponent<engine::Image>(*bar, 0);
    HPHighLight = ChildComponent<engine::Image>(*bar, 4);
    if (engine::Text* name = NameLabel.get()) name->SetText(myName);
}

void Enemy::Initialize() {
    if (initialized) return;
    GameManager* gm = GameManager::one.get();
    const PlayerData* player = PlayerData::one.get();
    if (gm == nullptr) return;
    const int slot = partyIndex;
    const std::shared_ptr<const StageSet> row = gm->currentStageData;
    // An unused slot is hidden and counts as dead, but initialized stays false, so a later
    // Initialize can still fill it.
    const auto stayEmpty = [this] {
        if (engine::SpriteRenderer* body = mySprite.get()) body->SetEnabled(false);
        nowHP = 0.0f;
        isDead = true;
    };
    if (row == nullptr || slot < 0 || slot >= std::min(gm->bossCount, kSlots)) {
        stayEmpty();
        return;
    }
    const int levels[] = {row->Mob1Level, row->Mob2Level, row->Mob3Level, row->Mob4Level};
    int L = levels[slot];
    // Each dungeon level adds two monster levels: a level 10 monster at DungeonLevel 5 fights at
    // 20.
    if (gm->isDungeonAttack && player != nullptr) L += 2 * player->DungeonLevel;
    const int id = DrawEnemyId(*row, slot);
    orderIndex = 3 - slot;
    if (BossUI* bars = gm->myBossUI.get()) bars->SetBossUI(gm->bossCount);
    // A row that names no monster leaves the slot empty (logged once).
    if (!SetMyData(id, kEnemyTable, L)) {
        stayEmpty();
        return;
    }

    const engine::SpriteRenderer* body = mySprite.get();
    // A body without a picture counts as 60 high, which makes the raise below zero.
    const float h =
        body != nullptr && body->picture() ? static_cast<float>(body->picture()->height()) : 60.0f;
    // Name tag and HP bar move up for pictures taller than 60 and down for shorter ones: a height
    // of 110 raises them by 0.7. The caps below limit how high they can go.
    const float raise = (h - 60.0f) * 0.014f;
    if (engine::WorldText* tag = NameTag.get()) {
        engine::Vec3 p = tag->transform().localPosition();
        p.y = std::min(p.y + raise, 2.2f);
        tag->transform().SetLocalPosition(p);
        tag->object().SetActive(true);
    }
    if (engine::Object* bar = HP_Bar.get()) {
        engine::Vec3 p = bar->transform().localPosition();
        p.y = std::min(p.y + raise, 2.0f);
        bar->transform().SetLocalPosition(p);
        bar->SetActive(true);
    }
    if (engine::SpriteRenderer* sprite = mySprite.get()) sprite->SetEnabled(true);

    // The big bar serves a lone enemy; with two or more, each slot uses the bar of its own index.
    BindBar(slot == 0 && gm->bossCount < 2);
    nowHP = maxHP;
    UpdateUI();
    for (float& count : SkillCount)
        count = engine::Random::Range(5.0f, 10.0f);
    SetPosition(true);
    // Spreads the first attack over 0.5 to 1.5 times WaitDelay, so enemies with equal delays do
    // not start in step.
    AttackCoolDown = WaitDelay * engine::Random::Range(0.5f, 1.5f);
    initialized = true;
}

void Enemy::UpdateUI() {
    if (!initialized) return;
    const float hp = std::max(nowHP, 0.0f);
    if (engine::Image* fill = HPFill.get())
        fill->transform().SetLocalScale({maxHP > 0.0f ? hp / maxHP : 0.0f, 1.0f, 1.0f});
    if (engine::Text* label = HPLabel.get()) {
        const auto whole = static_cast<long long>(hp);
        if (whole != shownHP_ || label->text() != shownHPText_) {
            shownHP_ = whole;
            shownHPText_ = std::to_string(whole);
            label->SetText(shownHPText_);
        }
    }
    if (engine::Image* light = HPHighLight.get()) {
        const GameManager* gm = GameManager::one.get();
        const bool marked = gm != nullptr && gm->mainTarget == partyIndex + 10;
        if (light->enabled() != marked) light->SetEnabled(marked);
    }
}

// A kill by the player wins outright, and the special mission and the dungeon accept anyone, even
// a null killer. After those, only the engaged partner under an active buff wins. A losing call
// can raise the killer's guild faction, so call this once per finished battle and not as a plain
// query.
bool Enemy::LastHitRule(const Character* killer) {
    const GameManager* gm = GameManager::one.get();
    PlayerData* player = PlayerData::one.get();
    if (gm == nullptr) return false;
    if (killer != nullptr && killer->isPlayer) return true;
    if (gm->SpecialType == kAnyoneWinsMission || gm->isDungeonAttack) return true;
    if (killer != nullptr && player != nullptr) {
        // BuffTime stores end times, so the buff is active while the clock is still before its
        // entry; the size test guards the index.
        const bool spouseBuff = static_cast<std::size_t>(kSpouseBuff) < player->BuffTime.size() &&
                                engine::Clock::Now() < player->BuffTime[kSpouseBuff];
        if (spouseBuff && killer->setIndex == player->EngagedNPC) return true;
        if (killer->setIndex >= 0 &&
            static_cast<std::size_t>(killer->setIndex) < player->AllGuildFaction.size())
            player->AllGuildFaction[static_cast<std::size_t>(killer->setIndex)] +=
                engine::Random::Range(5, 15);
    }
    return false;
}

void Enemy::Die(int hitter) {
    // With isDead set right below, a second hit on the same enemy can neither score again nor
    // start another outcome.
    if (isDead) return;
    GameManager* gm = GameManager::one.get();
    PlayerData* player = PlayerData::one.get();
    isDead = true;
    if (!corDie) corDie = StartRoutine(doDie());
    nowHP = 0.0f;
    if (gm == nullptr) return;

    if (engine::Object* readout = ShowOnCanvas(gm->LastHPText, transform().position())) {
        if (LastHPText* text = readout->GetComponent<LastHPText>()) {
            text->HP = 0;
            text->LifeTime = 0.0f;
        }
        readout->SetActive(true);
    }

    // Only party slot 0 earns dungeon points. The score rises even when there is no label or stage
    // row to show it.
    if (hitter == 0 && gm->isDungeonAttack && player != nullptr) {
        player->NowScore += 10;
        const StageData* dungeon = gm->Stages ? gm->Stages->DungeonTable() : nullptr;
        const std::shared_ptr<const StageSet> first = dungeon != nullptr ? dungeon->Stage(0) : nullptr;
        if (engine::Text* score = gm->DungeonScore.get(); score != nullptr && first != nullptr) {
            // The caption comes from the dungeon's first stage row on each floor, with "[0]"
            // replaced by the current dungeon level.
            const std::string floor =
                engine::text::ReplaceAll(first->StageName(), "[0]", std::to_string(player->DungeonLevel));
            score->SetText(floor + ": " + GameManager::Str(364, std::to_string(player->NowScore)));
        }
    }

    // AllMobKilled keeps the highest level beaten for each monster row. Only a kill above that
    // record is saved and counted for a family: with a record of 12, level 12 changes nothing and
    // level 13 does.
    if (player != nullptr && setIndex >= 0 &&
        static_cast<std::size_t>(setIndex) < player->AllMobKilled.size() &&
        level > player->AllMobKilled[static_cast<std::size_t>(setIndex)]) {
        player->AllMobKilled[static_cast<std::size_t>(setIndex)] = level;
        player->SaveMobKilled(setIndex);
        if (const int family = MonsterFamily(setIndex, Race); family != 0) player->SaveKill(family);
    }

    // The score and kill records above are kept even for a death after the battle has ended; the
    // kill count and the outcome are not touched then.
    if (gm->isBattleEnded) return;
    Character* killer =
        hitter >= 0 && hitter < kSlots ? gm->Party[static_cast<std::size_t>(hitter)].get() : nullptr;
    if (killer != nullptr) killer->KillCount += 1;
    // One enemy that is still valid keeps the battle going, so the music stop and the outcome
    // belong to the last death.
    for (const engine::Ref<Character>& enemy : gm->BossMob) {
        if (enemy && enemy->isValid()) return;
    }
    if (BGMmanager* music = gm->myBGM.get()) music->Stop(1.0f);
    if (LastHitRule(killer))
        gm->outcomeRoutine = StartRoutine(gm->StartSuccess(hitter));
    else
        gm->outcomeRoutine = StartRoutine(gm->StartFail(hitter));
}

// Plays the death over several frames: a squash of 0.1 seconds, then a rise of 0.8 seconds in
// which the body thins and stretches.
engine::Routine Enemy::doDie() {
    engine::Transform& self = transform();
    self.SetLocalRotation(0.0f);
    if (GameManager* gm = GameManager::one.get()) gm->PlaySound(15);
    const engine::Vec3 S = self.localScale();
    for (float t = 0.0f; t < 0.1f; t += engine::Time::deltaTime()) {
        // Computed from the starting scale S each frame, so the squash does not pile up.
        self.SetLocalScale(S + engine::Vec3{t, -t, 0.0f});
        co_await engine::NextFrame();
    }
    const engine::Vec3 squashed = self.localScale();
    for (float t = 0.0f; t < 0.8f; t += engine::Time::deltaTime()) {
        self.SetLocalPosition(self.localPosition() + engine::Vec3{0.0f, engine::Time::deltaTime(), 0.0f});
        // Width runs from 0.8 of the squashed value towards 0 while height grows from 1 towards
        // 2.6 times. The position step adds up to about 0.8 units.
        self.SetLocalScale({squashed.x * (0.8f - t), squashed.y * (1.0f + 2.0f * t), squashed.z});
        co_await engine::NextFrame();
    }
    // Parts are hidden but the object is not destroyed; Die starts the outcome routine from it.
    if (engine::SpriteRenderer* body = mySprite.get()) body->SetEnabled(false);
    if (engine::Image* light = HPHighLight.get()) light->SetEnabled(false);
    if (engine::WorldText* tag = NameTag.get()) tag->object().SetActive(false);
}

void Enemy::InitializeZombie(CharacterSet Target, int zombieLevel, engine::Vec3 StartPosition) {
    GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return;
    // The slot may still be dying, or lie thinned and hidden by its death: the zombie rises whole.
    StopRoutine(corDie);
    corDie = {};
    transform().SetLocalRotation(0.0f);
    transform().SetLocalScale(engine::Vec3::One());
    if (engine::WorldText* tag = NameTag.get()) tag->object().SetActive(true);
    myState = AIState::Idle;
    AttackPreDelay = AttackPostDelay = 0.0f;
    ComboCount = 0;
    myData = Target;
    KillCount = 0;
    if (engine::Object* bar = HP_Bar.get()) bar->SetActive(true);
    EndValueBuffs();
    isCloaking = isInvinvible = isStunned = isExtacy = false;
    myName = Target.Name();
    ShowName();
    Gender = Target.Gender;
    Class = Target.ClassType;
    Image = Target.Image;
    Race = kUndead;
    if (engine::SpriteRenderer* body = mySprite.get())
        body->transform().SetLocalScale(engine::Vec3::One() * (2.2f * Target.Scale));

    const int L = zombieLevel;
    const float g = LevelFactor(L);
    maxHP = static_cast<float>(Target.BaseHP + L * Target.GrowHP);
    maxMP = g * static_cast<float>(Target.maxMP);
    const float fATK = 1.0f + static_cast<float>(L - 1) * 0.005f;
    AttckPower = fATK * Target.AttackPower;
    MagicPower = fATK * Target.MagicPower;
    CopyTimings(Target);
    // The base defences too, or the per-frame drift would pull the zombie toward the defences of
    // the slot's earlier occupant.
    AttackDef = tempADF = Target.AttackDef;
    MagicDef = tempMDF = Target.MagicDef;
    CopySkills(Target, std::min(g, 2.0f));
    isZombie = true;

    const SpriteSet* sprites = gm->NPCSpriteData.get();
    ShowBody(sprites != nullptr ? sprites->Image(Image) : std::string(), true);
    if (engine::BoxCollider2D* collider = myCollider.get()) collider->SetEnabled(true);
    if (engine::SpriteRenderer* body = mySprite.get()) body->SetEnabled(true);

    gm->bossCount += 1;
    orderIndex = 3 - partyIndex;
    BindBar(false);
    nowHP = maxHP;
    isDead = false;
    UpdateUI();
    for (float& count : SkillCount)
        count = engine::Random::Range(5.0f, 10.0f);
    const engine::Vec2 spot = Formation(3, orderIndex);
    TargetPosition = {spot.x + PitchX, spot.y + PitchY, spot.y - 3.0f + PitchZ};
    transform().SetLocalPosition(StartPosition);
    AttackCoolDown = WaitDelay * engine::Random::Range(0.5f, 1.5f);
    initialized = true;
}

}  // namespace game
