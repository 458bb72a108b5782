/*
 * Checks the rules that decide a battle by staging small fights on the shared fixture and
 * comparing the state they leave. Tests write straight to the fighters, the manager gm and the
 * player's Record(), then call GetAttackTarget, Hit, Die or Smite, so most outcomes are read
 * without a frame passing. driver.Step comes in where a rule runs over time, such as the smite
 * cooldown. Table-driven tests reuse one battle for all their cases, so each pass has to restore
 * what the last one changed.
 */
#include <map>
#include <vector>

#include "engine/Time.h"

#include "battle/BattleFixture.h"
#include "battle/DamageText.h"
#include "engine/Log.h"
#include "engine/WallClock.h"

namespace battle_test {
namespace {

// Party slot 0 is the guild master and slots 1 and 2 are members. The attacker numbers passed to
// Hit and Die are slots on the opposing side, while affection and kill records are indexed by
// setIndex, the fighter's row, so the two must not be mixed up.
class BattleRulesTest : public BattleTest {
protected:
    void SetUpFight(int enemies = 4) {
        AddPlayer(0, 0);
        AddPlayer(1, 1);
        AddPlayer(2, 2);
        AddEnemies(Stage(enemies, {1, 2, 3, 4}));
        Begin();
    }
    // Zero defences make the arithmetic plain: a blow of 100 takes 100 hit points unless a class
    // matchup changes it. Full health also brings back the guard that leaves a healthy fighter at
    // 1 HP, so callers who want a kill through Hit lower nowHP afterwards.
    void Revive(game::Character& f, float hp = 1000.0f) {
        f.isDead = false;
        f.maxHP = f.nowHP = hp;
        f.AttackDef = f.MagicDef = 0.0f;
    }
    engine::DateTime InMinutes(double m) { return engine::Clock::Now().AddMinutes(m); }
};

TEST_F(BattleRulesTest, TargetingPrefersTheFrontAndFallsBackToSlotZero) {
    SetUpFight();
    game::Player& member = P(1);
    std::map<int, int> picked;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i)
        ++picked[E(member.GetAttackTarget()).orderIndex];
    // Orders 0 to 3 are taken with 1/2, 1/4, 1/8 and 3/32 in a pass, repeated with 1/32.
    const double expected[] = {16.0 / 31, 8.0 / 31, 4.0 / 31, 3.0 / 31};
    // With 20000 draws the standard deviation of a share is at most about 0.0035, so the tolerance
    // of 0.015 is more than four of them and a failure by chance is rare. The first share is
    // 16/31, about 0.516.
    for (int order = 0; order < 4; ++order)
        EXPECT_NEAR(picked[order] / static_cast<double>(kDraws), expected[order], 0.015) << order;
    // Agro makes a fighter a sure pick; a cloaked one is never picked by the search.
    E(3).Agro = 50.0f;
    EXPECT_EQ(member.GetAttackTarget(), 3);
    // Agro is still 50, so this also shows that cloaking outranks it.
    E(3).isCloaking = true;
    for (int i = 0; i < 200; ++i)
        EXPECT_NE(member.GetAttackTarget(), 3);
    // With every hostile down the answer is slot 0, which the caller finds not valid.
    for (int slot = 0; slot < 4; ++slot)
        E(slot).isDead = true;
    EXPECT_EQ(member.GetAttackTarget(), 0);
    // No cooldown and a place on TargetPosition take away other reasons to stay Idle, so the lack
    // of a valid target is what holds the member back.
    member.AttackCoolDown = 0.0f;
    member.myState = game::AIState::Idle;
    member.transform().SetLocalPosition(member.TargetPosition);
    driver.Step();
    EXPECT_EQ(member.myState, game::AIState::Idle);
}

TEST_F(BattleRulesTest, TheMainTargetSteersTheGuildMasterAndForcedMembers) {
    SetUpFight();
    // Enemy codes are 10 plus the slot, so 12 means enemy slot 2, and -1 means no main target. The
    // guild master follows the code without more ado; a member needs forceTarget as well.
    gm->mainTarget = 12;
    EXPECT_EQ(P(0).GetAttackTarget(), 2);
    E(2).isCloaking = true;  // a cloaked main target is still the guild master's pick
    EXPECT_EQ(P(0).GetAttackTarget(), 2);
    E(2).isCloaking = false;
    gm->forceTarget = true;
    EXPECT_EQ(P(1).GetAttackTarget(), 2);
    // A fallen main target is cleared by the next pick.
    E(2).isDead = true;
    EXPECT_NE(P(0).GetAttackTarget(), 2);
    EXPECT_EQ(gm->mainTarget, -1);
    // A code naming no enemy slot is no target either.
    gm->mainTarget = 19;
    const int slot = P(0).GetAttackTarget();
    EXPECT_GE(slot, 0);
    EXPECT_LT(slot, 4);
    EXPECT_EQ(gm->mainTarget, -1);
    // Enemies ignore the main target.
    gm->mainTarget = 11;
    for (int i = 0; i < 50; ++i)
        EXPECT_NE(E(0).GetAttackTarget(), -1);
}

struct LastHitCase {
    const char* name;
    int hitter;
    int special;
    bool dungeon;
    bool spouseBuff;
    int spouse;  // EngagedNPC
    bool success;
};

TEST_F(BattleRulesTest, TheLastHitDecidesTheStage) {
    SetUpFight(1);
    const LastHitCase cases[] = {
        {"the guild master", 0, 0, false, false, -1, true},
        {"anyone on the Saturday mission", 1, 7, false, false, -1, true},
        {"anyone in the dungeon", 2, 0, true, false, -1, true},
        {"the spouse with the spouse buff", 1, 0, false, true, 1, true},
        {"the spouse without the buff", 1, 0, false, false, 1, false},
        {"another member with the buff", 2, 0, false, true, 1, false},
    };
    for (const LastHitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Revive(E(0));
        E(0).nowHP = 10.0f;
        // Needed before each blow: a kill after the end of the battle is not credited, so
        // KillCount would stop rising.
        gm->isBattleEnded = false;
        gm->GotSuccess = false;
        gm->SpecialType = c.special;
        gm->isDungeonAttack = c.dungeon;
        Record().EngagedNPC = c.spouse;
        Record().BuffTime[4] = c.spouseBuff ? InMinutes(10) : InMinutes(-10);
        const int killer = P(c.hitter).setIndex;
        const int affection = Record().AllGuildFaction[static_cast<std::size_t>(killer)];
        const int kills = P(c.hitter).KillCount;
        E(0).Hit(c.hitter, 100.0f, 2, false, false, false);
        EXPECT_TRUE(E(0).isDead);
        EXPECT_TRUE(gm->isBattleEnded);
        EXPECT_EQ(gm->GotSuccess, c.success);
        EXPECT_EQ(P(c.hitter).KillCount, kills + 1);
        const int rise = Record().AllGuildFaction[static_cast<std::size_t>(killer)] - affection;
        // A member who takes the last hit without winning the stage gains between 5 and 14
        // affection, whereas a winning blow leaves it alone.
        if (c.success || c.hitter == 0) {
            EXPECT_EQ(rise, 0);
        } else {
            EXPECT_GE(rise, 5);
            EXPECT_LE(rise, 14);
        }
    }
    // The winner hops once the slow motion is over.
    driver.Step(150);  // one second of game time at half speed
    EXPECT_TRUE(P(2).GotLastHit);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// Slot 1 stays up throughout, so killing slot 0 over and over leaves the battle open. A kill
// counts for a family when its level beats the recorded one: 5 over 4 sets the record to 5 and
// raises the counter by 1, while 10 against 12 changes nothing. Race decides the family first;
// with race 0 the row does, as with 41 for goblins and 47 for orcs.
TEST_F(BattleRulesTest, KillsRecordTheHighestLevelAndCountOneFamily) {
    SetUpFight(2);
    const struct {
        const char* name;
        int row, race, recorded, level;
        int expectRecord;
        int game::PlayerData::*counter;
    } cases[] = {
        {"goblin row", 41, 0, 0, 5, 5, &game::PlayerData::KilledGoblin},
        {"a goblin row of beasts counts as beasts", 41, 1, 0, 5, 5, &game::PlayerData::KilledBeast},
        {"orc row", 47, 0, 0, 5, 5, &game::PlayerData::KilledOrc},
        {"undead", 10, 3, 0, 5, 5, &game::PlayerData::KilledUndead},
        {"slime", 10, 5, 4, 5, 5, &game::PlayerData::KilledSlime},
        {"demon", 10, 4, 0, 5, 5, &game::PlayerData::KilledDemon},
        {"no family", 10, 0, 0, 5, 5, nullptr},
        {"below the record", 41, 0, 12, 10, 12, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game::PlayerData& r = Record();
        r.AllMobKilled[static_cast<std::size_t>(c.row)] = c.recorded;
        // The sum over the six families guards against double counting: it must rise by exactly 1
        // along with the expected counter, which leaves no room for a second family to gain as
        // well.
        const int families =
            r.KilledGoblin + r.KilledOrc + r.KilledBeast + r.KilledUndead + r.KilledSlime + r.KilledDemon;
        const int before = c.counter != nullptr ? r.*c.counter : 0;
        Revive(E(0), 10.0f);
        E(0).setIndex = c.row;
        E(0).Race = c.race;
        E(0).level = c.level;
        E(0).Die(1);
        EXPECT_EQ(r.AllMobKilled[static_cast<std::size_t>(c.row)], c.expectRecord);
        const int after =
            r.KilledGoblin + r.KilledOrc + r.KilledBeast + r.KilledUndead + r.KilledSlime + r.KilledDemon;
        EXPECT_EQ(after - families, c.counter != nullptr ? 1 : 0);
        if (c.counter != nullptr) {
            EXPECT_EQ(r.*c.counter, before + 1);
        }
    }
    // People fought as enemies are never recorded; a second death is ignored.
    const std::vector<int> kills = Record().AllMobKilled;
    Revive(E(0), 10.0f);
    E(0).setIndex = -3;
    E(0).Die(1);
    E(0).Die(0);
    EXPECT_EQ(Record().AllMobKilled, kills);
    EXPECT_FALSE(gm->isBattleEnded);  // enemy slot 1 still stands
}

TEST_F(BattleRulesTest, AKillAfterTheEndCreditsNobody) {
    SetUpFight(2);
    // Set by hand before both deaths. KillCount and GotSuccess stay as they were even with no
    // enemy left, yet the level record is still written: slot 0 is row 1, so its level 9 lands in
    // AllMobKilled[1].
    gm->isBattleEnded = true;
    E(0).level = 9;
    const int kills = P(1).KillCount;
    E(0).Die(1);
    E(1).Die(1);
    EXPECT_EQ(P(1).KillCount, kills);
    EXPECT_EQ(Record().AllMobKilled[1], 9);
    EXPECT_FALSE(gm->GotSuccess);
}

TEST_F(BattleRulesTest, AFallenMemberPaysStaminaAndAffectionOnce) {
    SetUpFight();
    hall->GuildCharacters[1].Stamina = 15;
    game::PlayerData& r = Record();
    const int row = P(1).setIndex;
    const struct { int affection, minLoss, maxLoss; } cases[] = {{0, 5, 14}, {300, 5, 39}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.affection);
        int lowest = 1000, highest = -1;
        // The exact ends are demanded below, so both must turn up. If the 35 losses from 5 to 39
        // are equally likely, 400 draws miss a given one about once in 100000 runs.
        for (int i = 0; i < 400; ++i) {
            // Affection is put back so that each loss is measured from the same base, and isDead
            // is cleared because a second death is ignored.
            r.AllGuildFaction[static_cast<std::size_t>(row)] = c.affection;
            P(1).isDead = false;
            P(1).Die(0);
            const int loss = c.affection - r.AllGuildFaction[static_cast<std::size_t>(row)];
            lowest = std::min(lowest, loss);
            highest = std::max(highest, loss);
        }
        EXPECT_EQ(lowest, c.minLoss);
        EXPECT_EQ(highest, c.maxLoss);
    }
    // A loss of at least 5 brings -495 to -500 or lower, so the floor of -500 gives the same
    // result for every draw.
    r.AllGuildFaction[static_cast<std::size_t>(row)] = -495;
    P(1).isDead = false;
    P(1).Die(0);
    EXPECT_EQ(r.AllGuildFaction[static_cast<std::size_t>(row)], -500);
    EXPECT_EQ(hall->GuildCharacters[1].Stamina, 0);
    EXPECT_EQ(r.GuildStamina[1], 0);

    // A late blow on the fallen member (a projectile in flight) still shows its number but
    // takes nothing more.
    r.AllGuildFaction[static_cast<std::size_t>(row)] = 50;
    hall->GuildCharacters[1].Stamina = 60;
    audio.Clear();
    const int numbers = Count<game::DamageText>();
    P(1).Hit(0, 30.0f, 2, false, true, false);
    EXPECT_EQ(Count<game::DamageText>(), numbers + 1);
    EXPECT_EQ(r.AllGuildFaction[static_cast<std::size_t>(row)], 50);
    EXPECT_EQ(hall->GuildCharacters[1].Stamina, 60);
    EXPECT_EQ(Sounds(6) + Sounds(7), 0);
    EXPECT_FALSE(gm->isBattleEnded);
    EXPECT_FLOAT_EQ(P(1).transform().localRotation(), 90.0f);
}

TEST_F(BattleRulesTest, TheBattleIsLostWhenNoPartyFighterStands) {
    SetUpFight();
    Revive(P(0), 100.0f);
    P(0).nowHP = 50.0f;  // below the guard of a healthy fighter
    hall->GuildCharacters[0].Stamina = 100;
    P(0).Hit(0, 1000.0f, 2, false, false, false);
    EXPECT_TRUE(P(0).isDead);
    EXPECT_FALSE(gm->isBattleEnded);  // members still stand
    EXPECT_EQ(hall->GuildCharacters[0].Stamina, 80);
    P(1).Die(0);
    EXPECT_FALSE(gm->isBattleEnded);
    P(2).Die(0);
    EXPECT_TRUE(gm->isBattleEnded);
    EXPECT_FALSE(gm->GotSuccess);
}

TEST_F(BattleRulesTest, AFallenDungeonMemberIsReplacedAndKeepsItsBar) {
    gm->isDungeonAttack = true;
    gm->DungeonCharacters.assign(kMemberRows, false);
    // A true entry marks a member row that is free to step in, so rows 5 and 6 are the reserve
    // that GetEmptyCount counts.
    gm->DungeonCharacters[5] = gm->DungeonCharacters[6] = true;
    SetUpFight();
    ASSERT_EQ(gm->GetEmptyCount(), 2);
    const int affection = Record().AllGuildFaction[2];
    Revive(P(1), 50.0f);
    P(1).nowHP = 10.0f;
    P(1).Hit(0, 500.0f, 2, false, false, false);
    EXPECT_FALSE(P(1).isDead);
    EXPECT_TRUE(P(1).setIndex == 5 || P(1).setIndex == 6);
    EXPECT_FLOAT_EQ(P(1).nowHP, P(1).maxHP);
    EXPECT_TRUE(P(1).HP_Bar->activeSelf());
    EXPECT_TRUE(P(1).NameTag->object().activeSelf());
    EXPECT_TRUE(P(1).myShadow->object().activeSelf());
    EXPECT_EQ(gm->GetEmptyCount(), 1);
    EXPECT_EQ(P(1).myUI->NameLabel->text(), "Member" + std::to_string(P(1).setIndex));
    // With nobody free the member stays down, without stamina or affection cost.
    gm->DungeonCharacters.assign(kMemberRows, false);
    hall->GuildCharacters[2].Stamina = 40;
    P(2).nowHP = 10.0f;
    P(2).Hit(0, 5000.0f, 2, false, false, false);
    EXPECT_TRUE(P(2).isDead);
    EXPECT_FALSE(P(2).HP_Bar->activeSelf());
    EXPECT_EQ(hall->GuildCharacters[2].Stamina, 40);
    EXPECT_EQ(Record().AllGuildFaction[2], affection);
    // The guild master's fall ends the run.
    P(0).nowHP = 10.0f;
    // The replacement in slot 1 is still standing, so the end comes from the guild master's fall
    // alone, unlike in an ordinary battle.
    P(0).Hit(0, 5000.0f, 2, false, false, false);
    EXPECT_TRUE(gm->isBattleEnded);
}

// Starts every test with the guild master ready to smite: no cooldown, enemy slot 1 as the current
// target with 1000 hit points, and every class at level 1. A successful smite takes 500 of those
// in the tests below, so nowHP of E(1) tells whether it struck.
class SmiteTest : public BattleRulesTest {
protected:
    void SetUp() override {
        SetUpFight(2);
        P(0).SmiteCounter = 0.0f;
        P(0).myTarget = 1;
        Revive(E(1), 1000.0f);
        Record().ClassLevel.assign(kHeroRows, 1);
        // Harmless enemies: the guild master stands through the waits below.
        for (int slot = 0; slot < 2; ++slot)
            E(slot).AttckPower = E(slot).MagicPower = 0.0f;
    }
};

TEST_F(SmiteTest, RefusalsChangeNothing) {
    const struct {
        const char* name;
        int stock, special;
        bool used, ended, dead;
        float counter;
    } cases[] = {
        {"no point", 0, 0, false, false, false, 0},
        {"used", 3, 0, true, false, false, 0},
        {"ended", 3, 0, false, true, false, 0},
        {"master down", 3, 0, false, false, true, 0},
        {"cooling down", 3, 0, false, false, false, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Record().nowSmite = c.stock;
        gm->SpecialType = c.special;
        P(0).usedSmite = c.used;
        gm->isBattleEnded = c.ended;
        P(0).isDead = c.dead;
        P(0).SmiteCounter = c.counter;
        EXPECT_FALSE(P(0).Smite(0));
        EXPECT_EQ(Record().nowSmite, c.stock);
        EXPECT_FLOAT_EQ(E(1).nowHP, 1000.0f);
    }
    // The base fighter never smites.
    EXPECT_FALSE(E(0).Smite(0));
}

TEST_F(SmiteTest, ASmiteCostsAPointAndStartsTheRefillClockFromAFullStock) {
    Record().BuffTime[0] = InMinutes(30);  // the class stays
    Record().nowSmite = 3;
    Record().maxSmite = 3;
    Record().timeToRefillSmite = InMinutes(-60);
    ASSERT_TRUE(P(0).Smite(0));
    EXPECT_EQ(Record().nowSmite, 2);
    // Exact equality holds because the clock gives the same instant to the smite and to this line.
    EXPECT_EQ(Record().timeToRefillSmite, InMinutes(5));
    EXPECT_FLOAT_EQ(E(1).nowHP, 500.0f);
    EXPECT_FLOAT_EQ(P(0).SmiteCounter, 10.0f);
    EXPECT_EQ(gm->LastClass, -1);  // untouched by a locked class
    EXPECT_EQ(Sounds(13), 1);
    EXPECT_EQ(Sounds(5), 1);
    EXPECT_FALSE(P(0).Smite(0));  // cooling down
    // The counter runs at 1 a second: ready again after 10 s.
    driver.Step(490);
    // 490 frames of 0.02 s are 9.8 s and leave about 0.2; the next 15 pass 10 s, and the counter
    // stops at 0 instead of going negative.
    EXPECT_GT(P(0).SmiteCounter, 0.0f);
    driver.Step(15);
    EXPECT_FLOAT_EQ(P(0).SmiteCounter, 0.0f);
    const engine::DateTime clock = Record().timeToRefillSmite;
    Revive(E(1), 1000.0f);
    ASSERT_TRUE(P(0).Smite(0));
    EXPECT_EQ(Record().nowSmite, 1);
    EXPECT_EQ(Record().timeToRefillSmite, clock);  // 2 of 3 leaves the clock alone
    // With ShopBuff 3 the counter runs five times as fast: 2 s.
    Record().BuffTime[3] = InMinutes(10);
    // 95 frames are 1.9 s and take 9.5 off the counter, so 0.5 is left; ten more bring it past 10.
    driver.Step(95);
    EXPECT_GT(P(0).SmiteCounter, 0.0f);
    driver.Step(10);
    EXPECT_FLOAT_EQ(P(0).SmiteCounter, 0.0f);
}

TEST_F(SmiteTest, TheWednesdayMissionSmitesForFree) {
    Record().BuffTime[0] = InMinutes(30);
    Record().nowSmite = 0;
    gm->SpecialType = 4;
    ASSERT_TRUE(P(0).Smite(0));
    EXPECT_EQ(Record().nowSmite, 0);
    EXPECT_FLOAT_EQ(E(1).nowHP, 500.0f);
    // With an empty stock the counter stands still.
    driver.Step(100);
    // Two seconds would have brought it down to 8 if the stock were not empty.
    EXPECT_FLOAT_EQ(P(0).SmiteCounter, 10.0f);
}

TEST_F(SmiteTest, TheReRollInstallsTheClassActuallyChosen) {
    SetHeroes({CharaRow("First", {{"BaseHP", "100"}}), CharaRow("Second", {{"BaseHP", "300"}})});
    Record().BuffTime[0] = InMinutes(-1);
    // The guild hall's re-roll draws an open class other than the current one: only class 1 is.
    Record().Class = 0;
    Record().ClassOpen.assign(Record().ClassOpen.size(), false);
    Record().ClassOpen[0] = true;
    Record().ClassOpen[1] = true;
    Record().ClassLevel[1] = 20;
    // Half health, to show that the share is kept over the change: 50 of 100 becomes 150 of the
    // new 300.
    P(0).nowHP = 50.0f;
    P(0).maxHP = 100.0f;
    engine::Log::Clear();
    ASSERT_TRUE(P(0).Smite(0));
    EXPECT_EQ(gm->LastClass, 0);
    EXPECT_EQ(Record().Class, 1);
    EXPECT_EQ(gm->ChangedHero, -1);
    EXPECT_EQ(P(0).setIndex, 1);
    EXPECT_EQ(P(0).level, 20);
    EXPECT_FLOAT_EQ(P(0).maxHP, 300.0f);
    EXPECT_FLOAT_EQ(P(0).nowHP, 150.0f);
    EXPECT_TRUE(P(0).isExtacy);
    EXPECT_EQ(P(0).myUI->ClassLabel->text(), "Guild Master  Lv 20");
    EXPECT_FALSE(engine::Log::Contains("no class change"));
    EXPECT_FLOAT_EQ(E(1).nowHP, 500.0f);
    driver.Step(30);
    EXPECT_FALSE(P(0).isExtacy);
}

}  // namespace
}  // namespace battle_test
