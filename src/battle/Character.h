#pragma once

#include <array>
#include <string>
#include <vector>

#include "battle/AIState.h"
#include "data/CharacterSet.h"
#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/WorldText.h"

namespace game {

class CharacterUIBox;
class WordBaloon;
class CharacterData;
class SpriteSet;
class GameManager;

// The battle fighter: one per party slot (Player) and per enemy slot (Enemy). It carries its
// identity, the stats it derives from one character row, its behaviour state and timers, the
// state of its timed effects and the links to the parts of its body on screen.
class Character : public engine::Component {
public:
    // CharacterTableCode.
    static constexpr int kMemberTable = 0;
    static constexpr int kHeroTable = 1;
    static constexpr int kEnemyTable = 2;
    static constexpr int kSlots = 4;

    // ---- Links to the fighter's parts (from the content template; myUI from the battle set-up).
    engine::Ref<engine::SpriteRenderer> mySprite;
    engine::Ref<engine::SpriteRenderer> myShadow;
    engine::Ref<engine::SpriteRenderer> myGlow;
    engine::Ref<engine::BoxCollider2D> myCollider;
    engine::Ref<engine::SpriteRenderer> myTargetMark;
    engine::Ref<engine::WorldText> NameTag;
    engine::Ref<engine::Object> HP_Bar;
    engine::Ref<engine::Object> HP_Fill;
    engine::Ref<engine::Object> StunEffect;
    engine::Ref<engine::Object> Buff_AD_Up_Effect;
    engine::Ref<engine::Object> Buff_AD_Down_Effect;
    engine::Ref<engine::Object> Buff_AP_Up_Effect;
    engine::Ref<engine::Object> Buff_AP_Down_Effect;
    engine::Ref<engine::Object> Buff_Vamp_Effect;
    engine::Ref<engine::Object> Buff_Crit_Effect;
    engine::Ref<engine::Object> Buff_Slow_Effect;
    engine::Ref<engine::Object> Buff_Haste_Effect;
    engine::Ref<engine::Object> Buff_ADef_Up_Effect;
    engine::Ref<engine::Object> Buff_ADef_Down_Effect;
    engine::Ref<engine::Object> Buff_MDef_Up_Effect;
    engine::Ref<engine::Object> Buff_MDef_Down_Effect;
    engine::Ref<WordBaloon> myWordBalloon;
    engine::Ref<CharacterUIBox> myUI;

    // ---- Identity.
    int partyIndex = 0;
    int orderIndex = 0;
    int setIndex = 0;  // the row last given to SetMyData or ChangeMyData (an EnemyId for enemies)
    int myType = 0;    // CharacterTableCode
    bool isFriendly = false;
    bool isPlayer = false;
    CharacterSet myData;
    std::string myName;
    std::string ClassName;
    int Gender = 0;
    int Image = 0;
    int Class = 0;
    int Race = 0;
    int level = 0;

    // ---- Stats.
    float nowHP = 0.0f;
    float maxHP = 0.0f;
    float nowMP = 0.0f;
    float maxMP = 0.0f;
    float AttckPower = 0.0f;
    float MagicPower = 0.0f;
    float AttackRange = 0.5f;
    float Speed = 0.0f;
    float ComboRate = 0.0f;
    float CriticalRate = 0.0f;
    float CriticalMultiply = 0.0f;
    int AttackType = 0;
    int Projectile = 0;
    float AttackDef = 0.0f;
    float MagicDef = 0.0f;
    float tempADF = 0.0f;
    float tempMDF = 0.0f;
    float WaitDelay = 0.0f;
    float AttackDelay = 0.0f;
    int myAttckEffect = 0;
    std::array<int, 2> mySkillEffect{};

    // ---- Skills: entry 0 the row's first skill, 1 its second; entry 2 is never written.
    std::array<int, 3> Skill{};
    std::array<std::string, 3> SkillName;
    std::array<float, 3> SkillCoolDown{};
    std::array<int, 3> SkillTarget{};
    std::array<int, 3> SkillMana{};
    std::array<float, 3> SkillParam{};
    std::array<float, 3> SkillParam2{};
    std::array<int, 3> SkillPType{};
    std::array<float, 2> SkillCount{};

    // ---- Battle state.
    AIState myState = AIState::Idle;
    int myTarget = 0;
    engine::Vec3 TargetPosition;
    float PitchX = 0.0f;
    float PitchY = 0.0f;
    float PitchZ = 0.0f;
    engine::Vec3 SpritePitch;
    float JumpTimer = 0.0f;
    float AttackCoolDown = 0.0f;
    float AttackPreDelay = 0.0f;
    float AttackPostDelay = 0.0f;
    int ComboCount = 0;
    float Agro = 0.0f;
    int KillCount = 0;
    int DamageDeal = 0;
    bool GotLastHit = false;
    bool isDead = false;
    bool initialized = false;
    float SmiteCounter = 0.0f;
    bool usedSmite = false;

    // ---- Timed effects and status.
    float bonusAD = 0.0f;
    float bonusAP = 0.0f;
    float Vamp = 0.0f;
    float CritUp = 0.0f;
    bool isCloaking = false;
    bool isInvinvible = false;
    bool isStunned = false;
    bool isExtacy = false;
    float StunTime = 0.0f;
    bool isZombie = false;
    bool RemoveBuff = false;
    bool RemoveDeBuff = false;
    engine::Ref<Character> DebuffOwner;
    float DebuffBonusHP = 0.0f;
    float DebuffBonusMP = 0.0f;
    engine::RoutineHandle CorAttackAnim;
    engine::RoutineHandle CorMoveSkill;
    engine::RoutineHandle CorHitMotion;

    // ---- Virtual operations, in slot order.
    virtual void SetPosition(bool /*isInstant*/) {}
    virtual void Initialize() {}
    virtual void UpdateUI() {}
    virtual void Hit(int index, float Damage, int AttackType, bool isCritical, bool projectile, bool noDead);
    virtual void Die(int /*hitter*/) {}
    virtual void InitializeZombie(CharacterSet /*Target*/, int /*level*/, engine::Vec3 /*StartPosition*/) {}
    virtual void ChangeMyData(int num, int Type);
    virtual bool Smite(int /*num*/) { return false; }

    // ---- Record and stats.
    // Fills the fighter from row num of the table Type selects (num an EnemyId for enemies).
    // False, logged, with the fighter unchanged when the row does not exist.
    bool SetMyData(int num, int Type, int mylevel);
    void Reset();
    void ResetBuff();
    void SetWordBalloon(std::string text);
    bool checkMainTarget() const;

    // ---- Behaviour loop.
    void MoveToPos(float Speed, engine::Vec3 TargetPos);

    // ---- Targeting and basic attack. A slot outside 0..3 reads as no fighter.
    Character* GetHostile(int num) const;
    Character* EnemyCharacter(int index) const { return GetHostile(index); }
    int GetHostileLength() const { return kSlots; }
    bool isValid() const { return initialized && !isDead; }
    int GetTargerFromOrder(int index) const;
    int GetAttackTarget();
    void ProcessAttack(float Speed, float damage, int type, int proj, float AttRange, int EffectNum);
    void Attack(float damage, int type, int proj, float AttRange, int EffectNum, int TargetType);
    engine::Routine AttackAnim(engine::Vec3 TargetPos, int EffectNum);
    void SetEffect(int EffectNum);

    // ---- Damage.
    engine::Routine HitMotion();
    // The class-against-race factor of an attacker's class against a defender's race.
    static float ClassRaceMatchup(int attackerClass, int defenderRace);
    // The reduction divisor's floor: a defence at or below -100 (defence-lowering skills have no
    // floor) must not divide by zero or turn a reduction into a multiplier.
    static float DefenceDivisor(float scaledDefence);
    // A copy of template t under the interface canvas at the screen point of a world position,
    // not yet activated; null without a game manager or template.
    static engine::Object* ShowOnCanvas(const engine::Template& t, engine::Vec3 world);

    // ---- Skills: casting, effects, targets, buffs and status effects.
    // SkillKind.
    static constexpr int kChargePhysical = 1;
    static constexpr int kChargeMagic = 2;
    static constexpr int kRangedPhysical = 3;
    static constexpr int kRangedMagic = 4;
    static constexpr int kHealing = 5;
    static constexpr int kTimedBuff = 6;
    static constexpr int kAttackDefChange = 7;
    static constexpr int kMagicDefChange = 8;
    static constexpr int kHasteSlow = 9;
    static constexpr int kCloaking = 10;
    static constexpr int kStunStrike = 11;
    static constexpr int kManaBurn = 12;
    static constexpr int kFocusFire = 13;
    static constexpr int kDispelling = 14;
    static constexpr int kRevival = 15;
    static constexpr int kAbsorb = 16;
    static constexpr int kCooldownCut = 17;
    static constexpr int kInvulnerability = 18;
    static constexpr int kRaiseZombie = 19;

    // Casts skill num (0 or 1); false, with nothing changed, when the cast is refused.
    bool CastSkill(int num);
    void ActSkill(int SkillIndex, int num, float delay);
    void SetBuffLine(Character* Target);
    void RangedSkill(int SkillType, int num, float delay);
    engine::Routine MoveSkill(int SkillIndex, int SkillNum, float Speed, float damage, int type, int proj,
                              float AttRange, int EffectNum);
    engine::Routine SkillDelay(float delay);
    engine::Routine HealDelay(float delay);
    // The skill button's fill for skill n: (cooldown - count) / cooldown; a cooldown of 0 or less
    // reads as full once the count has run out, so the gauge never divides by zero.
    float SkillFill(int n) const;

    // Target choice. A slot outside 0..3 reads as no fighter.
    Character* GetFriendly(int num) const;
    int GetFriendlyLength() const { return kSlots; }
    int getDispellTarget(bool isFriendly) const;
    int getHealTarget() const;
    int getPowerBuffTarget(int attType) const;
    int getBuffTarget() const;
    int getDeadTarget(bool mySide) const;
    int getDeadTargetEnemy() const;

    // Timed buffs (BuffType 1 to 6).
    void SetBuff(int caster, int type, float param, float duration);
    engine::Routine BuffRegenHP(int caster, float param, float duration);
    engine::Routine BuffRegenMP(float param, float duration);
    engine::Routine BuffAD(float param, float duration);
    engine::Routine BuffAP(float param, float duration);
    engine::Routine BuffVamp(float param, float duration);
    engine::Routine BuffCrit(float param, float duration);
    // Ends every running value buff without reward and zeroes the four sums; the routines that
    // still run then leave the new sums alone.
    void EndValueBuffs();
    // The value buffs that run now, by BuffType 3 to 6.
    int RunningValueBuffs(int type) const;

    // Status effects.
    void GetMana(float mana);
    void Recover(float heal, bool extacy);
    // The joy hop: the fighter leaps and returns to its spot.
    engine::Routine doExtacy(float Up, float Down);
    engine::Routine doCloak(float duration);
    void Invincible(float duration);
    engine::Routine doInvincible(float duration);
    void Stun(float duration);
    engine::Routine doStun(float duration);
    engine::Routine DoForceTarget(float duration);
    engine::Routine RemoveAllDebuff();
    engine::Routine RemoveAllBuff();
    void Dispell(Character* Owner, float getHP, float getMP, bool ForFriend);
    void Resurrect(float HP);

    // The character table of a CharacterTableCode; null when none is linked.
    static CharacterData* Table(int Type);
    // The sprite list of a CharacterTableCode (any code but a member's or a hero's is the
    // monsters'); null without a game manager.
    static SpriteSet* Sprites(int Type);

    // One roll of a critical hit against the fighter's critical rate.
    bool RollCritical() const;

protected:
    void Update() override;

    // The level factor g(L).
    static float LevelFactor(int L) { return 1.0f + 0.01f * static_cast<float>(L - 1); }
    // The body's rest scale (2.2, or 5 for the Sunday-mission enemy).
    float BodyScale() const;
    // The row that an EnemyId (for enemies) or a row number selects; null when there is none.
    std::shared_ptr<const CharacterSet> LookUpRow(int num, int Type) const;
    // Shows the body picture on the sprite, shadow and glow.
    void ShowBody(const std::string& picture, bool mirrored);
    // Copies the row's skills with the skill factor.
    void CopySkills(const CharacterSet& row, float fSK);
    // The row's timings, rates and attack columns (steps 9 to 11 of the derivation).
    void CopyTimings(const CharacterSet& row);
    void ShowName();
    // Takes the row's name (shown), gender, race, class and picture.
    void TakeRowLooks(const CharacterSet& row);

private:
    // The behaviour loop's steps, in frame order.
    void StepJump(float dt);
    void StepTargetMark();
    void StepFallen();
    void StepAlive(float dt);
    void StepSkillCounts(float dt);
    void StepSmiteCounter(const GameManager& gm, float dt);
    void StepPose(const GameManager& gm);
    // One step of the behaviour state, one function per state; true when the fighter then walks
    // to its formation spot.
    bool StepState(float dt);
    bool IdleStep(float dt);
    bool AttackStep();
    bool BackStep();
    bool DeadStep();
    void SkillRoll();
    void StepDrifts(float dt);
    void StepTaps();
    void Strike(float damage, int type, int proj, int TargetType);
    void GiveUpAttack();
    void StealLife(float damage, const Character& target);
    engine::Routine EndEffects(bool debuffs);

    // ---- Skills.
    struct ValueBuff {
        int id;
        int type;
        float amount;
    };
    std::vector<ValueBuff> valueBuffs;
    int nextValueBuff = 0;
    int cloaks = 0;
    int invincibles = 0;

    void DispelReward();
    bool BuffRemoved(float amount) const;
    engine::Routine ValueBuffRoutine(int type, float param, float duration);
    void SumValueBuffs(int type);
    bool ValueBuffRuns(int id) const;
    float& BuffSum(int type);
    void ShowBuffMarkers(int type, float amount, bool on);
    void InstantSkill(int kind, int num);
    void CastManaBurn(int num);
    void CastDispelling(int num);
    void CastRevival(int num, int dead);
    void CastAbsorb(int num);
    void CastCooldownCut(int num);
    void CastInvulnerability(int num);
    void CastRaiseZombie(int target);
    // Acting a skill where the caster stands or on arrival: one row per kind. act answers
    // whether it acted; only then does the row's delay routine follow.
    struct SkillAct {
        int kind;
        bool (Character::*act)(std::size_t n);
        engine::Routine (Character::*after)(float delay);
    };
    static const SkillAct* ActOf(int kind);
    bool ActHealing(std::size_t n);
    bool ActTimedBuff(std::size_t n);
    bool ActAttackDefChange(std::size_t n);
    bool ActMagicDefChange(std::size_t n);
    bool ActHasteSlow(std::size_t n);
    bool ActStunStrike(std::size_t n);
    void ChangeDefence(std::size_t n, bool attack);
    // The valid fighters of one side, in slot order.
    std::vector<Character*> ValidFighters(bool friendly) const;
    void HasteSlowOn(Character& F, float p, bool hostile);
    void StartWalk(int kind, int num, float speed, float damage, int type, float range);
    engine::Object* MakeLine(int entry, Character& target);
    void Shoot(int code, Character* target, float damage, int kind, bool splash);
};

}  // namespace game
