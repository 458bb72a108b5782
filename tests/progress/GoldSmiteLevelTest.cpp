#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "engine/Log.h"
#include "progress/MainSceneRecord.h"
#include "progress/PlayerData.h"
#include "progress/RecordCodes.h"

using game::PlayerData;
using progress_test::AchievementId;
using progress_test::Notice;

namespace {

class Purse : public progress_test::MainSceneRecord {
protected:
    // A loaded record whose changes go to the cloud copy.
    PlayerData& CloudRecord() {
        PlayerData& record = Record();
        SignIn(record);
        record.useCloudSave = 2;
        return record;
    }
    // The cloud record with class 0 back at level 1 under a cap of 200.
    PlayerData& CloudRecordAtLevelOne() {
        PlayerData& record = CloudRecord();
        record.MaxLevel = 200;
        record.ClassLevel[0] = 1;
        record.ClassExp[0] = 0;
        record.ResetExp(0);
        return record;
    }
    // Whether the latest batch sent to the back-end with `key` holds it with `value` (the guild
    // hall's roster save may follow in a batch of its own).
    bool Sent(const std::string& key, const std::string& value) {
        const auto& batches = services.backend().WrittenBatches();
        for (auto batch = batches.rbegin(); batch != batches.rend(); ++batch) {
            auto it = batch->find(key);
            if (it != batch->end()) return it->second.ends_with("[/]" + value);
        }
        return false;
    }
    int ReportsOf(int achievement) {
        int n = 0;
        for (const auto& r : services.gameServices().ProgressReports())
            n += r.achievementId == AchievementId(achievement) ? 1 : 0;
        return n;
    }
};

// ---------------------------------------------------------------- gold

struct GoldCase {
    const char* name;
    int gold;
    bool consume;  // ConsumeGold, else GetGold
    int amount;
    bool paid;  // ConsumeGold's answer; GetGold always changes
    int after;
    // Without this, GoogleTest would print a failing case as the raw bytes of the struct.
    friend void PrintTo(const GoldCase& c, std::ostream* os) { *os << c.name; }
};

class GoldCases : public Purse, public ::testing::WithParamInterface<GoldCase> {};

TEST_P(GoldCases, ChangeStoreSendAndSound) {
    const GoldCase& c = GetParam();
    PlayerData& record = CloudRecord();
    record.Gold = c.gold;
    // Taken after Gold is set directly, so for a refusal the stored value may differ from
    // record.Gold and still has to stay as it was.
    const std::string storedBefore = LocalValue("nGold");
    const std::size_t batchesBefore = services.backend().WrittenBatches().size();
    // A marker no gold change would write: if it is still there afterwards, the label was not
    // refreshed.
    hall->Gold->SetText("untouched");

    // GetGold gives no answer to check, so the preset true stands for it and matches the paid
    // column of the gain rows.
    bool paid = true;
    if (c.consume) {
        paid = record.ConsumeGold(c.amount);
    } else {
        record.GetGold(c.amount);
    }

    EXPECT_EQ(paid, c.paid);
    EXPECT_EQ(record.Gold, c.after);
    if (c.paid) {
        EXPECT_EQ(LocalValue("nGold"), std::to_string(c.after));
        EXPECT_TRUE(Sent("nGold", std::to_string(c.after)));
        EXPECT_EQ(hall->Gold->text(), "x " + std::to_string(c.after));
        EXPECT_EQ(Sounds(32), 1);
    } else {
        // A refusal changes nothing and is silent: the caller shows its own notice.
        EXPECT_EQ(LocalValue("nGold"), storedBefore);
        EXPECT_EQ(services.backend().WrittenBatches().size(), batchesBefore);
        EXPECT_EQ(hall->Gold->text(), "untouched");
        EXPECT_EQ(Sounds(32), 0);
    }
}

// Both ends of the range are covered. A price of -50 must not turn into a gain from 100 to 150,
// and at INT_MAX a price of -1 would overflow if it were subtracted. A gain of 100 at INT_MAX - 10
// passes the range by 90 and stops at INT_MAX. A loss of INT_MIN cannot be negated within int, yet
// has to end at zero. Paying zero with no gold counts as a payment, so it also stores, sends and
// sounds.
INSTANTIATE_TEST_SUITE_P(
    Table, GoldCases,
    ::testing::Values(GoldCase{"PayExactlyAllLeavesZero", 500, true, 500, true, 0},
                      GoldCase{"PayPart", 1000, true, 300, true, 700},
                      GoldCase{"PayOneTooManyIsRefused", 499, true, 500, false, 499},
                      GoldCase{"PayZeroAlwaysSucceeds", 0, true, 0, true, 0},
                      GoldCase{"NegativePriceIsRefused", 100, true, -50, false, 100},
                      GoldCase{"NegativePriceAtTheTopIsRefused", INT_MAX, true, -1, false, INT_MAX},
                      GoldCase{"Gain", 1000, false, 250, true, 1250},
                      GoldCase{"LargerLossStopsAtZero", 3000, false, -5000, true, 0},
                      GoldCase{"SmallestIntLossStopsAtZero", 10, false, INT_MIN, true, 0},
                      GoldCase{"GainStopsAtTheIntRange", INT_MAX - 10, false, 100, true, INT_MAX}),
    [](const ::testing::TestParamInfo<GoldCase>& info) { return std::string(info.param.name); });

TEST_F(Purse, HaveGoldComparesWithoutChanging) {
    PlayerData& record = Record();
    record.Gold = 200;
    // The comparison includes equality: 200 covers a price of 200 but not 201.
    EXPECT_TRUE(record.HaveGold(200));
    EXPECT_FALSE(record.HaveGold(201));
    EXPECT_TRUE(record.HaveGold(0));
    EXPECT_EQ(record.Gold, 200);
    EXPECT_EQ(Sounds(32), 0);
}

TEST_F(Purse, SuperRichIsReportedFromTenMillionOnEveryGain) {
    PlayerData& record = Record();
    record.Gold = 9999990;
    record.GetGold(9);  // 9,999,999
    EXPECT_EQ(ReportsOf(game::achievementSuperRich), 0);
    record.GetGold(1);  // 10,000,000
    EXPECT_EQ(ReportsOf(game::achievementSuperRich), 1);
    // Gold was already past the threshold, so the second report shows that it follows every gain
    // at or above ten million, not just the one that crosses it.
    record.GetGold(5);
    EXPECT_EQ(ReportsOf(game::achievementSuperRich), 2);
    record.ConsumeGold(10);  // spending reports nothing
    EXPECT_EQ(ReportsOf(game::achievementSuperRich), 2);
}

TEST_F(Purse, NothingChangesBeforeTheProgressIsLoaded) {
    PlayerData& record = NewRecord();
    record.Gold = 500;
    record.nowSmite = 1;
    record.maxSmite = 5;
    // The answer is false although 500 would cover 1, so a false from an unloaded record does not
    // mean the gold is short.
    EXPECT_FALSE(record.HaveGold(1));
    EXPECT_FALSE(record.ConsumeGold(100));
    record.GetGold(100);
    // Four points are missing here, so the zero comes from the record not being loaded rather than
    // from a full stock.
    EXPECT_EQ(record.GetSmite(3), 0);
    record.GetExp(500);
    EXPECT_EQ(record.Gold, 500);
    EXPECT_EQ(record.nowSmite, 1);
    EXPECT_EQ(record.nowExp, 0);
    EXPECT_TRUE(services.saves().Values().empty());
    EXPECT_TRUE(audio.calls().empty());
}

// ---------------------------------------------------------------- smite

struct SmiteCase {
    const char* name;
    int now;
    int max;
    int num;
    int after;
    // Not the number of points added. In the table it is the shortfall before the call when some
    // points were held, and the requested amount when there were none: 3 of 5 plus 1 gives 2,
    // while 0 of 10 plus 3 gives 3.
    int result;
    friend void PrintTo(const SmiteCase& c, std::ostream* os) { *os << c.name; }
};

class SmiteCases : public Purse, public ::testing::WithParamInterface<SmiteCase> {};

TEST_P(SmiteCases, PointsResultAndRecord) {
    const SmiteCase& c = GetParam();
    PlayerData& record = CloudRecord();
    record.SmiteLevel = 2;
    record.nowSmite = c.now;
    record.maxSmite = c.max;

    EXPECT_EQ(record.GetSmite(c.num), c.result);
    EXPECT_EQ(record.nowSmite, c.after);
    EXPECT_EQ(record.maxSmite, c.max);
    // One number packs three values: the level times 10000, the points times 100, and the maximum.
    // Level 2 with 4 of 5 points is stored as 20405, so points and maximum have two decimal digits
    // each.
    EXPECT_EQ(LocalValue("nSmite"), std::to_string(20000 + c.after * 100 + c.max));
    EXPECT_TRUE(Sent("nSmite", std::to_string(20000 + c.after * 100 + c.max)));
    EXPECT_EQ(hall->Smite->text(), "x " + std::to_string(c.after) + " / " + std::to_string(c.max));
}

// The points are held between 0 and the maximum, but the result is not: INT_MAX points into an
// empty stock of 5 leave 5 and still return INT_MAX. A loss of 5 from 2 of 5 ends at 0 and returns
// the 3 that were missing beforehand.
INSTANTIATE_TEST_SUITE_P(Table, SmiteCases,
                         ::testing::Values(SmiteCase{"VideoRefillNearlyFull", 4, 5, 3, 5, 1},
                                           SmiteCase{"VideoRefillEmpty", 0, 10, 3, 3, 3},
                                           SmiteCase{"ClockPointWithTwoMissing", 3, 5, 1, 4, 2},
                                           SmiteCase{"PaidShortfall", 1, 9, 8, 9, 8},
                                           SmiteCase{"AlreadyFull", 5, 5, 1, 5, 0},
                                           SmiteCase{"HugeAmountStopsAtTheStock", 0, 5, INT_MAX, 5, INT_MAX},
                                           SmiteCase{"LossStopsAtZero", 2, 5, -5, 0, 3}),
                         [](const ::testing::TestParamInfo<SmiteCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Purse, SmiteOutsideTheMainSceneGivesNothing) {
    PlayerData& record = Record();
    record.nowSmite = 1;
    record.maxSmite = 5;
    const std::string stored = LocalValue("nSmite");
    // GetSmite depends on this global manager. With it gone the call has to return 0 and leave
    // both the points and the stored value alone, even though there is room for more.
    game::GameManager::one.reset();
    EXPECT_EQ(record.GetSmite(3), 0);
    EXPECT_EQ(record.nowSmite, 1);
    EXPECT_EQ(LocalValue("nSmite"), stored);
}

// ---------------------------------------------------------------- experience and levels

struct LevelCase {
    const char* name;
    int maxLevel;
    int level;
    int exp;
    int gain;
    // Level and leftover experience expected after the gain; level and exp above are the starting
    // values.
    int level2;
    int exp2;
    // The notices shown, each "<level>"; empty for none.
    std::vector<int> notices;
    friend void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }
};

class LevelCases : public Purse, public ::testing::WithParamInterface<LevelCase> {
protected:
    // Class 0 made current at (level, exp) without storing.
    PlayerData& CurrentAt(int maxLevel, int level, int exp) {
        PlayerData& record = CloudRecord();
        record.MaxLevel = maxLevel;
        record.ClassLevel[0] = level;
        record.ClassExp[0] = exp;
        // Has to come last: it copies the class's level and experience into the working copies and
        // applies MaxLevel while doing so, so values written later would be missed.
        record.ResetExp(0);
        return record;
    }
};

TEST_P(LevelCases, LevelsNoticesAndTheStoredRecord) {
    const LevelCase& c = GetParam();
    PlayerData& record = CurrentAt(c.maxLevel, c.level, c.exp);
    // ResetExp itself resolves pending level-ups. A starting experience at or above its threshold
    // would already have raised a notice here and blurred what GetExp does.
    ASSERT_TRUE(DrainNotices().empty());
    audio.Clear();

    record.GetExp(c.gain);

    EXPECT_EQ(record.Level, c.level2);
    EXPECT_EQ(record.nowExp, c.exp2);
    // Leaving a level costs level * 50 + 50: 100 at level 1, 550 at level 10 and 10050 at level
    // 200.
    EXPECT_EQ(record.nextExp, c.level2 * 50 + 50);
    EXPECT_EQ(record.ClassLevel[0], c.level2);
    EXPECT_EQ(record.ClassExp[0], c.exp2);
    // Passes at the cap must not count as levels. The LowCap row takes off sixteen thresholds
    // starting from level 4, and the highest level seen still may not go past 5.
    EXPECT_LE(record.MaxLevelOfAll, c.maxLevel);
    // The level fills the last three digits and the experience stands in front of them, so level
    // 12 with 50 experience is stored as 50012.
    const std::string code = std::to_string(c.exp2 * 1000 + c.level2);
    EXPECT_EQ(LocalValue("nClassLv_0"), code);
    EXPECT_TRUE(Sent("nClassLv_0", code));
    // One sound per call, however many levels it brings.
    EXPECT_EQ(Sounds(8), c.notices.empty() ? 0 : 1);

    // The hall's refresh after a level-up makes the class current again (ResetExp): it must find
    // nothing left to resolve, so no second notice and no change.
    record.ResetExp(0);
    EXPECT_EQ(record.Level, c.level2);
    EXPECT_EQ(record.nowExp, c.exp2);
    EXPECT_EQ(record.nextExp, c.level2 * 50 + 50);
    EXPECT_EQ(Sounds(8), c.notices.empty() ? 0 : 1);

    const std::vector<Notice> shown = DrainNotices();
    ASSERT_EQ(shown.size(), c.notices.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].title, "Level Up!");
        EXPECT_NE(shown[i].body.find("Class 0 reached level " + std::to_string(c.notices[i]) + "!"),
                  std::string::npos)
            << shown[i].body;
    }
}

// Reaching a threshold exactly is enough: 100 at level 1 gives level 2 with 0 left, while 99 gives
// nothing. Held experience counts too, so 150 plus 60 at level 3 pays the threshold of 200 and
// leaves 10. At the cap, thresholds are still taken off without raising the level: 25000 at level
// 200 loses 10050 twice and leaves 4900. The INT_MAX row ends with 9697 left.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelCases,
    ::testing::Values(LevelCase{"BelowTheThreshold", 200, 1, 0, 99, 1, 99, {}},
                      LevelCase{"ExactlyTheThreshold", 200, 1, 0, 100, 2, 0, {2}},
                      // Thresholds 550 and 600; one notice for the level reached.
                      LevelCase{"TwoLevelsAtOnce", 200, 10, 0, 1200, 12, 50, {12}},
                      LevelCase{"AddsToTheExperienceHeld", 200, 3, 150, 60, 4, 10, {4}},
                      // At the cap the level stays, the notice still comes and the experience drops by the
                      // cap's threshold.
                      LevelCase{"AtTheCap", 200, 200, 10000, 100, 200, 50, {200}},
                      LevelCase{"AtTheCapSeveralThresholds", 200, 200, 0, 25000, 200, 4900, {200}},
                      // 10000 takes level 199 to the cap, 10050 is one pass at the cap: never level 201.
                      LevelCase{"CrossingTheCap", 200, 199, 0, 30000, 200, 9950, {200}},
                      // 250 to the cap of 5, then fifteen passes of 300.
                      LevelCase{"LowCap", 5, 4, 0, 5000, 5, 250, {5}},
                      LevelCase{
                          "LargestGainStaysInRange", 200, 200, 0, INT_MAX, 200, INT_MAX % 10050, {200}}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// A gain refreshes the hall, and with it saves the roster (one batch), once: a level-up inside
// the gain adds no second refresh, whether the gain is for the current class or by number.
TEST_F(Purse, AGainWithLevelUpsSavesTheRosterOnce) {
    PlayerData& record = CloudRecordAtLevelOne();
    auto commitsOf = [&](auto gain) {
        const int before = services.saves().CommitCount();
        gain();
        return services.saves().CommitCount() - before;
    };
    const int plain = commitsOf([&] { record.GetExp(10); });
    EXPECT_GE(plain, 1);
    const int levelUp = commitsOf([&] { record.GetExp(1000); });
    EXPECT_GT(record.Level, 2);
    EXPECT_EQ(levelUp, plain);
    const int byNumberPlain = commitsOf([&] { record.GetExp(0, 1); });
    const int byNumberLevelUp = commitsOf([&] { record.GetExp(0, 5000); });
    EXPECT_GT(record.ClassLevel[0], 5);
    EXPECT_EQ(byNumberLevelUp, byNumberPlain);
}

// The class record is stored once per gain: its level-ups leave the store to the gain's end, which
// writes the class as it is then.
TEST_F(Purse, AGainWithLevelUpsStoresTheClassRecordOnce) {
    PlayerData& record = CloudRecordAtLevelOne();
    record.GetExp(1);  // the roster's first save of this record is behind
    auto writesOf = [&](auto gain) {
        const int before = services.saves().WriteCount();
        gain();
        return services.saves().WriteCount() - before;
    };
    EXPECT_EQ(writesOf([&] { record.GetExp(10); }), 1);
    EXPECT_EQ(writesOf([&] { record.GetExp(1000); }), 1);
    EXPECT_GT(record.Level, 2);
    EXPECT_EQ(writesOf([&] { record.GetExp(0, 5000); }), 1);
    EXPECT_GT(record.ClassLevel[0], 5);
    EXPECT_EQ(LocalValue("nClassLv_0"),
              std::to_string(game::RecordCodes::ClassRecordCode(record.ClassLevel[0], record.ClassExp[0])));
}

TEST_F(Purse, ExperienceNeverOverflowsNorGoesNegative) {
    PlayerData& record = Record();
    record.MaxLevel = 200;
    record.ClassLevel[0] = 200;
    record.ClassExp[0] = 10000;
    record.ResetExp(0);
    record.GetExp(INT_MAX);  // 10000 + INT_MAX saturates before the thresholds are taken off
    EXPECT_EQ(record.nowExp, INT_MAX % 10050);
    // The loss is far larger than the 9697 held. Experience stops at zero, and the level is not
    // taken back.
    record.GetExp(-1000000);
    EXPECT_EQ(record.nowExp, 0);
    EXPECT_EQ(record.Level, 200);
}

TEST_F(Purse, PendingLevelUpsResolveWhenAClassBecomesCurrent) {
    PlayerData& record = CloudRecord();
    record.ClassLevel[3] = 5;
    // 400 pays the 300 and leaves 100, which is below the 350 needed at level 6, so exactly one
    // level is gained.
    record.ClassExp[3] = 400;  // threshold of level 5 is 300
    const std::string storedBefore = LocalValue("nClassLv_3");

    record.ResetExp(3);

    EXPECT_EQ(record.Class, 3);
    EXPECT_EQ(record.Level, 6);
    EXPECT_EQ(record.nowExp, 100);
    EXPECT_EQ(record.nextExp, 350);
    // The level-up stores the class; ResetExp itself stores nothing more.
    EXPECT_EQ(LocalValue("nClassLv_3"), "100006");
    EXPECT_NE(storedBefore, "100006");
    const std::vector<Notice> shown = DrainNotices();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].body.find("Class 3 reached level 6!"), std::string::npos);

    // The leftover was written back to the class, so making it current again finds nothing to
    // resolve and raises no second notice.
    record.ResetExp(3);
    EXPECT_TRUE(DrainNotices().empty());
    EXPECT_EQ(record.Level, 6);
}

TEST_F(Purse, AClassAboveTheCapComesDownKeepingItsExperience) {
    // A cap raised in an earlier run (the temple's rebirth is not saved) leaves levels above it.
    PlayerData& record = Record();
    record.MaxLevel = 200;
    record.ClassLevel[2] = 210;
    record.ClassExp[2] = 300;
    const std::string stored = LocalValue("nClassLv_2");

    // Lowering the level to the cap is not a level-up: the 300 experience stays because it is
    // below 10050, and the stored value is not touched.
    record.ResetExp(2);
    EXPECT_EQ(record.Level, 200);
    EXPECT_EQ(record.nowExp, 300);
    EXPECT_EQ(record.nextExp, 10050);
    EXPECT_EQ(LocalValue("nClassLv_2"), stored);

    // Even a gain of zero stores the class, and this is what carries the lowered level into
    // storage: 300 * 1000 + 200 is 300200.
    record.GetExp(0);
    EXPECT_EQ(LocalValue("nClassLv_2"), "300200");
    record.ResetExp(2);
    EXPECT_EQ(record.nowExp, 300);
    EXPECT_TRUE(DrainNotices().empty());
    EXPECT_EQ(Sounds(8), 0);
}

TEST_F(Purse, NoLevelUpNoticeWhileANewClassWaitsForItsReveal) {
    PlayerData& record = CloudRecord();
    manager->NewCharaNum = 7;
    record.GetExp(100);
    EXPECT_EQ(record.Level, 2);
    // Exactly 100 was needed, so no experience is left and the code is just the level, without
    // leading zeros.
    EXPECT_EQ(LocalValue("nClassLv_0"), "2");
    // Only the notice is held back while NewCharaNum is set; the level, the stored value and the
    // sound go ahead as usual.
    EXPECT_EQ(Sounds(8), 1);
    EXPECT_TRUE(DrainNotices().empty());
}

TEST_F(Purse, ExperienceForAClassThatIsNotCurrent) {
    PlayerData& record = CloudRecord();
    record.ClassLevel[3] = 10;
    record.ClassExp[3] = 0;
    // This overload names the class and works on its array entries. 1200 pays 550 and 600, which
    // takes level 10 to 12 with 50 left.
    record.GetExp(3, 1200);

    EXPECT_EQ(record.ClassLevel[3], 12);
    EXPECT_EQ(record.ClassExp[3], 50);
    EXPECT_EQ(LocalValue("nClassLv_3"), "50012");
    EXPECT_TRUE(Sent("nClassLv_3", "50012"));
    // The current class is left alone.
    EXPECT_EQ(record.Class, 0);
    EXPECT_EQ(record.Level, 1);
    EXPECT_EQ(record.nowExp, 0);
    EXPECT_EQ(Sounds(8), 1);
    const std::vector<Notice> shown = DrainNotices();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].body.find("Class 3 reached level 12!"), std::string::npos);
}

TEST_F(Purse, ExperienceForTheCurrentClassByNumberKeepsTheWorkingCopies) {
    PlayerData& record = Record();
    // Class 0 is the current one, so the working copies have to follow the arrays: 150 less the
    // 100 of level 1 leaves 50 at level 2.
    record.GetExp(0, 150);
    EXPECT_EQ(record.ClassLevel[0], 2);
    EXPECT_EQ(record.Level, 2);
    EXPECT_EQ(record.nowExp, 50);
    EXPECT_EQ(record.nextExp, 150);
    // A later gain of the current class starts from there, not from the stale copy.
    record.GetExp(10);
    EXPECT_EQ(record.ClassExp[0], 60);
}

TEST_F(Purse, ExperienceForAClassNumberOutOfRangeChangesNothing) {
    PlayerData& record = Record();
    record.GetExp(99, 500);
    record.GetExp(-1, 500);
    // Valid class numbers run from 0 to 7. An unchanged size shows that neither call added an
    // entry to the array.
    EXPECT_EQ(record.ClassExp.size(), 8u);
    EXPECT_TRUE(engine::Log::Contains("hero class 99 is out of range"));
    EXPECT_EQ(Sounds(8), 0);
}

struct LevelReportCase {
    const char* name;
    int cls;
    int from;  // the class goes from `from` to `from` + 1
    int maxLevelOfAll;
    // Compared in order, so the sequence in which the reports are sent matters as well.
    std::vector<int> reported;
    friend void PrintTo(const LevelReportCase& c, std::ostream* os) { *os << c.name; }
};

class LevelReports : public Purse, public ::testing::WithParamInterface<LevelReportCase> {};

TEST_P(LevelReports, LevelAchievements) {
    const LevelReportCase& c = GetParam();
    PlayerData& record = Record();
    record.ClassLevel[c.cls] = c.from;
    record.ClassExp[c.cls] = 0;
    record.MaxLevelOfAll = c.maxLevelOfAll;
    // Exactly the threshold of the starting level, so the class rises by one and keeps nothing:
    // from level 9 this is 500.
    record.GetExp(c.cls, c.from * 50 + 50);
    ASSERT_EQ(record.ClassLevel[c.cls], c.from + 1);

    std::vector<int> reported;
    for (const auto& r : services.gameServices().ProgressReports()) {
        // Reports carry only the platform's identifier, so each is matched against the known
        // achievements to get its number back.
        for (int a = 0; a < game::kAchievementCount; ++a) {
            if (r.achievementId == AchievementId(a)) reported.push_back(a);
        }
        EXPECT_EQ(r.percent, 100.0);
    }
    EXPECT_EQ(reported, c.reported);
    EXPECT_EQ(record.MaxLevelOfAll, std::max(c.maxLevelOfAll, c.from + 1));
}

// The level 10 and 50 reports need a new highest level over all classes: 20 to 21 with 60 already
// seen sends nothing. They are not tied to the crossing itself, since reaching 50 sends the one
// for 10 again. The veteran report belongs to class 0 from level 100 and ignores the highest
// level, so 120 to 121 sends it even with 150 seen.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelReports,
    ::testing::Values(
        LevelReportCase{"FirstTen", 1, 9, 9, {game::achievementFirstLevel10Destiny}},
        LevelReportCase{"BelowTen", 1, 5, 5, {}},
        LevelReportCase{"FiftyReportsBoth",
                        2,
                        49,
                        49,
                        {game::achievementFirstLevel50Destiny, game::achievementFirstLevel10Destiny}},
        LevelReportCase{"NotAboveTheHighestSeen", 1, 20, 60, {}},
        LevelReportCase{"GuildMasterClassAtHundred",
                        0,
                        99,
                        99,
                        {game::achievementVeteranAdventurer, game::achievementFirstLevel50Destiny,
                         game::achievementFirstLevel10Destiny}},
        LevelReportCase{"OtherClassAtHundredIsNoVeteran",
                        4,
                        99,
                        99,
                        {game::achievementFirstLevel50Destiny, game::achievementFirstLevel10Destiny}},
        LevelReportCase{
            "VeteranAgainAboveTheHighestSeen", 0, 120, 150, {game::achievementVeteranAdventurer}}),
    [](const ::testing::TestParamInfo<LevelReportCase>& info) { return std::string(info.param.name); });

TEST_F(Purse, ResetClassOpenClosesTheClassesFromFiveInTheRecordOnly) {
    PlayerData& record = Record();
    for (int c = 0; c < 8; ++c) {
        record.ClassOpen[c] = true;
        record.ClassLevel[c] = 30;
    }
    const std::string stored = LocalValue("nClassLv_6");
    // Classes 5 to 7 are closed and go back to level 1, while 0 to 4 keep both their opening and
    // level 30. Nothing is written to storage.
    record.ResetClassOpen();
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(record.ClassOpen[c], c < 5) << c;
        EXPECT_EQ(record.ClassLevel[c], c < 5 ? 30 : 1) << c;
    }
    EXPECT_EQ(LocalValue("nClassLv_6"), stored);
}

}  // namespace
