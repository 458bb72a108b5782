/*
 * Checks how a blow turns into lost hit points, credit, healing, spent mana, sounds and on-screen
 * objects. Two paths are used: many cases call Hit on the target with chosen numbers to test its
 * arithmetic, while StrikeOnce goes through the striker's Attack, which brings in power,
 * criticals, life steal, mana and target type. Tests overwrite defences, hit points and rates
 * first, so the expected values can be worked out from the numbers in the test. Damage numbers and
 * sounds pile up during a test, hence the counts taken before some blows.
 */
#include "battle/BattleFixture.h"
#include "battle/DamageText.h"
#include "battle/LastHPText.h"
#include "battle/Thunder.h"

namespace battle_test {
namespace {

class DamageTest : public BattleTest {
protected:
    // The guild master and a member against two enemies, set up and fighting.
    void SetUpFight() {
        AddPlayer(0, 0);
        AddPlayer(1, 1);
        AddEnemies(Stage(2, {1, 2}));
        Begin();
    }

    // Relies on FindObjectsOfType listing the newest number last; null means that none was found.
    game::DamageText* LastNumber() {
        std::vector<game::DamageText*> numbers = driver.runtime().FindObjectsOfType<game::DamageText>();
        return numbers.empty() ? nullptr : numbers.back();
    }

    // One strike of the member at enemy slot 0 with everything else still.
    void StrikeOnce(game::Character& striker, int TargetType = 1) {
        // Attack state, a started combo and zero delays let the blow land inside this call, so no
        // frame is needed. TargetType 1 strikes myTarget alone and 4 strikes every hostile.
        striker.myTarget = 0;
        striker.myState = game::AIState::Attack;
        striker.ComboCount = 1;
        striker.AttackPreDelay = 0.0f;
        striker.AttackPostDelay = 0.0f;
        striker.Attack(0.0f, 0, 0, striker.AttackRange, 0, TargetType);
    }
};

// kind is 0 for physical, 1 for magic, 2 for true and 3 for mixed damage. expectHP is what is left
// after the blow, and 0 means that the target must also be dead.
struct HitCase {
    const char* name;
    int kind;
    bool projectile;
    float attackDef, magicDef;
    int attackerClass, race;
    float nowHP, maxHP, damage;
    float expectHP;
};

TEST_F(DamageTest, HitReducesByKindDefenceGuardAndMatchup) {
    SetUpFight();
    // Damage is multiplied by 100 and divided by 100 plus the defence, so 100 on defence 100 takes
    // 50; for a physical projectile the divisor is 220 instead of 200. It has a floor of 10: at
    // -100 or below, 100 becomes 1000 and 5000 drops to 4000. The guard cuts a blow on a healthy
    // fighter so that 1 HP remains, and the matchup factor comes after it, which is why class 4
    // against race 4 still kills. Holy against undead multiplies by 1.5, hunter by 0.9.
    const HitCase cases[] = {
        {"physical 100 on defence 100", 0, false, 100, 0, 0, 0, 1000, 1000, 100, 950},
        {"physical projectile", 0, true, 100, 0, 0, 0, 1000, 1000, 100, 1000 - 10000.0f / 220.0f},
        {"true damage", 2, false, 100, 100, 0, 0, 1000, 1000, 100, 900},
        {"magic on magic defence 50", 1, false, 100, 50, 0, 0, 1000, 1000, 100, 1000 - 10000.0f / 150.0f},
        {"mixed on both defences", 3, false, 50, 50, 0, 0, 1000, 1000, 100, 950},
        {"an unknown kind is true damage", 7, false, 100, 100, 0, 0, 1000, 1000, 100, 900},
        {"a healthy fighter survives one blow", 2, false, 0, 0, 0, 0, 100, 100, 500, 1},
        {"the matchup raises the guarded blow", 2, false, 0, 0, 4, 4, 100, 100, 500, 0},
        {"80 of 100 is not guarded", 2, false, 0, 0, 0, 0, 80, 100, 500, 0},
        {"holy against undead", 2, false, 0, 0, 3, 3, 1000, 1000, 100, 850},
        {"hunter against undead", 0, false, 0, 0, 1, 3, 1000, 1000, 100, 910},
        {"defence -100 never divides by zero", 0, false, -100, 0, 0, 0, 5000, 5000, 100, 4000},
        {"defence -150 is no heal", 0, false, -150, 0, 0, 0, 5000, 5000, 100, 4000},
        {"magic defence -300 from a projectile", 1, true, 0, -300, 0, 0, 5000, 5000, 100, 4000},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        game::Enemy& target = E(0);
        target.isDead = false;
        target.AttackDef = c.attackDef;
        target.MagicDef = c.magicDef;
        target.Race = c.race;
        target.nowHP = c.nowHP;
        target.maxHP = c.maxHP;
        P(1).Class = c.attackerClass;
        gm->isBattleEnded = false;
        target.Hit(1, c.damage, c.kind, false, c.projectile, false);
        EXPECT_NEAR(target.nowHP, c.expectHP, 1e-2);
        EXPECT_EQ(target.isDead, c.expectHP <= 0.0f);
    }
}

TEST_F(DamageTest, HitCreditsTheAttackerAndShowsTheNumber) {
    SetUpFight();
    game::Enemy& target = E(0);
    target.maxHP = target.nowHP = 1000.0f;
    target.AttackDef = target.MagicDef = 0.0f;
    target.StunTime = 0.3f;
    gm->LastClass = 5;
    // Hit points lose the full 12.7, but the credit and the number shown drop the fraction. The
    // later blow of 0.4 is below 1 and is shown as it is.
    target.Hit(1, 12.7f, 0, true, false, false);
    EXPECT_EQ(P(1).DamageDeal, 12);
    EXPECT_EQ(gm->LastClass, 5);  // a member's blow leaves the class of the experience alone
    EXPECT_FLOAT_EQ(target.StunTime, 0.0f);
    ASSERT_NE(LastNumber(), nullptr);
    EXPECT_FLOAT_EQ(LastNumber()->Damage, 12.0f);
    EXPECT_TRUE(LastNumber()->isCritical);
    EXPECT_FALSE(LastNumber()->isPlayer);
    EXPECT_EQ(Sounds(0), 1);

    target.Hit(0, 0.4f, 1, false, false, false);
    EXPECT_FLOAT_EQ(LastNumber()->Damage, 0.4f);
    EXPECT_TRUE(LastNumber()->isPlayer);
    EXPECT_EQ(gm->LastClass, -1);  // the guild master's physical or magic blow
    EXPECT_EQ(Sounds(14), 1);

    // An enemy's blow on the guild master is never marked as the guild master's.
    P(0).maxHP = P(0).nowHP = 1000.0f;
    // The first argument is a slot on the other side, so 0 is enemy slot 0 here, although the
    // guild master has the same number.
    P(0).Hit(0, 10.0f, 0, false, false, false);
    EXPECT_FALSE(LastNumber()->isPlayer);
    EXPECT_EQ(E(0).DamageDeal, 10);

    // Cloaked, invulnerable or not set up: no trace at all.
    const int numbers = Count<game::DamageText>();
    audio.Clear();
    target.isCloaking = true;
    target.Hit(1, 100.0f, 2, false, false, false);
    target.isCloaking = false;
    target.isInvinvible = true;
    target.Hit(1, 100.0f, 2, false, false, false);
    EXPECT_FLOAT_EQ(target.nowHP, 1000.0f - 12.7f - 0.4f);
    EXPECT_EQ(Count<game::DamageText>(), numbers);
    EXPECT_TRUE(audio.calls().empty());

    // A hit that cannot kill stays quiet and leaves 1 HP.
    target.isInvinvible = false;
    target.Hit(1, 5000.0f, 2, false, false, true);
    EXPECT_FLOAT_EQ(target.nowHP, 1.0f);
    EXPECT_FALSE(target.isDead);
    EXPECT_TRUE(audio.calls().empty());
}

TEST_F(DamageTest, TheLastEnemyNearTheSmiteShowsItsHitPoints) {
    SetUpFight();
    // The warning belongs to the last enemy standing, so slot 1 has to fall first; 700 less 300
    // then leaves the 400 it reports.
    E(1).Die(0);
    const int before = Count<game::LastHPText>();
    E(0).maxHP = 1000.0f;
    E(0).nowHP = 700.0f;
    E(0).AttackDef = 0.0f;
    E(0).Hit(1, 300.0f, 0, false, false, false);
    ASSERT_EQ(Count<game::LastHPText>(), before + 1);
    game::LastHPText* warning = driver.runtime().FindObjectsOfType<game::LastHPText>().back();
    EXPECT_EQ(warning->HP, 400);
    EXPECT_FLOAT_EQ(warning->LifeTime, 200.0f / 600.0f);
    // A party fighter never shows it.
    P(1).maxHP = P(1).nowHP = 100.0f;
    P(1).Hit(0, 10.0f, 2, false, false, false);
    EXPECT_EQ(Count<game::LastHPText>(), before + 1);
}

TEST_F(DamageTest, CriticalHitsAndLifeSteal) {
    SetUpFight();
    game::Player& member = P(1);
    game::Enemy& target = E(0);
    member.AttckPower = 10.0f;
    member.CriticalMultiply = 2.0f;
    member.maxHP = 1000.0f;
    // Rates of 0 and 100 take chance out. A critical doubles 10 to 20 and defence 100 halves it to
    // 10; a Vamp of 0.5 then heals 5, since it is taken from the damage after defence. Against
    // -100 the divisor of 10 turns 10 into 100, and 50 comes back.
    const struct {
        const char* name;
        float critRate, vamp, attackDef;
        float expectDamage, expectHeal;
    } cases[] = {
        {"always critical, no steal", 100, 0, 100, 10, 0},
        {"never critical", 0, 0, 100, 5, 0},
        {"critical with steal", 100, 0.5f, 100, 10, 5},
        {"steal through a defence of -100", 0, 0.5f, -100, 10 * 10, 10.0f * 100.0f / 10.0f * 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        member.CriticalRate = c.critRate;
        member.Vamp = c.vamp;
        member.nowHP = 100.0f;
        target.maxHP = target.nowHP = 5000.0f;
        target.AttackDef = c.attackDef;
        StrikeOnce(member);
        EXPECT_NEAR(5000.0f - target.nowHP, c.expectDamage, 1e-3);
        EXPECT_NEAR(member.nowHP - 100.0f, c.expectHeal, 1e-3);
        EXPECT_FLOAT_EQ(member.AttackPostDelay, member.AttackDelay);
    }
    // Striking every hostile heals once for each one hit; the heal stops at the maximum.
    member.CriticalRate = 0;
    member.Vamp = 1.0f;
    member.nowHP = 100.0f;
    for (int slot = 0; slot < 2; ++slot) {
        E(slot).AttackDef = 0.0f;
        E(slot).maxHP = E(slot).nowHP = 5000.0f;
    }
    StrikeOnce(member, 4);
    EXPECT_FLOAT_EQ(E(0).nowHP, 4990.0f);
    EXPECT_FLOAT_EQ(E(1).nowHP, 4990.0f);
    EXPECT_FLOAT_EQ(member.nowHP, 120.0f);
    member.nowHP = 995.0f;
    StrikeOnce(member);
    EXPECT_FLOAT_EQ(member.nowHP, 1000.0f);
}

TEST_F(DamageTest, MagicStrikersPayManaOrFallBackToPhysicalBlows) {
    SetUpFight();
    game::Player& member = P(1);
    member.AttackType = 1;
    member.AttckPower = 10.0f;
    member.MagicPower = 30.0f;
    member.bonusAP = 4.0f;
    member.CriticalRate = 0;
    E(0).AttackDef = E(0).MagicDef = 0.0f;
    E(0).maxHP = E(0).nowHP = 5000.0f;
    member.nowMP = 1.0f;
    StrikeOnce(member);
    EXPECT_FLOAT_EQ(member.nowMP, 0.0f);
    // 30 magic power and 4 bonusAP make 34, and the cast uses up the last mana. The next blow has
    // none, so it falls back to AttckPower 10 plus the same 4, or 14, with the physical sound.
    EXPECT_FLOAT_EQ(E(0).nowHP, 5000.0f - 34.0f);
    EXPECT_EQ(Sounds(14), 1);
    StrikeOnce(member);
    EXPECT_FLOAT_EQ(E(0).nowHP, 5000.0f - 34.0f - 14.0f);
    EXPECT_EQ(Sounds(0), 1);
    // An enemy mage always casts, its mana stopping at 0.
    game::Enemy& mage = E(1);
    mage.AttackType = 1;
    mage.MagicPower = 20.0f;
    mage.nowMP = 0.0f;
    mage.CriticalRate = 0;
    P(1).AttackDef = P(1).MagicDef = 0.0f;
    P(1).maxHP = P(1).nowHP = 5000.0f;
    mage.myTarget = 1;
    mage.myState = game::AIState::Attack;
    mage.ComboCount = 1;
    mage.AttackPreDelay = mage.AttackPostDelay = 0.0f;
    mage.Attack(0.0f, 0, 0, 1.0f, 0, 1);
    EXPECT_FLOAT_EQ(P(1).nowHP, 4980.0f);
    EXPECT_FLOAT_EQ(mage.nowMP, 0.0f);
}

TEST_F(DamageTest, LightningStrikesAtOnceWithItsLine) {
    SetUpFight();
    game::Player& member = P(1);
    // Projectile -1 makes the strike lightning: the damage lands within Attack, with no flight to
    // wait for, and the line object joining Owner and Target is gone by the end of the 30 frames
    // stepped below.
    member.Projectile = -1;
    member.CriticalRate = 0;
    E(0).AttackDef = 0.0f;
    E(0).maxHP = E(0).nowHP = 5000.0f;
    StrikeOnce(member);
    EXPECT_FLOAT_EQ(E(0).nowHP, 5000.0f - member.AttckPower);
    EXPECT_EQ(Sounds(3), 1);
    ASSERT_EQ(Count<game::Thunder>(), 1);
    game::Thunder* line = driver.runtime().FindObjectOfType<game::Thunder>();
    EXPECT_EQ(line->Owner.get(), &member.object());
    EXPECT_EQ(line->Target.get(), &E(0).object());
    driver.Step(30);  // half a second at 0.02 s a frame
    EXPECT_EQ(Count<game::Thunder>(), 0);
}

}  // namespace
}  // namespace battle_test
