#include <cctype>

#include "battle/SkillFixture.h"
#include "battle/WordBaloon.h"

namespace battle_test {
namespace {

using game::AIState;
using game::Character;

TEST_F(SkillTest, RefusedCastsChangeNothing) {
    SetUpParty();
    game::Player& m = P(1);
    Give(m, Character::kHealing, 0, 10.0f, 0.0f, 0, 20);
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain pointer, so a case can reach only what it
        // is handed.
        void (*set)(game::Player&, game::GameManager&);
    };
    const Case cases[] = {
        {"dead", [](game::Player& c, game::GameManager&) { c.isDead = true; }},
        {"stunned", [](game::Player& c, game::GameManager&) { c.isStunned = true; }},
        {"hopping", [](game::Player& c, game::GameManager&) { c.isExtacy = true; }},
        {"casting", [](game::Player& c, game::GameManager&) { c.myState = AIState::Skill; }},
        {"battle over", [](game::Player&, game::GameManager& g) { g.isBattleEnded = true; }},
        {"half a point short", [](game::Player& c, game::GameManager&) { c.nowMP = 19.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every pass starts from a fighter able to cast, so that the case's own change is the one
        // reason for a refusal.
        m.isDead = m.isStunned = m.isExtacy = false;
        m.myState = AIState::Idle;
        m.nowMP = 50.0f;
        gm->isBattleEnded = false;
        c.set(m, *gm);
        // Read after the case has made its change, since the last one lowers the mana itself: 19.5
        // against a price of 20.
        const float mp = m.nowMP;
        const AIState state = m.myState;
        // An accepted cast would raise both counts, the other skill's to at least 3, so zeros show
        // that nothing was started.
        m.SkillCount = {0.0f, 0.0f};
        EXPECT_FALSE(m.CastSkill(0));
        EXPECT_EQ(m.nowMP, mp);
        EXPECT_EQ(m.myState, state);
        EXPECT_EQ(m.SkillCount[0], 0.0f);
        EXPECT_EQ(m.SkillCount[1], 0.0f);
    }
    m.isDead = m.isStunned = m.isExtacy = false;
    m.myState = AIState::Idle;
    gm->isBattleEnded = false;
    EXPECT_FALSE(m.CastSkill(2)) << "there is no third skill";
    EXPECT_FALSE(m.CastSkill(-1));
}

TEST_F(SkillTest, TheChargePaysManaSetsCooldownsAndShowsTheName) {
    SetUpParty();
    game::Player& m = P(1);
    Give(m, Character::kCloaking, 0, 1.0f, 0.0f, 0, 20, 10.0f, 0);
    // A cooldown of 1 s, below the minimum of 3, for the second skill.
    Give(m, Character::kCloaking, 0, 1.0f, 0.0f, 0, 20, 1.0f, 1);
    m.nowMP = 20.0f;
    m.SkillCount = {0.0f, 0.0f};
    // A combo and a pending attack delay are planted here because the cast must clear both.
    m.ComboCount = 2;
    m.AttackPreDelay = 0.3f;
    ASSERT_TRUE(m.CastSkill(0)) << "exactly enough mana";
    EXPECT_EQ(m.nowMP, 0.0f);
    EXPECT_EQ(m.myState, AIState::Skill);
    EXPECT_EQ(m.SkillCount[0], 10.0f);
    EXPECT_EQ(m.SkillCount[1], 3.0f) << "the other skill waits at least 3";
    EXPECT_EQ(m.ComboCount, 0);
    EXPECT_EQ(m.AttackPreDelay, 0.0f);
    ASSERT_TRUE(m.myWordBalloon);
    EXPECT_EQ(m.myWordBalloon->Text, "Skill10");
    EXPECT_EQ(m.myWordBalloon->myTextMesh->text(), "Skill10");
    EXPECT_TRUE(m.myWordBalloon->object().activeInHierarchy());
    EXPECT_EQ(m.myWordBalloon->transform().localScale().x, 0.0f) << "the balloon pops in from nothing";
    Seconds(1.0f);
    EXPECT_EQ(m.myState, AIState::Back) << "SkillDelay hands it back after 0.8 s";
    EXPECT_EQ(m.myWordBalloon->transform().localScale().x, 1.0f);
    // Brings the time since the cast to 1.8 s, past the 1.6 s at which the balloon hides.
    Seconds(0.8f);
    EXPECT_FALSE(m.myWordBalloon->object().activeSelf()) << "hidden 1.6 s after the cast";
    m.myState = AIState::Idle;
    m.SkillCount = {0.0f, 0.0f};
    m.nowMP = 20.0f;
    ASSERT_TRUE(m.CastSkill(1));
    EXPECT_EQ(m.SkillCount[1], 3.0f) << "a cooldown below 3 restarts at 3";

    // An enemy casts whatever its mana.
    game::Enemy& e = E(0);
    // The price of 500 is neither required nor deducted, so the enemy's mana stays at 0 instead of
    // going negative.
    Give(e, Character::kCloaking, 0, 1.0f, 0.0f, 0, 500);
    e.nowMP = 0.0f;
    EXPECT_TRUE(e.CastSkill(0));
    EXPECT_EQ(e.nowMP, 0.0f);
}

TEST_F(SkillTest, KindZeroIsRefusedAndItsFillNeverDividesByZero) {
    SetUpParty();
    game::Player& m = P(1);
    // A skill of kind 0 with no price and no cooldown, as an empty skill slot would hold.
    Give(m, 0, 0, 0.0f, 0.0f, 0, 0, 0.0f);
    m.SkillCount[1] = 0.0f;
    EXPECT_FALSE(m.CastSkill(0));
    EXPECT_EQ(m.myState, AIState::Idle);
    EXPECT_EQ(m.SkillCount[1], 0.0f) << "the other skill is not held back";
    // With no positive cooldown to divide by, the fill is 0 while a count still runs and 1 once it
    // is at 0.
    m.SkillCount[0] = 3.0f;
    EXPECT_EQ(m.SkillFill(0), 0.0f) << "count 3 on a cooldown of 0";
    m.SkillCount[0] = 0.0f;
    EXPECT_EQ(m.SkillFill(0), 1.0f) << "no division by a cooldown of 0";
    m.SkillCoolDown[0] = -2.0f;
    EXPECT_EQ(m.SkillFill(0), 1.0f);
    m.SkillCoolDown[0] = 10.0f;
    m.SkillCount[0] = 2.5f;
    // The fill is the part of the cooldown already served: 1 - 2.5 / 10 = 0.75.
    EXPECT_FLOAT_EQ(m.SkillFill(0), 0.75f);
}

// One cast of each kind by member 1 (or enemy 0), the effect it must reach.
struct Dispatch {
    const char* name;
    // The mode says whom the skill reaches, as seen from the caster. In the rows below 1 is its
    // target, 2 one friend, 3 all friends, 4 every enemy and 5 both sides.
    int kind, mode;
    float P, P2;
    // For a timed buff this is the type that SetBuff takes, such as 3 for attack and 6 for crit.
    int ptype;
    // With 0 the effect has to be there without game time passing; StunStrike needs 2.5 s because
    // it stuns on arrival.
    float wait;  // seconds of game time before the check
    bool enemyCasts;
    // Runs after the party is set up and before the skill is given, to create the wound, the body
    // or the slow that the skill needs.
    void (*prepare)(SkillTest&, game::GameManager&);
    bool (*reached)(game::GameManager&);
};

// Gives the live fighter, not a copy, so preparations can write through it. The index is not
// checked and must name an existing slot.
game::Character& Slot(game::GameManager& g, bool party, int k) {
    return *(party ? g.Party : g.BossMob)[static_cast<std::size_t>(k)];
}

// Stands in where a row needs no preparation, so that the test can call the pointer without a null
// check.
void NoPrep(SkillTest&, game::GameManager&) {}

// Deriving from the fixture lets the test hand itself to a row's preparation.
class SkillDispatch : public SkillTest, public testing::WithParamInterface<Dispatch> {};

TEST_P(SkillDispatch, EachKindAndModeReachesItsEffect) {
    const Dispatch& d = GetParam();
    SetUpParty();
    d.prepare(*this, *gm);
    game::Character& caster = d.enemyCasts ? static_cast<game::Character&>(E(0)) : P(1);
    Give(caster, d.kind, d.mode, d.P, d.P2, d.ptype);
    ASSERT_TRUE(caster.CastSkill(0));
    Seconds(d.wait);
    EXPECT_TRUE(d.reached(*gm));
    Seconds(3.0f);
    // A caster left in the Skill state would have every later cast refused, so each row also
    // checks the way out.
    EXPECT_NE(caster.myState, AIState::Skill) << "every kind hands the caster back";
}

// A main target is coded as the slot for a party member and as 10 plus the slot for an enemy, so
// the FocusFire row with target 2 expects 12. An enemy's cast must leave that choice as it was.
// The cooldown row takes a fifth off: 10 becomes 8.
const Dispatch kDispatch[] = {
    {"ChargePhysical strikes its target", 1, 1, 40, 0, 0, 3, false, NoPrep,
     [](game::GameManager& g) { return Slot(g, false, 0).nowHP < Slot(g, false, 0).maxHP; }},
    {"ChargeMagic strikes its target", 2, 1, 40, 0, 0, 3, false, NoPrep,
     [](game::GameManager& g) { return Slot(g, false, 0).nowHP < Slot(g, false, 0).maxHP; }},
    {"RangedPhysical lightning on all", 3, 4, 30, 0, -1, 0, false, NoPrep,
     [](game::GameManager& g) {
         for (int k = 0; k < 3; ++k)
             if (Slot(g, false, k).nowHP >= Slot(g, false, k).maxHP) return false;
         // The fourth enemy slot holds no fighter at the start, and lightning on all must leave
         // its HP at 0.
         return Slot(g, false, 3).nowHP == 0.0f;
     }},
    {"RangedMagic lightning on the target only", 4, 1, 30, 0, -1, 0, false, NoPrep,
     [](game::GameManager& g) {
         // The untouched neighbour matters as much as the hit: mode 1 must not spread.
         return Slot(g, false, 0).nowHP < Slot(g, false, 0).maxHP &&
                Slot(g, false, 1).nowHP == Slot(g, false, 1).maxHP;
     }},
    {"Healing all friends", 5, 3, 30, 0, 0, 0, false,
     [](SkillTest&, game::GameManager& g) {
         // All start at 10, so a heal of 30 must bring slots 0 and 3, the ends of the party, to
         // 40.
         for (int k = 0; k < 4; ++k)
             Slot(g, true, k).nowHP = 10.0f;
     },
     [](game::GameManager& g) { return Slot(g, true, 0).nowHP == 40.0f && Slot(g, true, 3).nowHP == 40.0f; }},
    {"TimedBuff attack on all friends", 6, 3, 15, 5, 3, 0.1f, false, NoPrep,
     [](game::GameManager& g) {
         return Slot(g, true, 0).bonusAD == 15.0f && Slot(g, true, 3).bonusAD == 15.0f;
     }},
    {"TimedBuff crit on all sides", 6, 5, 15, 5, 6, 0.1f, false, NoPrep,
     [](game::GameManager& g) {
         return Slot(g, true, 2).CritUp == 15.0f && Slot(g, false, 2).CritUp == 15.0f;
     }},
    {"AttackDefChange lowers every enemy", 7, 4, -10, 0, 0, 0, false, NoPrep,
     [](game::GameManager& g) {
         // The change is -10; asking for a drop of more than 9 leaves room for rounding.
         return Slot(g, false, 0).AttackDef < Slot(g, false, 0).tempADF - 9.0f &&
                Slot(g, false, 2).AttackDef < Slot(g, false, 2).tempADF - 9.0f;
     }},
    {"MagicDefChange raises the caster", 8, 0, 10, 0, 0, 0, false, NoPrep,
     [](game::GameManager& g) { return Slot(g, true, 1).MagicDef > Slot(g, true, 1).tempMDF + 9.0f; }},
    {"HasteSlow slows every enemy", 9, 4, -50, 0, 0, 0, false, NoPrep,
     [](game::GameManager& g) { return Slot(g, false, 1).WaitDelay > Slot(g, false, 1).myData.WaitDelay; }},
    {"Cloaking hides the caster", 10, 0, 2, 0, 0, 0, false, NoPrep,
     [](game::GameManager& g) { return Slot(g, true, 1).isCloaking; }},
    {"StunStrike stuns every enemy on arrival", 11, 4, 5, 0, 0, 2.5f, false, NoPrep,
     [](game::GameManager& g) { return Slot(g, false, 0).isStunned && Slot(g, false, 2).isStunned; }},
    {"ManaBurn drains the target", 12, 1, 30, 0, 0, 0, false, NoPrep,
     [](game::GameManager& g) { return Slot(g, false, 0).nowMP == 70.0f; }},
    {"FocusFire of the party", 13, 1, 3, 0, 0, 0, false,
     [](SkillTest&, game::GameManager& g) { Slot(g, true, 1).myTarget = 2; },
     [](game::GameManager& g) { return g.mainTarget == 12 && g.forceTarget; }},
    {"FocusFire of an enemy leaves the party's choice alone", 13, 1, 3, 0, 0, 0, true,
     [](SkillTest&, game::GameManager& g) { g.mainTarget = 1; },
     [](game::GameManager& g) { return g.mainTarget == 1 && !g.forceTarget; }},
    {"Dispelling a slowed friend", 14, 2, 5, 0, 0, 0, false,
     [](SkillTest&, game::GameManager& g) {
         Slot(g, true, 2).WaitDelay = Slot(g, true, 2).myData.WaitDelay + 1.0f;
         Slot(g, true, 2).Buff_Slow_Effect->SetActive(true);
     },
     [](game::GameManager& g) { return Slot(g, true, 2).WaitDelay == Slot(g, true, 2).myData.WaitDelay; }},
    {"Revival of a fallen friend", 15, 2, 50, 0, 0, 0, false,
     [](SkillTest&, game::GameManager& g) {
         // Marked dead by hand, without the death routine. Revival at 50 percent then gives 50 HP.
         Slot(g, true, 3).isDead = true;
         Slot(g, true, 3).nowHP = 0.0f;
     },
     [](game::GameManager& g) { return !Slot(g, true, 3).isDead && Slot(g, true, 3).nowHP == 50.0f; }},
    {"Absorb fells the friends after slot 0", 16, 0, 0.5f, 0, 0, 0, true, NoPrep,
     [](game::GameManager& g) {
         // Slot 0 is the caster, which survives and grows to a maximum of 150 while its two
         // friends fall.
         return Slot(g, false, 1).isDead && Slot(g, false, 2).isDead && Slot(g, false, 0).maxHP == 150.0f;
     }},
    {"CooldownCut shortens the friends' other skills", 17, 3, 0.2f, 0, 0, 0, false,
     [](SkillTest&, game::GameManager& g) { Slot(g, true, 2).SkillCoolDown[1] = 10.0f; },
     [](game::GameManager& g) { return Slot(g, true, 2).SkillCoolDown[1] == 8.0f; }},
    {"Invulnerability for all friends", 18, 3, 2, 0, 0, 0.1f, false, NoPrep,
     [](game::GameManager& g) { return Slot(g, true, 0).isInvinvible && Slot(g, true, 3).isInvinvible; }},
    {"RaiseZombie of a fallen member", 19, 1, 0, 0, 0, 0, true,
     [](SkillTest&, game::GameManager& g) {
         // The body lies in party slot 2, but the zombie rises on the caster's side, in the free
         // enemy slot 3.
         Slot(g, true, 2).isDead = true;
         Slot(g, true, 2).nowHP = 0.0f;
     },
     [](game::GameManager& g) { return Slot(g, false, 3).isZombie && Slot(g, false, 3).initialized; }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, SkillDispatch, testing::ValuesIn(kDispatch),
                         [](const testing::TestParamInfo<Dispatch>& info) {
                             std::string n = info.param.name;
                             // GoogleTest does not accept spaces or punctuation in a test name, so
                             // "ManaBurn drains the target" becomes ManaBurn_drains_the_target.
                             // Two rows whose names differ only in such characters would clash.
                             // The cast is needed because isalnum is undefined for negative
                             // values.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// What follows an act where the caster stands: a heal that found a patient goes back to attacking
// after its delay, one that found none stands idle at once with no delay, and the other acts send
// the caster back to its spot after theirs.
TEST_F(SkillTest, EachActEndsInItsOwnState) {
    SetUpParty();
    game::Player& m = P(1);
    struct Case {
        const char* name;
        int kind;
        float patientHP;
        AIState atOnce, afterDelay;
    };
    const Case cases[] = {
        {"heal with a patient", Character::kHealing, 10.0f, AIState::Skill, AIState::Attack},
        {"heal without one", Character::kHealing, 100.0f, AIState::Idle, AIState::Idle},
        {"timed buff", Character::kTimedBuff, 100.0f, AIState::Skill, AIState::Back},
        {"attack defence", Character::kAttackDefChange, 100.0f, AIState::Skill, AIState::Back},
        {"magic defence", Character::kMagicDefChange, 100.0f, AIState::Skill, AIState::Back},
        {"haste", Character::kHasteSlow, 100.0f, AIState::Skill, AIState::Back},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Give(m, c.kind, 0, 10.0f, 1.0f, 3);
        P(2).nowHP = c.patientHP;
        m.myState = AIState::Idle;
        ASSERT_TRUE(m.CastSkill(0));
        EXPECT_EQ(m.myState, c.atOnce);
        Seconds(0.7f);
        EXPECT_EQ(m.myState, c.atOnce) << "the delay is 0.8 s";
        Seconds(0.2f);
        EXPECT_EQ(m.myState, c.afterDelay);
    }
}

TEST_F(SkillTest, WalkingHealGoesToTheEnemyAndHealsOnArrival) {
    SetUpParty();
    game::Player& m = P(1);
    // The 1 in P2 makes the healer walk first; the healing row of the table has 0 there and heals
    // on the spot.
    Give(m, Character::kHealing, 2, 30.0f, 1.0f);
    P(2).nowHP = 10.0f;
    const engine::Vec3 start = m.transform().localPosition();
    ASSERT_TRUE(m.CastSkill(0));
    EXPECT_TRUE(m.CorMoveSkill);
    // Three frames are enough to see movement but too few to arrive, so the friend must still be
    // at 10.
    driver.Step(3);
    EXPECT_NE(m.transform().localPosition(), start) << "walks toward its hostile target";
    EXPECT_EQ(P(2).nowHP, 10.0f);
    Seconds(4.0f);
    EXPECT_EQ(P(2).nowHP, 40.0f);

    // A charge whose target is cloaked is called off at once.
    E(1).isCloaking = true;
    m.myTarget = 1;
    m.myState = AIState::Idle;
    Give(m, Character::kChargePhysical, 1, 30.0f);
    const engine::Vec3 here = m.transform().localPosition();
    // The cast is still accepted; only the charge is dropped, so the state is Back before a single
    // frame has run and the caster has not moved.
    ASSERT_TRUE(m.CastSkill(0));
    EXPECT_EQ(m.myState, AIState::Back);
    EXPECT_EQ(m.transform().localPosition(), here);
}

TEST_F(SkillTest, RevivalAndRaiseZombieAreRefusedWithoutTheFallen) {
    SetUpParty();
    game::Player& m = P(1);
    for (int kind : {Character::kRevival, Character::kRaiseZombie}) {
        SCOPED_TRACE(kind);
        Give(m, kind, 2, 50.0f, 0.0f, 0, 10);
        m.nowMP = 50.0f;
        // The search for a body comes before payment: 50 mana would cover the price of 10, yet
        // none is taken and no cooldown starts.
        EXPECT_FALSE(m.CastSkill(0));
        EXPECT_EQ(m.nowMP, 50.0f);
        EXPECT_EQ(m.SkillCount[0], 0.0f);
    }
    // Enemy slot 0 never counts for a zombie.
    E(0).isDead = true;
    // The loop has left RaiseZombie as the skill, so this cast finds only the body in slot 0 and
    // is refused again.
    EXPECT_FALSE(m.CastSkill(0));
}

}  // namespace
}  // namespace battle_test
