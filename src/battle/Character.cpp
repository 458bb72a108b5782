#include "battle/Character.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "battle/CharacterUIBox.h"
#include "battle/SkillButtons.h"
#include "battle/WordBaloon.h"
#include "data/CharacterData.h"
#include "data/SpriteSet.h"
#include "engine/Log.h"
#include "engine/ui/PictureSource.h"
#include "flow/GameManager.h"
#include "progress/PlayerData.h"

namespace game {
namespace {

constexpr int kSpouseRow = 11;
constexpr int kSpouseImage = 34;
constexpr int kSundayMission = 8;
constexpr float kMinRange = 0.5f;

// The level of an enemy of the current stage: base level plus the row's basic level, thinned out
// in crowded campaign stages and raised for a lone enemy.
int EnemyLevel(const GameManager& gm, int mylevel, int basicLevel) {
    int base = mylevel;
    // A mylevel below 1 asks for the stage's own level, or 0 without a stage; ChangeMyData passes
    // 0 for this.
    if (mylevel < 1) base = gm.currentStageData ? gm.currentStageData->StageLevel : 0;
    int L = base + basicLevel;
    const int count = gm.bossCount;
    // Integer division throughout: level 30 with four enemies loses 30 / 6 * 3 = 15 and ends at
    // 15. The test on 10 - count keeps the divisor above zero.
    if (L >= 10 && gm.nowArea >= 0 && 10 - count > 0) L = L - (L / (10 - count)) * (count - 1);
    // A lone enemy of level 24 rises by 24 / 5 = 4 to 28.
    if (count <= 1) L = L + L / 5;
    return L;
}

// In a wider type: a table's growth times a high level can pass what an int holds.
float GrownHP(const CharacterSet& row, int level) {
    return static_cast<float>(static_cast<std::int64_t>(row.BaseHP) +
                              static_cast<std::int64_t>(row.GrowHP) * level);
}

// Without a player record, or for a row outside the guild list, the level is 1.
int MemberLevel(int row) {
    const PlayerData* player = PlayerData::one.get();
    if (player == nullptr || row < 0 || static_cast<std::size_t>(row) >= player->AllGuildLevel.size())
        return 1;
    return player->AllGuildLevel[static_cast<std::size_t>(row)];
}

// The table and row that an EnemyId names.
struct EnemyRow {
    int table;
    int row;
};
// Three ranges share one number: 7 is monster row 7, -5 is member row 4 and -103 is hero row 3.
// Member rows can therefore reach only 98 here.
EnemyRow DecodeEnemyId(int num) {
    if (num >= 0) return {Character::kEnemyTable, num};
    if (num >= -99) return {Character::kMemberTable, -num - 1};
    return {Character::kHeroTable, -num - 100};
}

void SetRendererPicture(const engine::Ref<engine::SpriteRenderer>& r, const engine::PictureRef& picture,
                        bool mirrored) {
    if (engine::SpriteRenderer* sprite = r.get()) {
        sprite->SetPicture(picture);
        sprite->SetFlipX(mirrored);
    }
}

}  // namespace

SpriteSet* Character::Sprites(int Type) {
    GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return nullptr;
    switch (Type) {
        case kMemberTable:
            return gm->NPCSpriteData.get();
        case kHeroTable:
            return gm->HeroSpriteData.get();
        default:
            return gm->BossSpriteData.get();
    }
}

CharacterData* Character::Table(int Type) {
    GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return nullptr;
    switch (Type) {
        case kMemberTable:
            return gm->NPCCharaData.get();
        case kHeroTable:
            return gm->HeroCharaData.get();
        case kEnemyTable:
            return gm->BossCharaData.get();
        default:
            return nullptr;
    }
}

std::shared_ptr<const CharacterSet> Character::LookUpRow(int num, int Type) const {
    int table = Type;
    int row = num;
    // Only the enemy code carries encoded numbers; for the other tables num is already the row.
    if (Type == kEnemyTable) {
        const EnemyRow decoded = DecodeEnemyId(num);
        table = decoded.table;
        row = decoded.row;
    }
    const CharacterData* data = Table(table);
    std::shared_ptr<const CharacterSet> found = data != nullptr ? data->Row(row) : nullptr;
    if (found == nullptr) {
        const std::string what =
            "Fighter row " + std::to_string(num) + " of table code " + std::to_string(Type);
        // The text doubles as the key of Once, so each missing pair of number and table code has
        // its own entry in the log.
        engine::Log::Once(engine::LogLevel::Warning, what, what + " names no row");
    }
    return found;
}

float Character::BodyScale() const {
    const GameManager* gm = GameManager::one.get();
    return !isFriendly && gm != nullptr && gm->SpecialType == kSundayMission ? 5.0f : 2.2f;
}

void Character::TakeRowLooks(const CharacterSet& row) {
    myName = row.Name();
    ShowName();
    Gender = row.Gender;
    Race = row.RaceType;
    Class = row.ClassType;
    Image = row.Image;
}

void Character::ShowName() {
    if (engine::WorldText* tag = NameTag.get()) tag->SetText(myName);
}

void Character::ShowBody(const std::string& picture, bool mirrored) {
    // Enemy unit sprites wear the enemy team's colour.
    const engine::PictureRef body =
        isFriendly ? engine::GetPicture(picture) : engine::GetPicture(picture, SpriteSet::kEnemyTeam);
    SetRendererPicture(mySprite, body, mirrored);
    SetRendererPicture(myShadow, body, mirrored);
    SetRendererPicture(myGlow, body, mirrored);
    if (engine::SpriteRenderer* shadow = myShadow.get()) shadow->object().SetActive(true);
    if (isFriendly) {
        if (CharacterUIBox* box = myUI.get()) {
            box->myIcon = body;
            if (engine::Image* icon = box->IconImage.get()) icon->SetPicture(body);
        }
    }
}

// Only the first parameter of each skill grows with fSK; cooldown, mana and second parameter are
// taken as they stand. The running SkillCount is not touched, which is why ChangeMyData trims it
// afterwards.
void Character::CopySkills(const CharacterSet& row, float fSK) {
    Skill = {row.Skill1, row.Skill2, 0};
    SkillName = {row.Skill1Name(), row.Skill2Name(), std::string()};
    SkillCoolDown = {row.Skill1Cooldown, row.Skill2Cooldown, 0.0f};
    SkillTarget = {row.Skill1Target, row.Skill2Target, 0};
    SkillMana = {row.Skill1Mana, row.Skill2Mana, 0};
    SkillParam = {fSK * row.Skill1Param, fSK * row.Skill2Param, 0.0f};
    SkillPType = {row.Skill1PType, row.Skill2PType, 0};
    SkillParam2 = {row.Skill1Param2, row.Skill2Param2, 0.0f};
    mySkillEffect = {row.Skill1Effect, row.Skill2Effect};
}

void Character::CopyTimings(const CharacterSet& row) {
    // The floor of 0.5 gives a row with a smaller range, or none, some distance at which it can
    // strike.
    AttackRange = std::max(row.AttackRange, kMinRange);
    AttackType = row.AttackType;
    Projectile = row.Projectile;
    WaitDelay = row.WaitDelay;
    AttackDelay = row.AttackDelay;
    ComboRate = row.ComboRate;
    CriticalRate = row.CriticalRate;
    CriticalMultiply = row.CriticalMultuplier;
    Speed = row.MoveSpeed;
    myAttckEffect = row.AttackEffect;
}

bool Character::SetMyData(int num, int Type, int mylevel) {
    GameManager* gm = GameManager::one.get();
    PlayerData* player = PlayerData::one.get();
    std::shared_ptr<const CharacterSet> row = LookUpRow(num, Type);
    if (gm == nullptr || row == nullptr) return false;

    setIndex = num;
    myData = *row;
    KillCount = 0;
    RemoveDeBuff = false;
    RemoveBuff = false;
    DebuffOwner = this;
    DebuffBonusHP = 0.0f;
    DebuffBonusMP = 0.0f;
    isZombie = false;
    DamageDeal = 0;

    const bool member = isFriendly && Type == kMemberTable;
    int L = 1;
    if (isFriendly && Type == kHeroTable) {
        L = player != nullptr ? player->Level : 1;
    } else if (member) {
        L = MemberLevel(num);
        if (gm->isDungeonAttack) {
            if (num >= 0 && static_cast<std::size_t>(num) < gm->DungeonCharacters.size())
                gm->DungeonCharacters[static_cast<std::size_t>(num)] = false;
            if (engine::Text* free = gm->DungeonGuild.get())
                free->SetText(GameManager::Str(365, std::to_string(gm->GetEmptyCount())));
        }
    } else {
        L = EnemyLevel(*gm, mylevel, row->basicLevel);
    }
    level = L;

    const float g = LevelFactor(L);
    float fMP = g;
    float fATK = g;
    float fSK = std::min(g, 2.0f);
    const bool sunday = !isFriendly && gm->SpecialType == kSundayMission;
    if (sunday) {
        fMP = fATK = 2.0f * g;
        fSK = g;
    }

    EndValueBuffs();
    isCloaking = isInvinvible = isStunned = isExtacy = false;
    StunTime = 0.0f;

    TakeRowLooks(*row);
    if (member && num == kSpouseRow && player != nullptr && player->EngagedNPC == kSpouseRow)
        Image = kSpouseImage;

    if (engine::SpriteRenderer* body = mySprite.get())
        body->transform().SetLocalScale(engine::Vec3::One() * (BodyScale() * row->Scale));

    maxHP = GrownHP(*row, L);
    maxMP = fMP * static_cast<float>(row->maxMP);
    AttckPower = fATK * row->AttackPower;
    MagicPower = fATK * row->MagicPower;
    if (!isFriendly) {
        AttckPower = std::max(AttckPower, static_cast<float>(L));
        MagicPower = std::max(MagicPower, static_cast<float>(L));
    }
    CopyTimings(*row);

    const float fDef = isFriendly ? g : 1.0f + 0.002f * static_cast<float>(L - 1);
    AttackDef = tempADF = fDef * row->AttackDef;
    MagicDef = tempMDF = fDef * row->MagicDef;

    CopySkills(*row, fSK);

    if (isFriendly) ClassName = Type == kHeroTable ? GameManager::Str(159) : row->Class();

    if (Type == kEnemyTable) {
        const EnemyRow decoded = DecodeEnemyId(num);
        const SpriteSet* sprites = Sprites(decoded.table);
        ShowBody(sprites != nullptr ? sprites->Image(Image) : std::string(), num < 0);
    } else {
        const SpriteSet* sprites = Sprites(Type);
        ShowBody(sprites != nullptr ? sprites->Image(Image) : std::string(), false);
    }
    if (engine::BoxCollider2D* collider = myCollider.get()) collider->SetEnabled(true);
    return true;
}

void Character::ChangeMyData(int num, int Type) {
    GameManager* gm = GameManager::one.get();
    PlayerData* player = PlayerData::one.get();
    // No EnemyId decoding here: code 2 reads the monster table directly.
    const CharacterData* table = Table(Type);
    std::shared_ptr<const CharacterSet> row = table != nullptr ? table->Row(num) : nullptr;
    if (gm == nullptr || row == nullptr) {
        engine::Log::Warning("Fighter \"" + object().name() + "\": no class change to row " +
                             std::to_string(num));
        return;
    }
    setIndex = num;
    myData = *row;

    int L = 1;
    if (Type == kHeroTable) {
        if (player != nullptr && num >= 0 && static_cast<std::size_t>(num) < player->ClassLevel.size())
            L = player->ClassLevel[static_cast<std::size_t>(num)];
        if (player != nullptr) player->Level = L;
    } else if (Type == kMemberTable) {
        L = MemberLevel(num);
    } else {
        L = EnemyLevel(*gm, 0, row->basicLevel);
    }
    level = L;

    EndValueBuffs();

    TakeRowLooks(*row);
    if (engine::SpriteRenderer* body = mySprite.get())
        body->transform().SetLocalScale(engine::Vec3::One() * (2.2f * row->Scale));

    const float g = LevelFactor(L);
    const float oldNowHP = nowHP;
    const float oldMaxHP = maxHP;
    const float oldNowMP = nowMP;
    const float oldMaxMP = maxMP;
    maxHP = GrownHP(*row, L);
    maxMP = g * static_cast<float>(row->maxMP);
    if (oldMaxHP > 0.0f) nowHP = std::max(nowHP, oldNowHP / oldMaxHP * maxHP);
    if (oldMaxMP > 0.0f) nowMP = std::max(nowMP, oldNowMP / oldMaxMP * maxMP);
    maxHP = std::max(maxHP, nowHP);
    maxMP = std::max(maxMP, nowMP);

    const float fATK = 1.0f + 0.005f * static_cast<float>(L - 1);
    AttckPower = fATK * row->AttackPower;
    MagicPower = fATK * row->MagicPower;
    CopyTimings(*row);
    AttackDef = tempADF = g * row->AttackDef;
    MagicDef = tempMDF = g * row->MagicDef;

    CopySkills(*row, std::min(g, 2.0f));
    for (std::size_t i = 0; i < SkillCount.size(); ++i)
        SkillCount[i] = std::min(SkillCount[i], SkillCoolDown[i]);

    ClassName = GameManager::Str(159);
    const SpriteSet* sprites = Sprites(Type);
    ShowBody(sprites != nullptr ? sprites->Image(Image) : std::string(), false);

    for (int i = 0; i < 2; ++i) {
        if (SkillButtons* button = gm->SkillButton[static_cast<std::size_t>(i + 1)].get())
            button->SetLabelText(
                SkillName[static_cast<std::size_t>(i)],
                GameManager::Str(248, std::to_string(SkillMana[static_cast<std::size_t>(i)])));
    }
}

void Character::Reset() {
    // Comes first because it recomputes maxHP and maxMP, to which the two lines below cut the
    // current values. Those lines only lower them, so a reset does not heal.
    SetMyData(setIndex, myType, level);
    nowHP = std::min(nowHP, maxHP);
    nowMP = std::min(nowMP, maxMP);
    myState = AIState::Idle;
    SetPosition(false);
    GotLastHit = false;
    ResetBuff();
}

void Character::ResetBuff() {
    // WaitDelay serves as the sign that the timings were altered. An effect that changes
    // AttackDelay or Speed must change WaitDelay as well, or they are not restored here.
    if (WaitDelay != myData.WaitDelay) {
        WaitDelay = myData.WaitDelay;
        AttackDelay = myData.AttackDelay;
        Speed = myData.MoveSpeed;
    }
    if (AttackDef != tempADF) AttackDef = tempADF;
    if (MagicDef != tempMDF) MagicDef = tempMDF;
    // Two routines run side by side, one raising RemoveDeBuff and the other RemoveBuff.
    StartRoutine(EndEffects(true));
    StartRoutine(EndEffects(false));
}

engine::Routine Character::EndEffects(bool debuffs) {
    bool& flag = debuffs ? RemoveDeBuff : RemoveBuff;
    flag = true;
    // The flag stays up for 0.2 seconds so that effect routines running over several frames have
    // time to see it. The debuff bonuses stay readable in that window and are zeroed afterwards.
    co_await engine::WaitSeconds(0.2);
    flag = false;
    DebuffBonusHP = 0.0f;
    DebuffBonusMP = 0.0f;
}

void Character::SetWordBalloon(std::string text) {
    WordBaloon* balloon = myWordBalloon.get();
    if (balloon == nullptr) return;
    balloon->Owner = &object();
    balloon->Text = std::move(text);
    balloon->Play();
}

bool Character::checkMainTarget() const {
    const GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return false;
    // One number covers both sides: 0 to 3 name party slots, and 10 and up name enemy slots. With
    // mainTarget 12 the enemy of partyIndex 2 matches, and -1 matches nobody.
    return gm->mainTarget - (isFriendly ? 0 : 10) == partyIndex;
}

}  // namespace game
