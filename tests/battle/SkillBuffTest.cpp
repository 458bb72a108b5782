/*
 * Runs the effects that last on a fighter, and the pickers that choose whom to treat, by calling
 * them straight on party members and enemies instead of through a cast. Each test fills both sides
 * with SetUpParty, sets the few fields it needs by hand, lets game time pass with Seconds and
 * reads the fields back. Waits are set a little past an ending, so a changed duration needs its
 * wait changed too. The sums are compared exactly, because an ended buff must leave no trace.
 */
#include "battle/SkillFixture.h"

namespace battle_test {
namespace {

using game::AIState;
using game::Character;

bool On(const engine::Ref<engine::Object>& o) {
    // An effect that was not created counts as off, so a check for on fails cleanly instead of
    // reading an empty reference.
    return o && o->activeSelf();
}

TEST_F(SkillTest, ValueBuffsStackAndEachEndingTakesOnlyItsOwnAmount) {
    SetUpParty();
    game::Player& f = P(1);
    f.SetBuff(0, 3, 10.0f, 1.0f);
    f.SetBuff(0, 3, 10.0f, 2.0f);
    EXPECT_EQ(f.bonusAD, 20.0f);
    EXPECT_TRUE(On(f.Buff_AD_Up_Effect));
    Seconds(1.2f);
    EXPECT_EQ(f.bonusAD, 10.0f);
    Seconds(1.0f);
    EXPECT_EQ(f.bonusAD, 0.0f);

    // A debuff that outlasts a buff: the value never ends above 0.
    f.SetBuff(0, 3, 10.0f, 1.0f);
    // The sum goes 10 - 20 = -10. After 1.2 s the buff takes back its 10, which leaves -20, and
    // after 2.2 s the debuff has gone too.
    f.SetBuff(0, 3, -20.0f, 2.0f);
    EXPECT_EQ(f.bonusAD, -10.0f);
    EXPECT_TRUE(On(f.Buff_AD_Down_Effect));
    Seconds(1.2f);
    EXPECT_EQ(f.bonusAD, -20.0f) << "the debuff still runs";
    Seconds(1.0f);
    EXPECT_EQ(f.bonusAD, 0.0f) << "a debuff never ends as a buff";

    // Endings in any order, across the four sums, with fractional amounts.
    const float amounts[] = {0.1f, 0.2f, -0.7f, 0.3f};
    // The remainder gives each type the four durations 0.5, 0.8, 1.1 and 1.4 s in a different
    // order. Type 3 gets 1.4, 1.1, 0.8, 0.5 and type 4 gets 0.5, 1.4, 1.1, 0.8.
    for (int type = 3; type <= 6; ++type)
        for (int i = 0; i < 4; ++i)
            f.SetBuff(0, type, amounts[i], 0.5f + 0.3f * static_cast<float>((i * 3 + type) % 4));
    Seconds(0.6f);
    EXPECT_GT(f.RunningValueBuffs(3), 0);
    Seconds(1.2f);
    // Adding and subtracting such fractions in another order can leave a float residue; the exact
    // comparison accepts none.
    for (float sum : {f.bonusAD, f.bonusAP, f.Vamp, f.CritUp})
        EXPECT_EQ(sum, 0.0f);
    EXPECT_FALSE(On(f.Buff_Vamp_Effect));

    // A duration of 0 adds and removes within the call.
    f.SetBuff(0, 4, 7.0f, 0.0f);
    EXPECT_EQ(f.bonusAP, 0.0f);
    f.SetBuff(0, 9, 7.0f, 5.0f);  // no such type
    EXPECT_EQ(f.RunningValueBuffs(4), 0);
}

TEST_F(SkillTest, SettingTheStatsAnewEndsTheRunningValueBuffsWithoutReward) {
    SetUpParty();
    game::Player& f = P(1);
    f.SetBuff(0, 3, -20.0f, 2.0f);
    f.SetBuff(0, 5, 0.3f, 2.0f);
    ASSERT_TRUE(f.SetMyData(f.setIndex, f.myType, f.level));
    EXPECT_EQ(f.bonusAD, 0.0f);
    EXPECT_EQ(f.RunningValueBuffs(3), 0);
    f.SetBuff(0, 3, 5.0f, 4.0f);
    // This is past the 2 s of the old buffs but within the 4 s of the new one. A late ending of
    // the debuff would give back 20 and show 25.
    Seconds(2.5f);
    EXPECT_EQ(f.bonusAD, 5.0f) << "the old debuff's ending leaves the new sum alone";
    EXPECT_EQ(f.Vamp, 0.0f);

    game::Player& gmaster = P(0);
    gmaster.SetBuff(0, 4, 8.0f, 3.0f);
    // Changing the row must drop the buff as well; an ending that still ran after 3 s would leave
    // -8.
    gmaster.ChangeMyData(1, Character::kHeroTable);
    EXPECT_EQ(gmaster.bonusAP, 0.0f);
    Seconds(3.5f);
    EXPECT_EQ(gmaster.bonusAP, 0.0f);
}

TEST_F(SkillTest, RegenerationTicksCountOnFloat32) {
    SetUpParty();
    struct Case {
        float duration;
        int ticks;
    };
    // The rate of 10 a second arrives as 2 a tick, about five ticks a second. The counts are not
    // simply five times the duration: 5 s expects 26 and 10 s expects 51, yet 20 s expects 100.
    for (const Case c : {Case{1, 5}, Case{2, 10}, Case{4, 20}, Case{5, 26}, Case{10, 51}, Case{20, 100}}) {
        SCOPED_TRACE(c.duration);
        game::Player& f = P(1);
        f.maxHP = 10000.0f;
        f.nowHP = 1.0f;
        f.SetBuff(1, 1, 10.0f, c.duration);
        Seconds(c.duration + 1.0f);
        EXPECT_NEAR(f.nowHP, 1.0f + 2.0f * static_cast<float>(c.ticks), 1e-3);
    }
    // MP drains to 0, never below.
    game::Player& m = P(2);
    // The drain would take 20 in 2 s, far more than the 3 points there are.
    m.nowMP = 3.0f;
    m.SetBuff(0, 2, -10.0f, 2.0f);
    Seconds(2.5f);
    EXPECT_EQ(m.nowMP, 0.0f);
}

TEST_F(SkillTest, PoisonNeverKillsAndSparesTheInvincible) {
    SetUpParty();
    game::Enemy& e = E(0);
    e.nowHP = 5.0f;
    e.AttackDef = e.MagicDef = 0.0f;
    // At 50 a second this would take 100 from 5 HP, so the last point is what the rule protects.
    e.SetBuff(1, 1, -50.0f, 2.0f);
    Seconds(2.5f);
    EXPECT_EQ(e.nowHP, 1.0f);
    EXPECT_FALSE(e.isDead);

    game::Enemy& g = E(1);
    g.nowHP = 50.0f;
    // The 3 s of invincibility start first and outlast the 2 s of poison, so no tick falls outside
    // them.
    g.StartRoutine(g.doInvincible(3.0f));
    g.SetBuff(1, 1, -50.0f, 2.0f);
    Seconds(2.5f);
    EXPECT_EQ(g.nowHP, 50.0f);
}

TEST_F(SkillTest, ADispelEndsTheBuffsOfItsSignAndPaysForEach) {
    SetUpParty();
    game::Player& healer = P(1);
    healer.nowHP = 10.0f;
    healer.maxHP = 1000.0f;
    healer.nowMP = 0.0f;
    game::Player& f = P(2);
    f.SetBuff(0, 3, -10.0f, 5.0f);
    f.SetBuff(0, 4, -10.0f, 5.0f);
    f.SetBuff(0, 3, 10.0f, 5.0f);
    f.SetBuff(0, 1, -1.0f, 5.0f);
    // A delay above the row's own is the slow, and defences below their temp values are the
    // lowered stats; the dispel pays for these three within the call.
    f.WaitDelay = f.myData.WaitDelay * 2.0f;
    f.AttackDef = f.tempADF - 5.0f;
    f.MagicDef = f.tempMDF - 5.0f;
    f.Stun(5.0f);
    f.Dispell(&healer, 10.0f, 1.0f, true);
    EXPECT_EQ(healer.nowHP, 40.0f) << "slow, attack and magic defence at once";
    // The running effects pay only as they end, shortly after the call. Four more rewards of 10
    // lift the healer from 40 to 80.
    Seconds(0.3f);
    // Three value and regeneration debuffs, the stun, and the three stats: seven rewards.
    EXPECT_EQ(healer.nowHP, 80.0f);
    EXPECT_EQ(healer.nowMP, 7.0f);
    EXPECT_FALSE(f.isStunned);
    EXPECT_EQ(f.bonusAD, 10.0f) << "the buff of the other sign runs on";
    EXPECT_EQ(f.bonusAP, 0.0f);

    // A dispel with nothing to end pays nothing.
    game::Player& clean = P(3);
    const float before = healer.nowHP;
    clean.Dispell(&healer, 10.0f, 1.0f, false);
    Seconds(0.3f);
    EXPECT_EQ(healer.nowHP, before);
}

TEST_F(SkillTest, OverlappingCloaksAndInvincibilitiesLastUntilTheLastEnds) {
    SetUpParty();
    game::Player& f = P(1);
    f.StartRoutine(f.doCloak(1.0f));
    f.StartRoutine(f.doCloak(2.0f));
    f.Invincible(1.0f);
    f.Invincible(2.0f);
    Seconds(1.4f);
    EXPECT_TRUE(f.isCloaking);
    EXPECT_TRUE(f.isInvinvible);
    Seconds(1.0f);
    EXPECT_FALSE(f.isCloaking);
    EXPECT_FALSE(f.isInvinvible);
    EXPECT_EQ(f.mySprite->color().a, 1.0f);

    // Two stuns share one clock and run it down twice as fast.
    game::Enemy& e = E(0);
    e.Stun(2.0f);
    e.Stun(2.0f);
    // The second stun adds no time: two countdowns use up 2 s in about 1 s.
    Seconds(1.1f);
    EXPECT_FALSE(e.isStunned);
    // No stun under an invulnerability, not even its sound.
    audio.Clear();
    e.Invincible(1.0f);
    e.Stun(2.0f);
    EXPECT_FALSE(e.isStunned);
    EXPECT_EQ(Sounds(30), 0);
}

TEST_F(SkillTest, ResurrectionShowsTheBodyAndRaisesAffection) {
    SetUpParty();
    game::Player& f = P(2);
    f.isDead = true;
    f.nowHP = 0.0f;
    f.mySprite->SetEnabled(false);
    const int affection = record->AllGuildFaction[static_cast<std::size_t>(f.setIndex)];
    // The argument is a percentage of maxHP, so 30 gives 0.3 of it.
    f.Resurrect(30.0f);
    EXPECT_FALSE(f.isDead);
    EXPECT_FLOAT_EQ(f.nowHP, 0.3f * f.maxHP);
    EXPECT_TRUE(f.mySprite->enabled());
    EXPECT_EQ(f.myState, AIState::Back);
    EXPECT_GE(record->AllGuildFaction[static_cast<std::size_t>(f.setIndex)], affection);
    f.Resurrect(30.0f);  // alive: nothing
    EXPECT_FLOAT_EQ(f.nowHP, 0.3f * f.maxHP);

    game::Enemy& e = E(1);
    e.isDead = true;
    e.nowHP = 0.0f;
    e.corDie = e.StartRoutine(e.doDie());
    Seconds(1.5f);
    EXPECT_FALSE(e.mySprite->enabled()) << "hidden by its death";
    // More than 100 percent is capped at maxHP.
    e.Resurrect(150.0f);
    EXPECT_EQ(e.nowHP, e.maxHP);
    EXPECT_TRUE(e.mySprite->enabled());
}

TEST_F(SkillTest, PickersChooseByScoreAndHonourTheGuildMaster) {
    SetUpParty();
    P(1).maxHP = 1000.0f;
    P(1).nowHP = 500.0f;
    P(2).maxHP = 100.0f;
    P(2).nowHP = 40.0f;
    EXPECT_EQ(P(3).getHealTarget(), 2);
    EXPECT_EQ(P(3).getBuffTarget(), 2);
    // Both wounded members now stand at 95 percent, above the limit that members keep to.
    P(1).nowHP = 950.0f;
    P(2).nowHP = 95.0f;
    EXPECT_EQ(P(3).getHealTarget(), -1) << "everyone at 90 percent or more";
    EXPECT_EQ(P(0).getHealTarget(), 2) << "the guild master heals anyone";
    gm->mainTarget = 1;
    EXPECT_EQ(P(0).getHealTarget(), 1);
    // A dead main target is passed over, and the pick also clears the stale choice to -1.
    P(1).isDead = true;
    EXPECT_EQ(P(0).getHealTarget(), 2);
    EXPECT_EQ(gm->mainTarget, -1);
    P(3).isDead = true;
    EXPECT_EQ(P(0).getDeadTarget(true), 3);
    for (int k = 0; k < 4; ++k)
        P(k).MagicPower = 0.0f;
    EXPECT_EQ(P(0).getPowerBuffTarget(1), -1);
    E(0).isDead = true;
    E(2).isDead = true;
    // Repeated so that a varying pick would show: slot 0 is dead as well but must not be chosen.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(P(0).getDeadTargetEnemy(), 2);
    // A body already raised as a zombie cannot be picked again.
    E(2).isZombie = true;
    EXPECT_EQ(P(0).getDeadTargetEnemy(), -1);
}

}  // namespace
}  // namespace battle_test
