/*
 * Checks the odds and conditions behind drawing new classes and guild members, first as plain
 * rules and then through the game manager. The plain tests call the luck bonus, the roll and the
 * class table without a scene. The scene tests start with StartOps, which also seeds the
 * generator, then overwrite the player's progress so that one class or a few rows are left to
 * draw, and read stored records to see what a restart would load.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Random.h"
#include "guild/DrawRules.h"
#include "guild/GuildOpsTestScene.h"
#include "support/NamedCase.h"

namespace {

using guild_test::GuildOpsScene;
namespace rules = game::draw_rules;

// ---- The luck bonus and the roll.

TEST(DrawRules, TheLuckBonusTable) {
    struct Case {
        int bonus, special, tokens, e;
    };
    // Tokens add at most 10 here: 43, 44 and 400 all give 10. In {6, 0, 8, 8} eight tokens add 2
    // to the bonus of 6. A special of 2 gives 500 plus the bonus, and the 44 tokens of the last
    // row add nothing to it.
    for (const Case c : {Case{0, -1, 0, 0}, Case{0, -1, 43, 10}, Case{0, -1, 44, 10}, Case{0, -1, 400, 10},
                         Case{6, 0, 8, 8}, Case{4, 2, 0, 504}, Case{0, 2, 44, 500}})
        EXPECT_EQ(rules::LuckBonus(c.bonus, c.special, c.tokens), c.e)
            << c.bonus << " " << c.special << " " << c.tokens;
}

TEST(DrawRules, ARollAgainstNPassesWithChanceEPlusOneInEPlusN) {
    engine::Random::Seed(7);
    const int draws = 40000;
    for (const auto& [e, N] : {std::pair{0, 10}, std::pair{10, 30}, std::pair{500, 1000}}) {
        int passes = 0;
        for (int i = 0; i < draws; ++i)
            passes += rules::RollPasses(e, N) ? 1 : 0;
        const double p = static_cast<double>(e + 1) / (e + N);
        // The margin is five standard deviations plus one. For e 0 and N 10 the chance is 1/10, so
        // 4000 passes are expected with a deviation of 60, and counts within 301 of that are
        // accepted.
        EXPECT_NEAR(passes, draws * p, 5 * std::sqrt(draws * p * (1 - p)) + 1) << e << "/" << N;
    }
}

TEST(DrawRules, TheClassTableCoversEveryClassFrom5To35Once) {
    int expected = 5;
    // The counter grows by one per row, so a gap, a duplicate or a changed order fails at its row,
    // and ending at 36 means 31 rows.
    for (const rules::ClassRule& r : rules::ClassRules())
        EXPECT_EQ(r.cls, expected++);
    EXPECT_EQ(expected, 36);
    EXPECT_EQ(rules::RuleOf(4), nullptr);
    EXPECT_EQ(rules::RuleOf(36), nullptr);
}

// ---- The class draw on the progress record.

struct ClassCase {
    const char* name;
    int cls;
    std::vector<std::pair<int, int>> levels;  // class, level
    bool candidate;                           // with e 0 and the seeded roll, in 20 draws
};
void PrintTo(const ClassCase& c, std::ostream* os) {
    *os << c.name;
}
class ClassDraw : public GuildOpsScene, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(ClassDraw, OnlyTheOneClosedClassCanBeDrawnAndOnlyByItsRule) {
    const ClassCase& c = GetParam();
    StartOps();
    auto& p = player();
    // Every class but the tested one is open and all levels fall back to 1, so only the levels
    // listed in the case can satisfy its rule.
    for (std::size_t k = 0; k < p.ClassOpen.size(); ++k) {
        p.ClassOpen[k] = static_cast<int>(k) != c.cls;
        p.ClassLevel[k] = 1;
    }
    for (const auto& [k, level] : c.levels)
        p.ClassLevel[static_cast<std::size_t>(k)] = level;
    // No tokens, no special and the argument 0 match the first row of the luck table, so the bonus
    // is 0.
    p.CharacterToken = 0;
    gm->SpecialType = -1;
    bool drawn = false;
    // A miss counts only after 20 failed draws. Class6WithClass1At4Rarely can pass by chance, so
    // its result rests on the seed from StartOps and on how many random numbers are used before.
    for (int i = 0; i < 20 && !drawn; ++i)
        drawn = gm->GetGachaCharacter(0) == c.cls;
    EXPECT_EQ(drawn, c.candidate);
}

INSTANTIATE_TEST_SUITE_P(Table, ClassDraw,
                         ::testing::Values(ClassCase{"Class3Always", 3, {}, true},
                                           ClassCase{"Class6WithClass1At5", 6, {{1, 5}}, true},
                                           ClassCase{"Class6WithClass1At4Rarely", 6, {{1, 4}}, false},
                                           ClassCase{"Class13BothBranches", 13, {{6, 5}, {8, 5}}, true},
                                           ClassCase{"Class13NoFirstBranchNever", 13, {{8, 5}}, false},
                                           ClassCase{
                                               "Class19ThreeAt5", 19, {{13, 5}, {14, 5}, {15, 5}}, true},
                                           ClassCase{"Class20Class19At20", 20, {{19, 20}}, true},
                                           ClassCase{"Class28NeedsBoth", 28, {{27, 40}, {20, 20}}, true},
                                           ClassCase{"Class28OneShortNever", 28, {{27, 40}, {20, 19}}, false},
                                           ClassCase{"Class35At99", 35, {{0, 99}}, true},
                                           ClassCase{"Class35At98Never", 35, {{0, 98}}, false}),
                         testing_support::CaseName());

TEST_F(GuildOpsScene, ANewClassIsOpenedHandedToTheRevealAndStoredAtOnce) {
    StartOps();
    auto& p = player();
    for (std::size_t k = 0; k < p.ClassOpen.size(); ++k)
        p.ClassOpen[k] = k != 7;
    p.ClassLevel[2] = 5;
    p.ClassLevel[7] = 0;
    ASSERT_TRUE(gm->NewCharacter(0));
    EXPECT_EQ(gm->NewCharaNum, 7);
    EXPECT_TRUE(p.ClassOpen[7]);
    // No frame is stepped after NewCharacter, so the record must have been written inside the
    // call.
    const auto stored = StoredInt("nClassLv_7");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(game::RecordCodes::ReadClassRecord(*stored)->level, 1);
    // Every class open: no roll, no class.
    p.ClassOpen.assign(p.ClassOpen.size(), true);
    EXPECT_FALSE(gm->NewCharacter(0));
    EXPECT_EQ(gm->NewCharaNum, 0);
}

// ---- Member release.

struct ReleaseCase {
    const char* name;
    int row;
    // Runs after the counters are zeroed, so a case names only the one that matters to it.
    std::function<void(game::PlayerData&)> set;
    bool released;
};
void PrintTo(const ReleaseCase& c, std::ostream* os) {
    *os << c.name;
}
class MemberRelease : public GuildOpsScene, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(MemberRelease, EachRuleAtItsEdge) {
    const ReleaseCase& c = GetParam();
    StartOps();
    player().StageLimit.assign(3, 0);
    player().ShopPurchase.assign(3, 0);
    player().SumGuild = 0;
    c.set(player());
    EXPECT_EQ(gm->CheckNPCRelease(c.row), c.released);
}

using P = game::PlayerData;
// Several cases sit on both sides of a threshold, such as 39 and 40 for row 22. Purchase indexes
// don't follow row order: row 30 depends on entry 1, row 31 on entry 0 and row 32 on entry 2.
INSTANTIATE_TEST_SUITE_P(
    Table, MemberRelease,
    ::testing::Values(ReleaseCase{"Row5Always", 5, [](P&) {}, true},
                      ReleaseCase{"Row20Never", 20, [](P& p) { p.SumGuild = 99; }, false},
                      ReleaseCase{"Row22At39", 22, [](P& p) { p.StageLimit[0] = 39; }, false},
                      ReleaseCase{"Row22At40", 22, [](P& p) { p.StageLimit[0] = 40; }, true},
                      ReleaseCase{"Row25At9", 25, [](P& p) { p.StageLimit[1] = 9; }, false},
                      ReleaseCase{"Row25At10", 25, [](P& p) { p.StageLimit[1] = 10; }, true},
                      ReleaseCase{"Row29At70", 29, [](P& p) { p.StageLimit[2] = 70; }, true},
                      ReleaseCase{"Row30At499", 30, [](P& p) { p.ShopPurchase[1] = 499; }, false},
                      ReleaseCase{"Row30At500", 30, [](P& p) { p.ShopPurchase[1] = 500; }, true},
                      ReleaseCase{"Row31At500", 31, [](P& p) { p.ShopPurchase[0] = 500; }, true},
                      ReleaseCase{"Row32At500", 32, [](P& p) { p.ShopPurchase[2] = 500; }, true},
                      ReleaseCase{"Row34At24", 34, [](P& p) { p.SumGuild = 24; }, false},
                      ReleaseCase{"Row33At25", 33, [](P& p) { p.SumGuild = 25; }, true},
                      ReleaseCase{"Row40Always", 40, [](P&) {}, true}),
    testing_support::CaseName());

TEST_F(GuildOpsScene, AMemberJoinsWithItsNoticeSaveAndEventOnce) {
    StartOps();
    // StartHall has all 12 members joined, so row 11 must be cleared before it can join.
    player().AllGuildJoin[11] = 0;
    ASSERT_TRUE(gm->NewNPC(11));
    EXPECT_EQ(player().AllGuildJoin[11], 1);
    EXPECT_EQ(BoxTitle(), Text(165));
    EXPECT_EQ(gm->MustSave, 1);
    const auto* e = services.analytics().Last("GetNewNPC");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Value("Character"), 11);
    EXPECT_EQ(game::RecordCodes::ReadNpcRecord(*StoredInt("nNPC_11"))->join, 1);
    EXPECT_FALSE(gm->NewNPC(11));
    // Everybody joined: no candidate, nothing happens.
    EXPECT_FALSE(gm->NewNPC());
    // Still one event, so neither refused call reported a join.
    EXPECT_EQ(services.analytics().Count("GetNewNPC"), 1u);
}

TEST_F(GuildOpsScene, TheDrawTakesOnlyUnjoinedReleasedRows) {
    StartOps();
    player().AllGuildJoin[4] = 0;
    player().AllGuildJoin[9] = 0;
    for (int i = 0; i < 50; ++i) {
        const int r = gm->GetGachaNPC();
        EXPECT_TRUE(r == 4 || r == 9) << r;
    }
}

}  // namespace
