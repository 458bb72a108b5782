/*
 * Checks what the player record reports to the platform's game services and what it stores beside
 * those reports: kill counters, achievements, reward masks, the dungeon score, the name and the
 * purchase counters. Most tests take a loaded record, call one save or report method, and compare
 * the fake services' lists with the local store. Reports are listed at once, but their answers
 * arrive only when Answer is called, so the mark and the log lines are tested after it. Tests that
 * use NewRecord instead show that saves made before the load write nothing.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/Log.h"
#include "progress/MainSceneRecord.h"
#include "progress/PlayerData.h"

using game::PlayerData;
using progress_test::AchievementId;

namespace {

// Adds nothing of its own; it names the suite and is the shared base of the parameterised fixtures
// below.
class Reports : public progress_test::MainSceneRecord {};

// ---------------------------------------------------------------- kill counts

struct KillCase {
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits or underscores.
    const char* name;
    int type;
    // A pointer to member lets one test body read and set whichever counter the case names.
    int PlayerData::*counter;
    const char* key;
    int first;   // reported up to 100 kills
    int second;  // reported above 100 kills, at a tenth of the count
    // GoogleTest finds this through the argument's type; without it a failing case would be
    // printed as raw bytes.
    friend void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }
};

// Reports is already a test fixture, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class KillFamilies : public Reports, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillFamilies, HundredthAndHundredFirstKill) {
    const KillCase& c = GetParam();
    PlayerData& record = Record();
    // Starting at 99 makes the two kills land on both sides of the switch: the 100th still belongs
    // to the first achievement, the 101st to the second.
    record.*c.counter = 99;

    record.SaveKill(c.type);
    EXPECT_EQ(record.*c.counter, 100);
    EXPECT_EQ(LocalValue(c.key), "100");
    record.SaveKill(c.type);
    EXPECT_EQ(record.*c.counter, 101);
    EXPECT_EQ(LocalValue(c.key), "101");

    const auto& reports = services.gameServices().ProgressReports();
    // An assertion that stops the test, because the lines below index both entries.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].achievementId, AchievementId(c.first));
    EXPECT_DOUBLE_EQ(reports[0].percent, 100.0);
    EXPECT_EQ(reports[1].achievementId, AchievementId(c.second));
    // 101 kills at a tenth are 10.1 percent. The tolerance allows for the rounding of a value that
    // has no exact binary form.
    EXPECT_NEAR(reports[1].percent, 10.1, 1e-5);
    // Only the counter of that family moved.
    for (int PlayerData::*other :
         {&PlayerData::KilledGoblin, &PlayerData::KilledOrc, &PlayerData::KilledBeast,
          &PlayerData::KilledUndead, &PlayerData::KilledSlime, &PlayerData::KilledDemon}) {
        if (other != c.counter) {
            EXPECT_EQ(record.*other, 0);
        }
    }
}

// The types run from 1 to 6, and each row ties one of them to its counter, its storage key and its
// two achievements. A new family needs a row here and an entry in the list of counters inside the
// test.
INSTANTIATE_TEST_SUITE_P(
    Table, KillFamilies,
    ::testing::Values(KillCase{"Goblin", 1, &PlayerData::KilledGoblin, "nKilledGoblin",
                               game::achievementGoblinKiller, game::achievementGoblinSlayer},
                      // The orcs' first achievement is the higher number.
                      KillCase{"Orc", 2, &PlayerData::KilledOrc, "nKilledOrc",
                               game::achievementNightmareOfOrcs, game::achievementFearOfOrcs},
                      KillCase{"Beast", 3, &PlayerData::KilledBeast, "nKilledBeast",
                               game::achievementBeastHunter, game::achievementBeastMaster},
                      KillCase{"Undead", 4, &PlayerData::KilledUndead, "nKilledUndead",
                               game::achievementExorcist, game::achievementMasterExorcist},
                      KillCase{"Slime", 5, &PlayerData::KilledSlime, "nKilledSlime",
                               game::achievementSlimeSweeper, game::achievementSlimeBuster},
                      KillCase{"Demon", 6, &PlayerData::KilledDemon, "nKilledDemon",
                               game::achievementDemonHunter, game::achievementDemonSlayer}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

TEST_F(Reports, KillsReportProgressAndQueueWithoutSending) {
    PlayerData& record = Record();
    SignIn(record);
    // With mode 2 and a signed-in player the cloud is allowed, so a missing batch means that the
    // save chose not to send.
    record.useCloudSave = 2;
    record.SaveKill(1);
    record.SaveKill(1);
    const auto& reports = services.gameServices().ProgressReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_DOUBLE_EQ(reports[0].percent, 1.0);
    EXPECT_DOUBLE_EQ(reports[1].percent, 2.0);
    // Both kills write the same key, so the queue holds one entry, too few to set off a batch.
    EXPECT_EQ(record.dicData.count("nKilledGoblin"), 1u);
    EXPECT_TRUE(services.backend().WrittenBatches().empty());
}

TEST_F(Reports, UnknownFamiliesChangeNothing) {
    PlayerData& record = Record();
    // Taken after the record is loaded, so that writes made by the loading do not count.
    const int writes = services.saves().WriteCount();
    // 0 and 7 lie just outside the valid range of 1 to 6; -1 and 100 lie further out.
    for (int type : {0, 7, -1, 100})
        record.SaveKill(type);
    EXPECT_EQ(services.saves().WriteCount(), writes);
    EXPECT_TRUE(services.gameServices().ProgressReports().empty());
    EXPECT_EQ(record.KilledGoblin + record.KilledOrc + record.KilledBeast + record.KilledUndead +
                  record.KilledSlime + record.KilledDemon,
              0);
}

TEST_F(Reports, AKillCounterStopsAtTheIntRange) {
    PlayerData& record = Record();
    // One more kill would overflow a signed int, which is undefined in C++, so the counter has to
    // be tested before it is raised.
    record.KilledDemon = INT_MAX;
    record.SaveKill(6);
    EXPECT_EQ(record.KilledDemon, INT_MAX);
    EXPECT_EQ(LocalValue("nKilledDemon"), std::to_string(INT_MAX));
}

// ---------------------------------------------------------------- the new-achievement mark

struct AlarmCase {
    const char* name;
    bool incremental;  // AddAchieveMent, else SetAchieveMent
    // Passed on only in the incremental cases; SetAchieveMent takes no percentage.
    float value;
    bool rewarded;
    bool reportOk;
    bool alarm;
    // The log line expected exactly once after the answer, and not before it.
    const char* line;
    friend void PrintTo(const AlarmCase& c, std::ostream* os) { *os << c.name; }
};

class AlarmCases : public Reports, public ::testing::WithParamInterface<AlarmCase> {};

TEST_P(AlarmCases, MarkAndLogLine) {
    const AlarmCase& c = GetParam();
    PlayerData& record = Record();
    // The flag and the platform's answer are both set before the report is made, since the mark
    // depends on them.
    record.Rewarded[game::achievementFirstGift] = c.rewarded;
    services.gameServices().SetReportResult(c.reportOk);
    // Clears lines left by the setup, so the counts below cover this report alone.
    engine::Log::Clear();

    if (c.incremental) {
        record.AddAchieveMent(game::achievementFirstGift, c.value);
    } else {
        record.SetAchieveMent(game::achievementFirstGift);
    }
    // The answer comes on a later frame.
    EXPECT_FALSE(alarm->activeSelf());
    EXPECT_EQ(engine::Log::Count(c.line), 0u);
    // Delivers the platform's answer; the mark and the log line depend on it.
    Answer();

    EXPECT_EQ(alarm->activeSelf(), c.alarm);
    EXPECT_EQ(engine::Log::Count(c.line), 1u);
    ASSERT_EQ(services.gameServices().ProgressReports().size(), 1u);
    EXPECT_EQ(services.gameServices().ProgressReports()[0].achievementId,
              AchievementId(game::achievementFirstGift));
}

// The mark needs three things together: a successful answer, 100 percent, and a reward not yet
// taken. Each row without a mark breaks just one of them, as PartlyDone does with 40 percent.
INSTANTIATE_TEST_SUITE_P(
    Table, AlarmCases,
    ::testing::Values(
        AlarmCase{"CompleteNotRewarded", false, 100, false, true, true, "Achievements Upload Success"},
        // Reported again, but its reward was taken: no mark.
        AlarmCase{"CompleteRewarded", false, 100, true, true, false, "Achievements Upload Success"},
        AlarmCase{"CompleteFailed", false, 100, false, false, false, "Achievements Upload Failed"},
        AlarmCase{"PartlyDone", true, 40, false, true, false, "Incremental Achievements Upload Success"},
        AlarmCase{"IncrementReachesHundred", true, 100, false, true, true,
                  "Incremental Achievements Upload Success"},
        AlarmCase{"IncrementFailed", true, 100, false, false, false,
                  "Incremental Achievements Upload Failed"}),
    [](const ::testing::TestParamInfo<AlarmCase>& info) { return std::string(info.param.name); });

// Reports are not filtered for repeats: the same achievement sent twice gives two entries.
TEST_F(Reports, EveryCallReportsAgain) {
    PlayerData& record = Record();
    record.SetAchieveMent(game::achievementLovers);
    record.SetAchieveMent(game::achievementLovers);
    EXPECT_EQ(services.gameServices().ProgressReports().size(), 2u);
}

TEST_F(Reports, AnAchievementNumberOutOfRangeIsNotReported) {
    PlayerData& record = Record();
    // 40 is the first number past a table of 40 achievements, which are numbered from 0 to 39. The
    // next call tries the lower end with -1.
    record.SetAchieveMent(static_cast<game::AchieveName>(40));
    record.AddAchieveMent(static_cast<game::AchieveName>(-1), 50.0f);
    EXPECT_TRUE(services.gameServices().ProgressReports().empty());
    EXPECT_TRUE(engine::Log::Contains("no achievement 40 to report"));
}

// ---------------------------------------------------------------- reward masks

struct MaskCase {
    const char* name;
    // Number of achievements in the table; flags at or above it are left out of the masks.
    int total;
    // Achievement numbers whose reward is taken. Some lie past the total on purpose.
    std::vector<int> rewarded;
    std::vector<std::string> masks;  // "nReward_" + k for k from 0, in order
    friend void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }
};

class RewardMasks : public Reports, public ::testing::WithParamInterface<MaskCase> {};

// Achievement a is bit a % 10 of mask a / 10, and there are total / 10 + 1 masks. With 0, 2 and 9
// taken, mask 0 is 1 + 4 + 512 = 517; 10 is bit 0 of mask 1, and 39 is bit 9 of mask 3, which
// gives 512.
TEST_P(RewardMasks, OneMaskPerTenAchievementsAndOneMore) {
    const MaskCase& c = GetParam();
    tables.achievementTotal = c.total;
    PlayerData& record = Record();
    // The lists reach past the table, such as 45 with a total of 40, so Rewarded has to be longer
    // than the total.
    for (int a : c.rewarded)
        record.Rewarded[a] = true;

    record.SaveAchievementReward();

    for (std::size_t k = 0; k < c.masks.size(); ++k)
        EXPECT_EQ(LocalValue("nReward_" + std::to_string(k)), c.masks[k]) << k;
    // The key after the last expected mask must not exist, which fixes the number of masks as well
    // as their values.
    EXPECT_FALSE(services.saves().Exists("nReward_" + std::to_string(c.masks.size())));

    // The masks load back into the same flags.
    std::vector<bool> before = record.Rewarded;
    // Flags past the total were never stored, so they come back false; the expected copy is
    // cleared there to match.
    for (std::size_t a = static_cast<std::size_t>(c.total); a < before.size(); ++a)
        before[a] = false;
    record.Load();
    EXPECT_EQ(record.Rewarded, before);
}

// In the 35 row, 31 and 34 are bits 1 and 4 of mask 3, so 2 + 16 = 18. 36 is past the total and
// adds nothing. 35 / 10 + 1 gives four masks, so there is no mask 4.
INSTANTIATE_TEST_SUITE_P(
    Table, RewardMasks,
    ::testing::Values(
        // The delivered table: 40 achievements, masks 0 to 4; the last covers 40 to 49, none of
        // which exist, so a flag there adds nothing.
        MaskCase{"FortyAchievements", 40, {0, 2, 9, 10, 39, 45}, {"517", "1", "0", "512", "0"}},
        MaskCase{"NoneTaken", 40, {}, {"0", "0", "0", "0", "0"}},
        MaskCase{"AllForty",
                 40,
                 [] {
                     // Lists 0 to 39. Ten set bits make 1023, so four masks are full and the fifth
                     // stays 0.
                     std::vector<int> all;
                     for (int a = 0; a < 40; ++a)
                         all.push_back(a);
                     return all;
                 }(),
                 {"1023", "1023", "1023", "1023", "0"}},
        MaskCase{"ThirtyFiveAchievements", 35, {31, 34, 36}, {"0", "0", "0", "18"}}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

TEST_F(Reports, RewardMasksWaitForTheLoadAndQueueWithoutSending) {
    PlayerData& record = NewRecord();
    // Every flag is set, so a mask written too early would show up as a non-zero value in the
    // store.
    record.Rewarded.assign(50, true);
    record.SaveAchievementReward();
    EXPECT_FALSE(services.saves().Exists("nReward_0"));

    record.Initialize();
    SignIn(record);
    record.useCloudSave = 2;
    record.Rewarded[1] = true;
    record.SaveAchievementReward();
    // Only bit 1 is set, so the fifty flags set before Initialize did not survive the load.
    EXPECT_EQ(LocalValue("nReward_0"), "2");
    EXPECT_EQ(record.dicData.count("nReward_0"), 1u);
    EXPECT_TRUE(services.backend().WrittenBatches().empty());
}

struct ResetAnswerCase {
    const char* name;
    // The platform's answer to the reset request, handed straight to ResetAchievements.
    bool success;
    friend void PrintTo(const ResetAnswerCase& c, std::ostream* os) { *os << c.name; }
};

class ResetAnswers : public Reports, public ::testing::WithParamInterface<ResetAnswerCase> {};

TEST_P(ResetAnswers, MasksAreClearedOnlyWhenThePlatformReset) {
    const ResetAnswerCase& c = GetParam();
    PlayerData& record = Record();
    record.Rewarded[3] = true;
    record.Rewarded[21] = true;
    record.SaveAchievementReward();
    // Removes one mask so that the test can tell clearing the existing masks from writing all of
    // them.
    services.saves().Delete("nReward_4");

    record.ResetAchievements(c.success);

    // True in both cases: the flag tells that the answer has come, not that the reset worked.
    EXPECT_TRUE(record.AchieveResetOK);
    // Achievement 3 is bit 3 of mask 0, which is 8; achievement 21 is bit 1 of mask 2, which is 2.
    // A failed reset leaves both as they were.
    EXPECT_EQ(LocalValue("nReward_0"), c.success ? "0" : "8");
    EXPECT_EQ(LocalValue("nReward_2"), c.success ? "0" : "2");
    EXPECT_EQ(LocalValue("nReward_1"), "0");
    // A missing mask stays missing.
    EXPECT_FALSE(services.saves().Exists("nReward_4"));
    EXPECT_EQ(record.Rewarded[3], !c.success);
    EXPECT_EQ(record.Rewarded[21], !c.success);
    // A reward can be claimed again only when its achievement was reset with it.
    record.Load();
    EXPECT_EQ(record.Rewarded[3], !c.success);
}

INSTANTIATE_TEST_SUITE_P(Table, ResetAnswers,
                         ::testing::Values(ResetAnswerCase{"Succeeded", true},
                                           ResetAnswerCase{"Failed", false}),
                         [](const ::testing::TestParamInfo<ResetAnswerCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------- leaderboard, views, small saves

TEST_F(Reports, DungeonScoreIsReportedAndTheBestRunStored) {
    // One call does two jobs: it reports the score to the board and stores the best score and the
    // deepest level, which are queued for the cloud but not sent yet.
    PlayerData& record = Record();
    SignIn(record);
    record.useCloudSave = 2;
    record.MaxScore = 12345;
    record.MaxDungeonLevel = 17;

    record.SaveDungeonScore();

    const auto& scores = services.gameServices().ScoreReports();
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].score, 12345);
    EXPECT_EQ(scores[0].boardId, "board.dungeon");
    EXPECT_EQ(LocalValue("nBestScore"), "12345");
    EXPECT_EQ(LocalValue("nBestDungeon"), "17");
    EXPECT_EQ(record.dicData.count("nBestScore"), 1u);
    EXPECT_TRUE(services.backend().WrittenBatches().empty());
    // The log line is written by the answer, so it can be tested only from here on.
    Answer();
    EXPECT_TRUE(engine::Log::Contains("Upload Leaderboard Success"));
}

TEST_F(Reports, AFailedScoreReportIsOnlyLogged) {
    PlayerData& record = Record();
    services.gameServices().SetReportResult(false);
    record.ReportLeaderboard(50);
    Answer();
    EXPECT_TRUE(engine::Log::Contains("Upload Leaderboard Failed"));
    // Still one entry after the failure: the report is not sent again.
    EXPECT_EQ(services.gameServices().ScoreReports().size(), 1u);
}

TEST_F(Reports, ViewsOpenThePlatformsViews) {
    PlayerData& record = Record();
    record.ShowAchievement();
    record.ShowLeaderboard();
    EXPECT_EQ(services.gameServices().AchievementsViewCount(), 1);
    ASSERT_EQ(services.gameServices().LeaderboardViews().size(), 1u);
    EXPECT_EQ(services.gameServices().LeaderboardViews()[0], "board.dungeon");
}

TEST_F(Reports, NameAndSpendingCountersAreStoredAndSent) {
    PlayerData& record = Record();
    SignIn(record);
    record.useCloudSave = 2;
    record.myName = "Aria";
    record.SaveOption();
    EXPECT_EQ(LocalValue("nmyName"), "Aria");
    // Unlike kills and masks, the name is sent by the save itself. The check stops the test on an
    // empty list, because back() would then be undefined.
    ASSERT_FALSE(services.backend().WrittenBatches().empty());
    EXPECT_EQ(services.backend().WrittenBatches().back().count("nmyName"), 1u);

    record.ShopPurchase = {4, 0, 9};
    record.SavePurchase();
    EXPECT_EQ(LocalValue("nPurchase_0"), "4");
    EXPECT_EQ(LocalValue("nPurchase_1"), "0");
    EXPECT_EQ(LocalValue("nPurchase_2"), "9");
    // The last batch holds just the three purchase keys, so the name went out in a batch of its
    // own and was not sent twice.
    EXPECT_EQ(services.backend().WrittenBatches().back().size(), 3u);
}

TEST_F(Reports, SmallSavesWaitForTheLoad) {
    // Initialize is not called, so each save below meets a record that has not been loaded.
    // Writing then could replace stored progress with empty fields.
    PlayerData& record = NewRecord();
    record.myName = "Early";
    record.SaveOption();
    record.SavePurchase();
    record.SaveDungeonScore();
    record.SaveKill(1);
    EXPECT_TRUE(services.saves().Values().empty());
    EXPECT_TRUE(services.gameServices().ScoreReports().empty());
    // The early kill is not counted in memory either, so it cannot turn up in a later save.
    EXPECT_EQ(record.KilledGoblin, 0);
}

}  // namespace
