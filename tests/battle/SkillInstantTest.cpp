#include <utility>
#include <vector>

#include "battle/EffectLife.h"
#include "battle/SkillFixture.h"

namespace battle_test {
namespace {

using game::Character;

TEST_F(SkillTest, ManaBurnDrainsWhatThereIsAndHitsForAsMuch) {
    SetUpParty();
    game::Player& m = P(1);
    struct Case {
        float mp;
        float drained;
    };
    for (const Case c : {Case{30, 30}, Case{0, 0}, Case{80, 50}}) {
        SCOPED_TRACE(c.mp);
        game::Enemy& e = E(0);
        e.nowMP = c.mp;
        e.nowHP = e.maxHP = 1000.0f;
        e.MagicDef = 0.0f;
        m.myState = game::AIState::Idle;
        Give(m, Character::kManaBurn, 1, 50.0f);
        ASSERT_TRUE(m.CastSkill(0));
        EXPECT_EQ(e.nowMP, c.mp - c.drained);
        EXPECT_NEAR(e.nowHP, 1000.0f - c.drained, 1e-3);
        Seconds(1.0f);
    }
    // A target slot out of range is struck by nobody, and read from nowhere: the cast goes ahead
    // (its charge is spent) but no fighter loses HP or MP, and no lightning, sound or effect shows.
    Seconds(1.0f);
    std::vector<std::pair<float, float>> before;
    for (game::Character* c : All())
        before.emplace_back(c->nowHP, c->nowMP);
    const int lines = Count<game::Thunder>();
    const int effects = Count<game::EffectLife>();
    audio.Clear();
    m.myState = game::AIState::Idle;
    m.myTarget = 7;
    EXPECT_TRUE(m.CastSkill(0));
    EXPECT_EQ(m.myState, game::AIState::Skill);
    const std::vector<game::Character*> all = All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->nowHP, before[i].first) << all[i]->object().name();
        EXPECT_EQ(all[i]->nowMP, before[i].second) << all[i]->object().name();
    }
    EXPECT_EQ(Count<game::Thunder>(), lines);
    EXPECT_EQ(Sounds(3), 0);
    EXPECT_EQ(Count<game::EffectLife>(), effects);
}

TEST_F(SkillTest, AbsorbTakesStatsFellsFriendsAndCostsAffection) {
    SetUpParty();
    game::Player& master = P(0);
    // Makes the member in slot 2 the spouse, whose affection loss is checked against a smaller
    // bound below.
    record->EngagedNPC = P(2).setIndex;
    struct Start {
        int slot, affection;
    };
    for (const Start s : {Start{1, 95}, Start{2, 95}, Start{3, 15}})
        record->AllGuildFaction[static_cast<std::size_t>(P(s.slot).setIndex)] = s.affection;
    const float maxHP = master.maxHP;
    // Starts below the 0.2 floor, so the check after the cast sees the delay raised, not merely
    // kept.
    master.AttackDelay = 0.1f;
    // Out of the campaign the fall itself costs no affection, so only the absorb's loss shows.
    gm->isDungeonAttack = true;
    Give(master, Character::kAbsorb, 0, 0.5f);
    ASSERT_TRUE(master.CastSkill(0));
    for (int k = 1; k < 4; ++k)
        EXPECT_TRUE(P(k).isDead) << k;
    // Each of the three members adds 100 * 0.5 * 0.5 = 25, so the master gains 75 in all.
    EXPECT_EQ(master.maxHP, maxHP + 3 * 100.0f * 0.5f * 0.5f);
    EXPECT_EQ(master.AttackDelay, 0.2f) << "raised to its floor";
    const int a1 = record->AllGuildFaction[static_cast<std::size_t>(P(1).setIndex)];
    const int a2 = record->AllGuildFaction[static_cast<std::size_t>(P(2).setIndex)];
    // The loss is checked as a range: slot 1 may end anywhere from 87 to 95, and the spouse must
    // keep at least 91. The member who started at 15 must lose nothing.
    EXPECT_GE(a1, 95 - 8);
    EXPECT_LE(a1, 95);
    EXPECT_GE(a2, 95 - 4) << "the spouse loses half";
    EXPECT_EQ(record->AllGuildFaction[static_cast<std::size_t>(P(3).setIndex)], 15);
}

TEST_F(SkillTest, CooldownCutCompoundsAndSparesItsOwnKind) {
    SetUpParty();
    game::Player& m = P(1);
    // The cut sits in slot 0 and the healing skill in slot 1 is there only to have its cooldown
    // cut. Slot 0 must stay at 10, or the skill would shorten its own wait with every cast.
    Give(m, Character::kCooldownCut, 3, 0.2f, 0.0f, 0, 0, 10.0f, 0);
    Give(m, Character::kHealing, 0, 1.0f, 0.0f, 0, 0, 10.0f, 1);
    ASSERT_TRUE(m.CastSkill(0));
    EXPECT_FLOAT_EQ(m.SkillCoolDown[1], 8.0f);
    EXPECT_EQ(m.SkillCoolDown[0], 10.0f);
    Seconds(1.0f);
    ASSERT_TRUE(m.CastSkill(0));
    // The second cut works on the already shortened value: 10 * 0.8 = 8, then 8 * 0.8 = 6.4, not
    // 10 - 2 - 2 = 6.
    EXPECT_FLOAT_EQ(m.SkillCoolDown[1], 6.4f);
    // A factor of 1 or more leaves cooldowns of 0 or below; the fill stays a number.
    Seconds(1.0f);
    // 1 - 1.5 = -0.5 turns 6.4 into about -3.2, and SkillFill must then report a full 1.
    m.SkillParam[0] = 1.5f;
    ASSERT_TRUE(m.CastSkill(0));
    EXPECT_LT(m.SkillCoolDown[1], 0.0f);
    m.SkillCount[1] = 0.0f;
    EXPECT_EQ(m.SkillFill(1), 1.0f);
}

TEST_F(SkillTest, RaiseZombieFreesDeadSlotsOrRaisesNobody) {
    SetUpParty(4);
    game::Enemy& caster = E(0);
    Give(caster, Character::kRaiseZombie, 1, 0.0f);
    game::Player& fallen = P(2);
    fallen.isDead = true;
    fallen.nowHP = 0.0f;

    // Every enemy slot holds a living enemy: nobody rises, the fallen stays as it was.
    ASSERT_TRUE(caster.CastSkill(0));
    EXPECT_FALSE(fallen.isZombie);
    EXPECT_TRUE(fallen.mySprite->enabled());
    Seconds(1.0f);

    // Two enemies fall in a running battle and lie dead past their death animation; nobody else
    // strikes meanwhile.
    gm->isBattleStarted = true;
    for (game::Character* c : All())
        c->AttackCoolDown = 1e6f;
    E(1).Die(0);
    E(3).Die(0);
    Seconds(1.2f);
    ASSERT_EQ(E(1).myState, game::AIState::Dead);
    ASSERT_FALSE(E(1).corDie.IsRunning());
    ASSERT_FALSE(gm->isBattleEnded);

    // The zombie rises in the lower slot, and walks from where the member fell.
    caster.myState = game::AIState::Idle;
    ASSERT_TRUE(caster.CastSkill(0));
    EXPECT_TRUE(fallen.isZombie);
    EXPECT_FALSE(fallen.mySprite->enabled());
    EXPECT_TRUE(E(1).isZombie);
    EXPECT_FALSE(E(1).isDead);
    EXPECT_FALSE(E(3).initialized) << "freed, set up again by its own loop";
    const engine::Vec3 rose = E(1).transform().localPosition();
    Seconds(0.5f);
    EXPECT_NE(E(1).myState, game::AIState::Dead);
    EXPECT_NE(E(1).transform().localPosition(), rose);
    EXPECT_TRUE(E(1).mySprite->enabled());
    gm->isBattleStarted = false;
    EXPECT_EQ(E(1).mySprite->picture()->name(), "NPCSpriteData/" + std::to_string(fallen.Image) + ".png")
        << "the member's picture from the member sprite list";

    // A member raised once is never chosen again; its revival shows it.
    EXPECT_EQ(caster.getDeadTargetEnemy(), -1);
    fallen.Resurrect(50.0f);
    EXPECT_TRUE(fallen.mySprite->enabled());

    // A party caster raises a fallen monster: its picture comes from the monster list.
    game::Player& m = P(1);
    Give(m, Character::kRaiseZombie, 1, 0.0f);
    E(2).isDead = true;
    ASSERT_TRUE(m.CastSkill(0));
    game::Enemy& risen = E(3).isZombie ? E(3) : E(2);
    EXPECT_TRUE(risen.isZombie);
    EXPECT_EQ(risen.mySprite->picture()->name(), "BossSpriteData/" + std::to_string(risen.Image) + ".png");
}

TEST_F(SkillTest, HasteAndSlowStayWithinTheirSideLimits) {
    SetUpParty();
    game::Player& m = P(1);
    game::Enemy& e = E(0);
    e.myData.WaitDelay = 1.0f;
    e.WaitDelay = 1.6f;
    e.Speed = 1.5f;
    Give(m, Character::kHasteSlow, 1, -50.0f);
    ASSERT_TRUE(m.CastSkill(0));
    // Slowing 1.6 by 50 would overshoot, so the delay stops at 2.0, twice the base of 1.0. Speed
    // would halve to 0.75 and is held at 1.0.
    EXPECT_FLOAT_EQ(e.WaitDelay, 2.0f);
    EXPECT_FLOAT_EQ(e.Speed, 1.0f);
    Seconds(1.0f);

    m.myData.AttackDelay = 1.0f;
    m.AttackDelay = 1.0f;
    m.Speed = 20.0f;
    Give(m, Character::kHasteSlow, 0, 60.0f);
    ASSERT_TRUE(m.CastSkill(0));
    // The opposite limits: 60 percent off a delay of 1.0 would leave 0.4, but it stops at half the
    // base, 0.5. Speed 20 * 1.6 = 32 is held at 25.
    EXPECT_FLOAT_EQ(m.AttackDelay, 0.5f);
    EXPECT_FLOAT_EQ(m.Speed, 25.0f);
    Seconds(1.0f);

    // Mode 1 on a fallen target: no sound, no change, but the caster still returns.
    e.isDead = true;
    const float wait = e.WaitDelay;
    // Drops the sounds of the earlier casts, so the count of sound 28 covers this cast alone.
    audio.Clear();
    Give(m, Character::kHasteSlow, 1, -50.0f);
    ASSERT_TRUE(m.CastSkill(0));
    EXPECT_EQ(e.WaitDelay, wait);
    EXPECT_EQ(Sounds(28), 0);
    Seconds(1.0f);
    EXPECT_EQ(m.myState, game::AIState::Back);
}

TEST_F(SkillTest, DispellingPicksItsTargetOrFallsBack) {
    SetUpParty();
    game::Player& m = P(1);
    m.myTarget = 2;
    // The defence is written directly, without SetBuff. With no buffed hostile to pick, the dispel
    // falls back to myTarget, which is 2 here, and brings the value down to tempADF.
    E(2).AttackDef = E(2).tempADF + 10.0f;
    Give(m, Character::kDispelling, 1, 5.0f);
    ASSERT_TRUE(m.CastSkill(0));
    EXPECT_EQ(E(2).AttackDef, E(2).tempADF) << "no buffed hostile: the current target";
    Seconds(1.0f);
    // The same check from the other side: a lowered defence is brought back up to tempADF.
    P(0).AttackDef = P(0).tempADF - 10.0f;
    Give(m, Character::kDispelling, 2, 5.0f);
    ASSERT_TRUE(m.CastSkill(0));
    EXPECT_EQ(P(0).AttackDef, P(0).tempADF) << "no debuffed friend: slot 0";
}

}  // namespace
}  // namespace battle_test

namespace battle_test {
namespace {

// Dispelling by member 1 in each mode: friends carry a lowered attack defence, foes a raised one.
struct DispelCase {
    // As the table below shows, 0 reaches the caster, 1 one foe, 2 one friend, 3 all friends, 4
    // all foes and 5 both sides. Modes 1 and 2 land on slot 0 here, since SetUpParty sets myTarget
    // to 0 and no friend has a debuff.
    int mode;
    std::array<bool, 4> friends;  // restored per party slot
    std::array<bool, 3> foes;     // restored per enemy slot
};

TEST_F(SkillTest, DispellingReachesTheFightersOfItsMode) {
    const DispelCase cases[] = {
        {0, {false, true, false, false}, {false, false, false}},
        {1, {false, false, false, false}, {true, false, false}},
        {2, {true, false, false, false}, {false, false, false}},
        {3, {true, true, true, true}, {false, false, false}},
        {4, {false, false, false, false}, {true, true, true}},
        {5, {true, true, true, true}, {true, true, true}},
    };
    SetUpParty();
    game::Player& m = P(1);
    for (const DispelCase& c : cases) {
        SCOPED_TRACE(c.mode);
        // Both sides are disturbed again for each case; otherwise a defence restored by an earlier
        // mode would pass for the work of this one.
        for (int k = 0; k < 4; ++k)
            P(k).AttackDef = P(k).tempADF - 10.0f;
        for (int k = 0; k < 3; ++k)
            E(k).AttackDef = E(k).tempADF + 10.0f;
        m.myState = game::AIState::Idle;
        Give(m, Character::kDispelling, c.mode, 5.0f, 1.0f);
        ASSERT_TRUE(m.CastSkill(0));
        // Comparing two booleans catches both faults: a fighter that should have been restored and
        // was not, and one that was restored outside the mode's reach.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(P(k).AttackDef == P(k).tempADF, c.friends[static_cast<std::size_t>(k)])
                << "friend " << k;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(E(k).AttackDef == E(k).tempADF, c.foes[static_cast<std::size_t>(k)]) << "foe " << k;
        Seconds(1.0f);
    }
}

TEST_F(SkillTest, TheResetBetweenFloorsEndsBuffsOfBothSigns) {
    SetUpParty();
    game::Player& f = P(1);
    f.SetBuff(0, 3, -20.0f, 10.0f);
    f.SetBuff(0, 3, 5.0f, 10.0f);
    f.SetBuff(0, 6, 7.0f, 10.0f);
    // Buffs of the same type add up: -20 + 5 = -15. Type 6 feeds CritUp, so the reset is checked
    // on two separate fields.
    EXPECT_EQ(f.bonusAD, -15.0f);
    f.ResetBuff();
    // The totals are read after five steps of 0.02 seconds, not right after ResetBuff, which
    // leaves the running buffs time to end.
    Seconds(0.1f);
    EXPECT_EQ(f.bonusAD, 0.0f);
    EXPECT_EQ(f.CritUp, 0.0f);
    EXPECT_EQ(f.RunningValueBuffs(3), 0);
    // Brings the time since the reset to 0.3 seconds, past the window in which buffs are ended.
    // The new buff lasts 1 second and is read after 0.5, while it should still run.
    Seconds(0.2f);
    f.SetBuff(0, 3, 4.0f, 1.0f);
    Seconds(0.5f);
    EXPECT_EQ(f.bonusAD, 4.0f) << "a buff after the window runs";
}

}  // namespace
}  // namespace battle_test

namespace battle_test {
namespace {

// A fallen member raised into the slot of an enemy that died a given number of frames earlier:
// at once, while the death animation thins and lifts the body (45 frames), and after its end.
class ZombieRiseTest : public SkillTest, public testing::WithParamInterface<int> {};

TEST_P(ZombieRiseTest, AZombieInADeadEnemysSlotIsSeenWalksAndStrikes) {
    SetUpParty(4);
    gm->isBattleStarted = true;
    // Only the zombie acts: nobody else strikes or casts on their own, and the master outlasts it.
    for (game::Character* c : All()) {
        c->AttackCoolDown = 1e6f;
        for (float& count : c->SkillCount)
            count = 1e6f;
    }
    for (int k = 0; k < 4; ++k)
        P(k).maxHP = P(k).nowHP = 1e5f;
    game::Player& fallen = P(2);
    fallen.Die(0);
    E(3).Die(0);
    driver.Step(GetParam());
    ASSERT_FALSE(gm->isBattleEnded);

    game::Enemy& caster = E(0);
    Give(caster, Character::kRaiseZombie, 1, 0.0f);
    ASSERT_TRUE(caster.CastSkill(0));
    game::Enemy& zombie = E(3);
    ASSERT_TRUE(zombie.isZombie);
    ASSERT_TRUE(zombie.isValid());
    EXPECT_FALSE(zombie.corDie.IsRunning());
    EXPECT_EQ(zombie.transform().localScale(), engine::Vec3::One());
    EXPECT_EQ(zombie.transform().localPosition(), fallen.transform().localPosition());
    const engine::Vec3 spot = zombie.TargetPosition;

    const auto partyHP = [this] {
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k)
            if (P(k).isValid()) sum += P(k).nowHP;
        return sum;
    };
    bool reached = false;
    bool attacked = false;
    const float hp = partyHP();
    for (int frame = 0; frame < 500 && !(reached && partyHP() < hp); ++frame) {
        driver.Step();
        reached = reached || zombie.transform().localPosition() == spot;
        attacked = attacked || zombie.myState == game::AIState::Attack;
    }
    EXPECT_TRUE(reached) << "it walks to its formation spot";
    EXPECT_TRUE(attacked);
    EXPECT_LT(partyHP(), hp) << "its blow lands";
    // Nothing of the old death is left on it.
    driver.Step(60);
    EXPECT_TRUE(zombie.mySprite->enabled());
    EXPECT_TRUE(zombie.NameTag->object().activeSelf());
    EXPECT_EQ(zombie.NameTag->text(), zombie.myName);
    EXPECT_EQ(zombie.transform().localScale(), engine::Vec3::One());
}

INSTANTIATE_TEST_SUITE_P(AfterTheDeath, ZombieRiseTest, testing::Values(0, 20, 60));

}  // namespace
}  // namespace battle_test
