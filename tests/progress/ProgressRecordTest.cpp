#include <gtest/gtest.h>

#include <ostream>

#include <climits>
#include <map>
#include <string>

#include "battle/Character.h"
#include "engine/Log.h"
#include "flow/GameManager.h"
#include "guild/GuildMenu.h"
#include "progress/PlayerData.h"
#include "progress/ProgressTestRecord.h"
#include "progress/RecordCodes.h"

using game::PlayerData;
using progress_test::At;
using progress_test::CloudText;
using progress_test::LocalText;

namespace {

class ProgressRecord : public progress_test::ProgressTest {
protected:
    // Loads at once, so whatever the load should find has to be stored before this call.
    PlayerData& InitializedRecord() {
        PlayerData& record = NewRecord();
        record.Initialize();
        return record;
    }
    // Stores a value as an earlier save of this device would have.
    void Stored(const std::string& key, const std::string& value) {
        // LocalText adds the stamp and the form in which the device keeps a value; a bare string
        // would not be restored and the default would be used instead.
        services.saves().Save(key, LocalText(value, At(2026, 1, 4, 8)));
    }
    std::string K(const char* prefix, int i) { return prefix + std::to_string(i); }
};

// ---------------------------------------------------------------- defaults

TEST_F(ProgressRecord, InitializeOnAnEmptyStoreWritesEveryDefault) {
    // Holds the complete set of keys: the size comparison below also fails on an extra key, not
    // just on a missing one.
    std::map<std::string, std::string> expected;
    for (int a = 0; a < 4; ++a) {
        expected[K("nStage_", a)] = "0";
        expected[K("nNoticedArea_", a)] = a == 0 ? "True" : "False";
    }
    expected["nAreaOpen"] = "1";
    expected["nBestDungeon"] = "0";
    expected["nBestScore"] = "0";
    for (int e = 0; e < 3; ++e)
        expected[K("nTutorialOpen_", e)] = "False";
    expected["nParty_3_Open"] = "False";
    expected["nParty_4_Open"] = "False";
    expected["nAskedRate"] = "0";
    expected["nRecentArea"] = "0";
    for (const char* kill :
         {"nKilledGoblin", "nKilledOrc", "nKilledBeast", "nKilledSlime", "nKilledUndead", "nKilledDemon"})
        expected[kill] = "0";
    expected["nGold"] = "1000";
    expected["nCharacterToken"] = "0";
    expected["nmyName"] = "Guild Master";
    expected["nClass"] = "0";
    for (int k = 0; k < 5; ++k)  // 40 achievements: masks 0 to 4
        expected[K("nReward_", k)] = "0";
    for (int c = 0; c < 8; ++c)
        expected[K("nClassLv_", c)] = c < 5 ? "1" : "0";
    for (int i = 0; i < 3; ++i)
        expected[K("nPurchase_", i)] = "0";
    for (int s = 0; s < 5; ++s)
        expected[K("nGuildBox_", s)] = "-1";
    // 2000000 + affection * 2000 + level * 2 + join, from each member row's starting values.
    expected["nNPC_0"] = "2000003";
    // Member 1 has affection 10, level 3 and has not joined: 2000000 + 20000 + 6 + 0. Member 2 has
    // affection -20, level 5 and has joined: 2000000 - 40000 + 10 + 1.
    expected["nNPC_1"] = "2020006";
    expected["nNPC_2"] = "1960011";
    expected["nNPC_3"] = "2000002";
    expected["nNPC_4"] = "2000004";
    expected["nNPC_5"] = "2600021";
    for (int m = 0; m < 5; ++m)
        expected[K("nMob_", m)] = "0";
    expected["nLevel"] = "1";
    expected["nEngagedNPC"] = "-1";
    expected["Kicked"] = "0";
    // Smite level * 10000 + current count * 100 + maximum count: level 0 with 5 of 5 gives 505.
    expected["nSmite"] = "505";
    // The clocks start relative to the test time of 12:00: the guild update 15 minutes ahead, the
    // smite refill 5 minutes ahead.
    expected["ntimeUpdateGuild"] = "2026-01-05 12:15:00";
    expected["ntimeRefillSmite"] = "2026-01-05 12:05:00";
    for (int b = 0; b < 6; ++b)
        expected[K("nBuffTime_", b)] = "2026-01-05 12:00:00";

    PlayerData& record = NewRecord();
    SignIn(record);
    // Cloud saving is fully on here, so the empty queue and the missing batches below come from
    // the rule for defaults and not from a switched-off cloud.
    record.useCloudSave = 2;
    record.Initialize();

    EXPECT_EQ(services.saves().Values().size(), expected.size());
    for (const auto& [key, value] : expected) {
        const auto stored = Local(key);
        // Stops the test on a missing key, since the next line reads through the optional.
        ASSERT_TRUE(stored) << key;
        EXPECT_EQ(stored->value, value) << key;
        // The earliest possible stamp, so a default never looks newer than a value saved at a real
        // date.
        EXPECT_EQ(stored->stamp, engine::DateTime::MinValue()) << key;
    }
    // Defaults stay local, and a load before any fetch queues nothing.
    EXPECT_TRUE(record.dicData.empty());
    EXPECT_TRUE(services.backend().WrittenBatches().empty());
    EXPECT_EQ(services.saves().CommitCount(), 2);  // the defaults, then the load
}

// A fresh install reads many keys nobody has saved yet: that is told at info level, and a warning is
// kept for a saved value that is wrong.
TEST_F(ProgressRecord, UnsavedValuesAreInfoAndOnlyWrongOnesWarn) {
    auto count = [](engine::LogLevel level, const std::string& part) {
        int n = 0;
        for (const engine::LogLine& line : engine::Log::Recent())
            if (line.level == level && line.text.find(part) != std::string::npos) ++n;
        return n;
    };
    engine::Log::Clear();
    InitializedRecord();
    EXPECT_GT(count(engine::LogLevel::Info, "Progress: no saved value for "), 0);
    EXPECT_EQ(count(engine::LogLevel::Warning, "Progress: "), 0);

    engine::Log::Clear();
    Stored("nGold", "lots");
    InitializedRecord();
    EXPECT_EQ(count(engine::LogLevel::Warning, "Progress: the saved value for nGold is not a number"), 1);
}

TEST_F(ProgressRecord, NewInstallationLoadsTheStartingRecord) {
    PlayerData& record = InitializedRecord();
    EXPECT_TRUE(record.initialized);
    EXPECT_EQ(record.Gold, 1000);
    EXPECT_EQ(record.Level, 1);
    EXPECT_EQ(record.nowExp, 0);
    // The experience needed is level * 50 + 50, so 100 at level 1.
    EXPECT_EQ(record.nextExp, 100);
    EXPECT_EQ(record.SmiteDamage, 400);
    EXPECT_EQ(record.SumHero, 5);
    // Sums the open classes alone: five at level 1. The three closed ones also read level 1 but do
    // not count.
    EXPECT_EQ(record.SumLevel, 5);
    // Members 0, 2 and 5 have the join bit set in their default codes.
    EXPECT_EQ(record.SumGuild, 3);
    EXPECT_EQ(record.MaxLevelOfAll, 1);
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(record.ClassOpen[c], c < 5) << c;
        EXPECT_EQ(record.ClassLevel[c], 1) << c;
    }
    for (int s = 1; s < 5; ++s) {
        EXPECT_EQ(record.GuildBox[s], -1);
        EXPECT_EQ(record.GuildStamina[s], 0);
    }
    EXPECT_EQ(record.nowSmite, 5);
    EXPECT_EQ(record.maxSmite, 5);
    EXPECT_EQ(record.SmiteLevel, 0);
    EXPECT_TRUE(record.NoticeAreaOpen[0]);
    EXPECT_FALSE(record.NoticeAreaOpen[1]);
    EXPECT_EQ(record.AllGuildLevel[5], 10);
    EXPECT_EQ(record.AllGuildFaction[2], -20);
    EXPECT_EQ(record.EngagedNPC, -1);
    EXPECT_EQ(record.myName, "Guild Master");
    EXPECT_EQ(record.timeToUpdateGuild, At(2026, 1, 5, 12, 15));
    EXPECT_EQ(record.BuffTime[5], At(2026, 1, 5, 12));
    // Five masks of ten flags each, which is more than the 40 achievements need.
    EXPECT_EQ(record.Rewarded.size(), 50u);
}

TEST_F(ProgressRecord, InitializeNeverOverwritesAStoredKey) {
    Stored("nGold", "77");
    // The raw text includes the stamp, so comparing it also catches a rewrite of the same value
    // under a new stamp.
    const std::string before = *services.saves().Load("nGold");
    PlayerData& record = InitializedRecord();
    EXPECT_EQ(record.Gold, 77);
    EXPECT_EQ(*services.saves().Load("nGold"), before);
}

// ---------------------------------------------------------------- derived values at load

struct LevelCase {
    // Becomes the test's name suffix, so it may hold only letters, digits and underscores and must
    // be unique within the suite.
    const char* name;
    int storedLevel;
    int storedExp;
    // From here on, what the record should hold after the load has worked off the stored
    // experience.
    int level;
    int exp;
    int next;

    // GoogleTest finds this by argument-dependent lookup and prints the name; without it a failure
    // would show the struct as raw bytes.
    friend void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }
};

// Uses WithParamInterface because ProgressRecord already derives from Test; TestWithParam would
// bring in a second Test base.
class ClassLevelUps : public ProgressRecord, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ClassLevelUps, PendingLevelUpsResolveAtLoad) {
    const LevelCase& c = GetParam();
    Stored("nClass", "2");
    // A class code is experience * 1000 + level, so 260 experience at level 1 is stored as 260001.
    Stored("nClassLv_2", std::to_string(c.storedExp * 1000 + c.storedLevel));
    PlayerData& record = InitializedRecord();
    EXPECT_EQ(record.Class, 2);
    EXPECT_EQ(record.Level, c.level);
    EXPECT_EQ(record.nowExp, c.exp);
    EXPECT_EQ(record.nextExp, c.next);
    // The current class is held twice, in Level and nowExp and in its entry of the class lists;
    // both must show the result of the level-ups.
    EXPECT_EQ(record.ClassLevel[2], c.level);
    EXPECT_EQ(record.ClassExp[2], c.exp);
    // In the record only until the next save of the class.
    EXPECT_EQ(LocalValue("nClassLv_2"), std::to_string(c.storedExp * 1000 + c.storedLevel));
}

// From level 1 with 260, 100 is spent to reach level 2 and 150 to reach level 3, which leaves 10
// with 200 needed next. 249 is one short of the 250 that level 4 asks for. At level 200 both
// totals cover the 10050 needed, yet the level stays at 200, and the experience and the amount
// needed both read 10100.
INSTANTIATE_TEST_SUITE_P(Cases, ClassLevelUps,
                         ::testing::Values(LevelCase{"Level1With260", 1, 260, 3, 10, 200},
                                           LevelCase{"NoLevelUp", 4, 249, 4, 249, 250},
                                           LevelCase{"AtCapLow", 200, 10050, 200, 10100, 10100},
                                           LevelCase{"AtCapHigh", 200, 20149, 200, 10100, 10100},
                                           LevelCase{"LevelZeroReadsAsOne", 0, 50, 1, 50, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressRecord, MemberLevelIsCappedAndAffectionFloored) {
    // The code is 2200501: level 250 is cut to 200 at load, while affection 100 and the join bit
    // pass unchanged.
    Stored("nNPC_1", std::to_string(2000000 + 100 * 2000 + 250 * 2 + 1));
    // The code is 400008. The offset of 2000000 keeps codes with negative affection positive:
    // 400008 / 2000 is 200, less 1000 gives -800, which the load raises to -500; the remainder 8
    // is level 4, not joined.
    Stored("nNPC_2", std::to_string(2000000 - 800 * 2000 + 4 * 2 + 0));
    PlayerData& record = InitializedRecord();
    EXPECT_EQ(record.AllGuildLevel[1], 200);
    EXPECT_EQ(record.AllGuildFaction[1], 100);
    EXPECT_EQ(record.AllGuildJoin[1], 1);
    EXPECT_EQ(record.AllGuildFaction[2], -500);
    EXPECT_EQ(record.AllGuildLevel[2], 4);
}

TEST_F(ProgressRecord, PackedCodesReadIntoTheirFields) {
    // Stage limit * 100 + recent stage: 1203 is limit 12 and stage 3.
    Stored("nStage_1", "1203");
    // Stamina * 100 + member row: 8005 is stamina 80 and row 5.
    Stored("nGuildBox_2", "8005");
    // Level 2, 3 left, maximum 4. The load raises the maximum to 5, so the field differs from the
    // stored digits.
    Stored("nSmite", "20304");
    // Mask k covers achievements k * 10 to k * 10 + 9. In mask 1 the value 5 sets bits 0 and 2, so
    // achievements 10 and 12 are rewarded.
    Stored("nReward_1", "5");
    Stored("nEngagedNPC", "4");
    Stored("nRecentArea", "3");
    PlayerData& record = InitializedRecord();
    EXPECT_EQ(record.StageLimit[1], 12);
    EXPECT_EQ(record.RecentStage[1], 3);
    EXPECT_EQ(record.GuildBox[2], 5);
    EXPECT_EQ(record.GuildStamina[2], 80);
    EXPECT_EQ(record.SmiteLevel, 2);
    EXPECT_EQ(record.nowSmite, 3);
    EXPECT_EQ(record.maxSmite, 5);
    // 400 plus 20 for each smite level, so 440 at level 2.
    EXPECT_EQ(record.SmiteDamage, 440);
    for (int b = 0; b < 10; ++b)
        EXPECT_EQ(record.Rewarded[10 + b], b == 0 || b == 2) << b;
    EXPECT_EQ(record.EngagedNPC, 4);
    EXPECT_EQ(record.RecentArea, 3);
}

// A value that does not decode falls back to its key's default, with a log line.
struct BadValueCase {
    const char* name;
    const char* key;
    const char* stored;
    // A plain function pointer, so the lambdas given for it cannot capture; each checks only the
    // fields that its key feeds.
    void (*holdsDefault)(const PlayerData&);

    friend void PrintTo(const BadValueCase& c, std::ostream* os) { *os << c.name; }
};

class BadValues : public ProgressRecord, public ::testing::WithParamInterface<BadValueCase> {};

TEST_P(BadValues, FallBackToTheDefaultWithALogLine) {
    const BadValueCase& c = GetParam();
    Stored(c.key, c.stored);
    PlayerData& record = InitializedRecord();
    // The log must name the key, so that a bad value can be traced to its place in the store.
    EXPECT_TRUE(engine::Log::Contains(c.key)) << "no log line names " << c.key;
    c.holdsDefault(record);
}

// Shared by three cases: text that is no number, a number beyond the range of int, and an empty
// string.
void GoldDefault(const PlayerData& r) {
    EXPECT_EQ(r.Gold, 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadValues,
    ::testing::Values(
        BadValueCase{"NotANumber", "nGold", "lots", GoldDefault},
        BadValueCase{"Overflow", "nGold", "99999999999", GoldDefault},
        BadValueCase{"Empty", "nGold", "", GoldDefault},
        BadValueCase{"ClassOutsideTable", "nClass", "8", [](const PlayerData& r) { EXPECT_EQ(r.Class, 0); }},
        BadValueCase{"NotAFlag", "nParty_3_Open", "Maybe",
                     [](const PlayerData& r) { EXPECT_FALSE(r.Party_3_Open); }},
        BadValueCase{"NotADateTime", "ntimeRefillSmite", "soon",
                     [](const PlayerData& r) { EXPECT_EQ(r.timeToRefillSmite, At(2026, 1, 5, 12, 5)); }},
        BadValueCase{"SlotMemberOutsideTable", "nGuildBox_1", "9007",
                     [](const PlayerData& r) {
                         // 9007 unpacks to stamina 90 and row 7, but the member table ends at row
                         // 5. The whole code is dropped, so the stamina falls back to 0 along with
                         // the row.
                         EXPECT_EQ(r.GuildBox[1], -1);
                         EXPECT_EQ(r.GuildStamina[1], 0);
                     }},
        BadValueCase{"SlotBadNegative", "nGuildBox_1", "-205",
                     [](const PlayerData& r) {
                         // Of the negative codes only -1 has a meaning, an empty slot; -205 must
                         // not be split into stamina and row.
                         EXPECT_EQ(r.GuildBox[1], -1);
                         EXPECT_EQ(r.GuildStamina[1], 0);
                     }},
        BadValueCase{"SpouseOutsideTable", "nEngagedNPC", "6",
                     [](const PlayerData& r) { EXPECT_EQ(r.EngagedNPC, -1); }},
        BadValueCase{"SpouseNegative", "nEngagedNPC", "-4",
                     [](const PlayerData& r) { EXPECT_EQ(r.EngagedNPC, -1); }},
        BadValueCase{"AreaOutsideTable", "nRecentArea", "4",
                     [](const PlayerData& r) { EXPECT_EQ(r.RecentArea, 0); }},
        BadValueCase{"NegativeMemberCode", "nNPC_5", "-2000003",
                     [](const PlayerData& r) {
                         // The default of this member is 2600021: affection 300, level 10, joined.
                         EXPECT_EQ(r.AllGuildLevel[5], 10);
                         EXPECT_EQ(r.AllGuildFaction[5], 300);
                         EXPECT_EQ(r.AllGuildJoin[5], 1);
                     }},
        BadValueCase{"NegativeSmiteCode", "nSmite", "-1",
                     [](const PlayerData& r) {
                         // The default is 505, so both counts read 5.
                         EXPECT_EQ(r.maxSmite, 5);
                         EXPECT_EQ(r.nowSmite, 5);
                     }},
        BadValueCase{"NegativeClassCode", "nClassLv_6", "-7001",
                     [](const PlayerData& r) {
                         // The default code 0 means a closed class; its level still reads 1, never
                         // 0.
                         EXPECT_FALSE(r.ClassOpen[6]);
                         EXPECT_EQ(r.ClassLevel[6], 1);
                     }},
        BadValueCase{"NegativeStageCode", "nStage_2", "-1203",
                     [](const PlayerData& r) {
                         // Without the sign check, -1203 would split into a negative limit and a
                         // negative stage.
                         EXPECT_EQ(r.StageLimit[2], 0);
                         EXPECT_EQ(r.RecentStage[2], 0);
                     }},
        BadValueCase{"NegativeRewardMask", "nReward_2", "-1",
                     [](const PlayerData& r) { EXPECT_FALSE(r.Rewarded[20]); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressRecord, UnrestorableLocalCopyFallsBackToTheDefault) {
    services.saves().Save("nGold", "!2026-01-04 08:00:00[/]tampered");
    // Any restored text would do as a name, so getting the default here shows that the copy itself
    // was refused for lack of a stamp.
    services.saves().Save("nmyName", "plain name without a stamp");
    PlayerData& record = InitializedRecord();
    EXPECT_EQ(record.Gold, 1000);
    EXPECT_EQ(record.myName, "Guild Master");
}

// ---------------------------------------------------------------- saves

TEST_F(ProgressRecord, SaveWithoutFlagsWritesGoldClocksAndBuffsAndSends) {
    PlayerData& record = InitializedRecord();
    // Signing in after the load means that the batch checked below holds this save and nothing
    // else.
    SignIn(record);
    record.useCloudSave = 2;
    record.Gold = 4200;
    record.timeToRefillSmite = At(2026, 1, 5, 13, 30);
    record.BuffTime[3] = At(2026, 1, 6, 0, 0);
    // Changed in memory on purpose: without the flag for the player's own part, the store has to
    // keep the old class.
    record.Class = 3;
    record.Save(false, false, false, false);
    EXPECT_EQ(LocalValue("nGold"), "4200");
    EXPECT_EQ(LocalValue("ntimeRefillSmite"), "2026-01-05 13:30:00");
    EXPECT_EQ(LocalValue("nBuffTime_3"), "2026-01-06 00:00:00");
    EXPECT_EQ(LocalValue("nClass"), "0");  // not part of this pass
    ASSERT_EQ(services.backend().WrittenBatches().size(), 1u);
    const auto& batch = services.backend().WrittenBatches()[0];
    EXPECT_EQ(batch.size(), 9u);  // gold, two clocks, six buffs: the ninth key sends
    // The cloud form is an exclamation mark, the save time, a separator and the plain value.
    EXPECT_EQ(batch.at("nGold"), "!2026-01-05 12:00:00[/]4200");
}

TEST_F(ProgressRecord, SaveOwnPartSkipsClosedClassesAndRaisesOpenLevelZero) {
    PlayerData& record = InitializedRecord();
    SignIn(record);
    record.useCloudSave = 2;
    record.ClassOpen[1] = true;
    // An open class must not be stored at level 0. The save raises it to 1 in the record as well,
    // and the code becomes 30 * 1000 + 1.
    record.ClassLevel[1] = 0;
    record.ClassExp[1] = 30;
    record.ClassOpen[6] = false;
    record.ClassLevel[6] = 9;
    // Removes the default that Initialize wrote; otherwise the key would exist whether or not the
    // save skipped the closed class.
    services.saves().Delete("nClassLv_6");
    record.Save(true, false, false, false);
    EXPECT_EQ(record.ClassLevel[1], 1);
    EXPECT_EQ(LocalValue("nClassLv_1"), "30001");
    EXPECT_FALSE(services.saves().Exists("nClassLv_6"));
    // Class records of the full pass stay local; the rest of it goes to the cloud.
    std::map<std::string, std::string> sent;
    // A long pass goes out in several batches. They are merged to ask whether a key was sent at
    // all; insert keeps the first value of a repeated key.
    for (const auto& batch : services.backend().WrittenBatches())
        sent.insert(batch.begin(), batch.end());
    EXPECT_EQ(sent.count("nClassLv_1"), 0u);
    EXPECT_EQ(sent.count("nClass"), 1u);
    EXPECT_EQ(sent.count("nSmite"), 1u);
    EXPECT_EQ(sent.count("nBuffTime_5"), 1u);
    // The queue must be empty at the end, or the last keys of a pass would wait for some later
    // save.
    EXPECT_TRUE(record.dicData.empty());
}

TEST_F(ProgressRecord, FullPassLandsInOneBatch) {
    PlayerData& record = InitializedRecord();
    // Taken after Initialize, which makes commits of its own; the checks below count from here.
    const int commits = services.saves().CommitCount();
    record.Gold = 1;
    record.AllMobKilled[4] = 33;
    // Makes the commit of the coming save fail, to show that its writes are kept together and
    // dropped together.
    services.saves().FailNextCommit();
    engine::Log::Clear();
    record.Save(true, true, true, false);
    EXPECT_TRUE(engine::Log::Contains("Progress: the saved values were not stored in the save file"));
    EXPECT_EQ(services.saves().CommitCount(), commits);
    EXPECT_EQ(LocalValue("nGold"), "1000");  // the failed batch left nothing behind
    EXPECT_EQ(LocalValue("nMob_4"), "0");
    engine::Log::Clear();
    // The fields still hold the new values after the failure, so repeating the call is enough to
    // store them.
    record.Save(true, true, true, false);
    EXPECT_EQ(services.saves().CommitCount(), commits + 1);
    // Each batch opened must also be closed, even when its commit fails; a leftover level would
    // hold back later writes.
    EXPECT_EQ(services.saves().BatchDepth(), 0);
    EXPECT_EQ(LocalValue("nGold"), "1");
    EXPECT_EQ(LocalValue("nMob_4"), "33");
    EXPECT_FALSE(engine::Log::Contains("Progress: the saved values were not stored in the save file"));
}

TEST_F(ProgressRecord, GuardedSavesWriteNothingBeforeInitialize) {
    // Not initialized on purpose. Without the guard, fields that were never loaded would overwrite
    // the stored progress.
    PlayerData& record = NewRecord();
    record.Gold = 5;
    // SaveNPC reads its row from this list, so the list needs an entry for row 3 before the call
    // below.
    record.AllGuildLevel.assign(6, 7);
    record.SavePlayer();
    record.Save(true, true, true, true);
    record.SaveSmite();
    record.SaveStage();
    record.SaveAreaOpen();
    EXPECT_TRUE(services.saves().Values().empty());
    // SaveNPC has no guard.
    record.SaveNPC(3);
    // Level 7, not joined, affection 0: 2000014.
    EXPECT_EQ(LocalValue("nNPC_3"), std::to_string(2000000 + 7 * 2));
}

TEST_F(ProgressRecord, SaveSmiteSendsFewerThanNineKeys) {
    PlayerData& record = InitializedRecord();
    SignIn(record);
    record.useCloudSave = 2;
    record.nowSmite = 4;
    record.maxSmite = 12;
    record.SmiteLevel = 3;
    record.SaveSmite();
    // Level 3, 4 left, maximum 12: 3 * 10000 + 4 * 100 + 12.
    EXPECT_EQ(LocalValue("nSmite"), "30412");
    ASSERT_EQ(services.backend().WrittenBatches().size(), 1u);
    // The queue sends by itself at nine keys; a shorter save has to send its rest at the end.
    EXPECT_EQ(services.backend().WrittenBatches()[0].size(), 3u);
}

TEST_F(ProgressRecord, SingleSaveOperations) {
    PlayerData& record = InitializedRecord();
    SignIn(record);
    record.useCloudSave = 2;

    record.SaveAreaNoticed(2);
    EXPECT_TRUE(record.NoticeAreaOpen[2]);
    EXPECT_EQ(LocalValue("nNoticedArea_2"), "True");
    record.SaveEventOpen(1);
    EXPECT_TRUE(record.EventOpen[1]);
    EXPECT_EQ(LocalValue("nTutorialOpen_1"), "True");
    // Index 0 marks the party of three as noticed, and the call with 5 marks the party of four.
    record.SavePartyMaxNoticed(0);
    record.SavePartyMaxNoticed(5);
    EXPECT_TRUE(record.Party_3_Open && record.Party_4_Open);
    EXPECT_EQ(LocalValue("nParty_4_Open"), "True");
    record.SaveAskedRate(1);
    EXPECT_EQ(LocalValue("nAskedRate"), "1");
    // AreaOpen and several fields below are set by the caller first and then saved, while the
    // calls above take the value or index and update the record themselves.
    record.AreaOpen = 3;
    record.SaveAreaOpen();
    EXPECT_EQ(LocalValue("nAreaOpen"), "3");
    record.AllMobKilled[2] = 44;
    record.SaveMobKilled(2);
    EXPECT_EQ(LocalValue("nMob_2"), "44");
    record.BuffTime[4] = At(2026, 2, 1, 9, 30);
    record.SaveBuff(4);
    EXPECT_EQ(LocalValue("nBuffTime_4"), "2026-02-01 09:30:00");
    record.GuildBox[3] = 2;
    record.GuildStamina[3] = 55;
    record.SaveGuildBoxOne(3);
    // Stamina 55 and member row 2: 55 * 100 + 2.
    EXPECT_EQ(LocalValue("nGuildBox_3"), "5502");
    record.RecentStage[1] = 4;
    record.StageLimit[1] = 9;
    record.RecentArea = 1;
    record.CharacterToken = 2;
    // Writes the stage code, the recent area and the character tokens in one call; limit 9 and
    // stage 4 pack to 904.
    record.SaveStage();
    EXPECT_EQ(LocalValue("nStage_1"), "904");
    EXPECT_EQ(LocalValue("nRecentArea"), "1");
    EXPECT_EQ(LocalValue("nCharacterToken"), "2");

    // Everything but the local-only keys went to the cloud.
    std::map<std::string, std::string> sent;
    for (const auto& batch : services.backend().WrittenBatches())
        sent.insert(batch.begin(), batch.end());
    for (const char* key : {"nNoticedArea_2", "nParty_3_Open", "nParty_4_Open", "nAskedRate", "nMob_2",
                            "nBuffTime_4", "nGuildBox_3", "nStage_1", "nRecentArea", "nCharacterToken"})
        EXPECT_EQ(sent.count(key), 1u) << key;
    EXPECT_EQ(sent.count("nTutorialOpen_1"), 0u);
    EXPECT_EQ(sent.count("nAreaOpen"), 0u);
    EXPECT_TRUE(record.dicData.empty());
}

TEST_F(ProgressRecord, OutOfRangeIndicesAreLoggedAndIgnored) {
    PlayerData& record = InitializedRecord();
    const std::size_t keys = services.saves().Values().size();
    // Each index lies outside its list: one past the end for areas, buffs, slots and members,
    // further out for monsters, and negative for events.
    record.SaveAreaNoticed(4);
    record.SaveEventOpen(-1);
    record.SaveMobKilled(99);
    record.SaveBuff(6);
    record.SaveGuildBoxOne(5);
    record.SaveNPC(6);
    // For this call -1 is a valid argument that means all slots, so a large index is used instead.
    record.SaveGuildBox(17);
    EXPECT_EQ(services.saves().Values().size(), keys);
    // Seven calls, so at least seven lines: none may be ignored silently.
    EXPECT_GE(engine::Log::Count("out of range"), 7u);
}

TEST_F(ProgressRecord, RosterAndPartySavesFollowTheGuildHallAndTheFighters) {
    engine::Object& managerObject = driver.runtime().CreateObject("GameManager");
    game::GameManager& manager = managerObject.AddComponent<game::GameManager>();
    // The record finds the guild hall and the fighters through this static pointer, so it must be
    // set before the roster and party saves.
    game::GameManager::one = &manager;
    game::GuildMenu& hall = managerObject.AddComponent<game::GuildMenu>();
    hall.SetEnabled(false);  // only its slots are read here; its own roster set-up stays out
    manager.myGuildMenu = &hall;
    hall.GuildCharacters.resize(5);
    for (int s = 0; s < 5; ++s)
        hall.GuildCharacters[s].setIndex = s;  // slot s shows member row s (slot 0 the hero)
    for (int p = 0; p < 4; ++p) {
        game::Character& fighter = driver.runtime().CreateObject("Fighter").AddComponent<game::Character>();
        fighter.setIndex = 5 - p;
        // Place 2 holds a fighter that is not set up yet; the party save has to pass over it.
        fighter.initialized = p != 2;
        manager.Party[p] = &fighter;
    }
    PlayerData& record = InitializedRecord();
    // Levels that differ by row, so a code stored under the wrong key would be noticed.
    for (int row = 0; row < 6; ++row)
        record.AllGuildLevel[row] = 40 + row;
    for (int s = 1; s < 5; ++s)
        record.GuildBox[s] = s;

    // Saves slots 1 to 4 and, for each, the record of the member shown there. Stamina is 0, so a
    // slot's code is just its row number.
    record.SaveGuildBox(-1);
    for (int s = 1; s < 5; ++s) {
        EXPECT_EQ(LocalValue(K("nGuildBox_", s)), std::to_string(s)) << s;
        const int code =
            game::RecordCodes::NpcRecordCode(record.AllGuildJoin[s], 40 + s, record.AllGuildFaction[s]);
        EXPECT_EQ(LocalValue(K("nNPC_", s)), std::to_string(code)) << s;
    }
    // Row 0 has level 40 in memory by now; the unchanged default shows that it was not written.
    EXPECT_EQ(LocalValue("nNPC_0"), "2000003");  // slot 0 is the hero, not a member

    // Changed after the roster save, so each key tells whether the party save wrote it: for row 5
    // a write would give 2600181.
    record.AllGuildLevel[5] = 90;
    record.AllGuildLevel[4] = 91;
    record.AllGuildLevel[3] = 92;
    record.SaveParty();  // places 1 (row 4) and 3 (row 2) are set up; place 2 (row 3) is not
    EXPECT_EQ(LocalValue("nNPC_4"), std::to_string(2000000 + 91 * 2));
    // Still the level 43 stored by the roster save, not the 92 now in memory.
    EXPECT_EQ(LocalValue("nNPC_3"), std::to_string(2000000 + 43 * 2));
    EXPECT_EQ(LocalValue("nNPC_5"), "2600021");  // place 0, the guild master, is not a member
}

TEST_F(ProgressRecord, PackedWritesClampInsteadOfOverflowing) {
    PlayerData& record = InitializedRecord();
    record.ClassLevel[0] = 5000;
    record.ClassExp[0] = INT_MAX;
    record.AllGuildFaction[1] = INT_MAX;
    record.AllGuildLevel[1] = 1000;
    record.SmiteLevel = INT_MAX;
    record.nowSmite = 120;
    record.maxSmite = 300;
    record.StageLimit[0] = 500;
    record.GuildBox[1] = 3;
    record.GuildStamina[1] = INT_MAX;
    record.Save(true, true, true, false);
    // The level is cut to 999 and the experience to 2147482, the largest value for which
    // experience * 1000 + 999 still fits an int.
    EXPECT_EQ(LocalValue("nClassLv_0"), "2147482999");
    // Level 999 fills the low part with 1998, and the affection is cut to 1072740, the last step
    // of 2000 that fits with the offset of 2000000 included.
    EXPECT_EQ(LocalValue("nNPC_1"), "2147481998");
    // Both counts are cut to 99 and the level to 214747; one level more would pass the limit of
    // int.
    EXPECT_EQ(LocalValue("nSmite"), "2147479999");
    // Two digits are kept for the limit, so 500 becomes 99, followed by stage 00.
    EXPECT_EQ(LocalValue("nStage_0"), "9900");
    // Stamina is cut to 21474835 although one more would fit with row 3: the bound leaves room for
    // the largest two-digit row.
    EXPECT_EQ(LocalValue("nGuildBox_1"), "2147483503");
}

// ---------------------------------------------------------------- round trip

TEST_F(ProgressRecord, SavedRecordLoadsBackTheSameInAFreshRecord) {
    PlayerData& first = InitializedRecord();
    first.Class = 6;
    first.ClassOpen[6] = true;
    first.ClassLevel[6] = 42;
    // Below the 2150 that level 42 needs, so the load makes no level-up and the value can return
    // unchanged.
    first.ClassExp[6] = 1234;
    first.ClassOpen[7] = true;
    first.ClassLevel[7] = 3;
    first.ClassExp[7] = 5;
    first.ShopPurchase = {4, 5, 6};
    first.EngagedNPC = 5;
    first.Kicked = 2;
    first.SmiteLevel = 7;
    first.nowSmite = 2;
    first.maxSmite = 9;
    first.CharacterToken = 3;
    // Slots 1 and 4 stay distinct from empty ones: row 0 with stamina 100 packs to 10000, while an
    // empty slot is -1 and comes back with stamina 0.
    first.GuildBox = {-1, 2, 5, -1, 0};
    first.GuildStamina = {0, 30, 95, 0, 100};
    first.AllGuildJoin = {1, 1, 0, 1, 0, 1};
    // Levels stay under the cap of 200 and affection at or above the floor of -500, since the load
    // would change values outside them; 1500 shows that affection has no such limit above at 1000.
    first.AllGuildLevel = {12, 33, 4, 150, 1, 77};
    first.AllGuildFaction = {-500, 1500, 0, 999, -20, 40};
    first.RecentStage = {3, 0, 7, 0};
    first.StageLimit = {12, 2, 7, 0};
    first.RecentArea = 2;
    first.AllMobKilled = {0, 5, 12, 0, 99};
    first.Gold = 98765;
    first.timeToUpdateGuild = At(2026, 1, 5, 12, 7, 30);
    first.timeToRefillSmite = At(2026, 1, 5, 12, 1, 15);
    for (int b = 0; b < 6; ++b)
        first.BuffTime[b] = At(2026, 1, 6 + b, 8);
    first.Save(true, true, true, false);
    // The full pass does not write the notices, events, party flags, rating answer and open area,
    // so each needs its own call.
    first.SaveAreaNoticed(3);
    first.SaveEventOpen(2);
    first.SavePartyMaxNoticed(0);
    first.SaveAskedRate(1);
    first.AreaOpen = 4;
    first.SaveAreaOpen();

    // A new record shares nothing with the first but the store, so what it holds must have been
    // written there.
    PlayerData& second = NewRecord();
    second.Initialize();
    EXPECT_EQ(second.Class, 6);
    // Never set on the first record: it is derived at load from the entry of class 6.
    EXPECT_EQ(second.Level, 42);
    EXPECT_EQ(second.nowExp, 1234);
    EXPECT_EQ(second.nextExp, 42 * 50 + 50);
    EXPECT_EQ(second.ClassOpen, first.ClassOpen);
    EXPECT_EQ(second.ClassLevel, first.ClassLevel);
    EXPECT_EQ(second.ClassExp, first.ClassExp);
    EXPECT_EQ(second.MaxLevelOfAll, 42);
    EXPECT_EQ(second.ShopPurchase, first.ShopPurchase);
    EXPECT_EQ(second.EngagedNPC, 5);
    EXPECT_EQ(second.Kicked, 2);
    EXPECT_EQ(second.SmiteLevel, 7);
    EXPECT_EQ(second.nowSmite, 2);
    EXPECT_EQ(second.maxSmite, 9);
    // 400 + 7 * 20.
    EXPECT_EQ(second.SmiteDamage, 540);
    EXPECT_EQ(second.CharacterToken, 3);
    // Slot 0 belongs to the hero and is left out of the comparison.
    EXPECT_EQ(std::vector<int>(second.GuildBox.begin() + 1, second.GuildBox.end()),
              std::vector<int>(first.GuildBox.begin() + 1, first.GuildBox.end()));
    EXPECT_EQ(std::vector<int>(second.GuildStamina.begin() + 1, second.GuildStamina.end()),
              std::vector<int>(first.GuildStamina.begin() + 1, first.GuildStamina.end()));
    EXPECT_EQ(second.AllGuildJoin, first.AllGuildJoin);
    EXPECT_EQ(second.AllGuildLevel, first.AllGuildLevel);
    EXPECT_EQ(second.AllGuildFaction, first.AllGuildFaction);
    // Counted from the join flags, of which four are set.
    EXPECT_EQ(second.SumGuild, 4);
    EXPECT_EQ(second.RecentStage, first.RecentStage);
    EXPECT_EQ(second.StageLimit, first.StageLimit);
    EXPECT_EQ(second.RecentArea, 2);
    EXPECT_EQ(second.AllMobKilled, first.AllMobKilled);
    EXPECT_EQ(second.Gold, 98765);
    EXPECT_EQ(second.timeToUpdateGuild, first.timeToUpdateGuild);
    EXPECT_EQ(second.timeToRefillSmite, first.timeToRefillSmite);
    EXPECT_EQ(second.BuffTime, first.BuffTime);
    EXPECT_EQ(second.NoticeAreaOpen, first.NoticeAreaOpen);
    EXPECT_EQ(second.EventOpen, first.EventOpen);
    EXPECT_TRUE(second.Party_3_Open);
    // Index 0 was the only one saved, so the second party flag keeps its default.
    EXPECT_FALSE(second.Party_4_Open);
    EXPECT_EQ(second.AskedRate, 1);
    EXPECT_EQ(second.AreaOpen, 4);
    EXPECT_EQ(second.SumHero, 7);
    // Five classes at level 1, plus class 6 at 42 and class 7 at 3.
    EXPECT_EQ(second.SumLevel, 5 + 42 + 3);
}

TEST_F(ProgressRecord, SaveLanguageWritesThePreferenceOnly) {
    // Not initialized: the language can be saved before any progress is loaded.
    PlayerData& record = NewRecord();
    const std::size_t keys = services.saves().Values().size();
    record.Language = 2;
    record.SaveLanguage();
    // The fallback of -1 tells a missing preference from a stored language 0.
    EXPECT_EQ(services.preferences().GetInt("Language", -1), 2);
    EXPECT_EQ(services.saves().Values().size(), keys);
}

}  // namespace
