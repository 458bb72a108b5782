/*
 * Checks how PlayerData::ResetSave turns played progress back into a new game. The call itself
 * rewrites the stored keys; the frames after it wait for the achievement answer and for the cloud
 * queue, and then load the main scene. The tests therefore either inspect the stores right after
 * the call or step the driver and count scene loads. Several then call Initialize to see what a
 * fresh load makes of the rewritten keys. Fake services supply the delays, refusals and lost
 * connection that steer the wait.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/Log.h"
#include "progress/MainSceneRecord.h"
#include "progress/PlayerData.h"

using game::PlayerData;

namespace {

class ProgressReset : public progress_test::MainSceneRecord {
protected:
    ProgressReset() {
        // The reset is seen to finish through this callback: scene 1 is the one it loads, and the
        // counter records how often.
        driver.runtime().RegisterScene(1, "MainScene", [this](engine::Runtime& rt) {
            ++mainSceneLoads;
            rt.CreateObject("MainSceneMarker");
        });
    }

    // A record with progress of its own, stored and signed in to the cloud copy.
    PlayerData& PlayedRecord() {
        PlayerData& record = Record();
        SignIn(record);
        record.useCloudSave = 2;
        // These values differ from the new-game ones, so a field or key the reset skips shows up
        // in a later check; Gold, for instance, has to go from 54321 to 1000.
        record.Gold = 54321;
        record.myName = "Aria";
        record.Class = 6;
        record.ClassOpen[6] = true;
        record.ClassLevel[6] = 40;
        record.ClassLevel[0] = 77;
        record.KilledOrc = 500;
        record.MaxScore = 900;
        record.MaxDungeonLevel = 12;
        record.EngagedNPC = 2;
        record.nowSmite = 2;
        record.maxSmite = 9;
        record.SmiteLevel = 4;
        record.StageLimit[2] = 7;
        record.EventOpen[0] = true;
        record.Rewarded[5] = true;
        record.Save(true, true, true, false);
        record.SaveOption();
        record.SaveKill(2);
        record.SaveDungeonScore();
        record.SaveEventOpen(0);
        record.SaveAchievementReward();
        // Uploading before the test begins keeps these writes apart from the batches that the
        // reset sends.
        record.UploadData();
        Answer();
        return record;
    }

    // Steps until the main scene was loaded; false when it was not within `seconds`.
    bool MainSceneWithin(double seconds) {
        // Seconds become whole frames, rounded down. The counter is never set back, so consecutive
        // calls share one timeline: a wait of 1.5 that fails and then one of 1.0 that succeeds
        // place the load between 1.5 and 2.5 seconds after the reset.
        return driver.StepUntil([this] { return mainSceneLoads > 0; },
                                static_cast<int>(seconds / driver.frameSeconds()));
    }

    int mainSceneLoads = 0;
};

TEST_F(ProgressReset, EveryExistingKeyTakesItsNewGameValue) {
    PlayerData& record = PlayedRecord();
    // The expected times are compared as exact strings, so no frame may be stepped between this
    // reading and the checks.
    const engine::DateTime now = driver.clock().Now();
    services.preferences().SetInt("OpeningScene", 1);
    services.preferences().SetInt("ProposeCount", 3);
    services.preferences().SetInt("MusicVolume", 1);
    const std::size_t batchesBefore = services.backend().WrittenBatches().size();

    record.ResetSave();

    std::map<std::string, std::string> expected;
    // Keys listed here are expected in the local store but must be absent from the batches sent by
    // the reset.
    std::set<std::string> deviceOnly;
    for (int a = 0; a < 4; ++a) {
        expected["nStage_" + std::to_string(a)] = "0";
        // Area 0 alone starts out noticed.
        expected["nNoticedArea_" + std::to_string(a)] = a == 0 ? "True" : "False";
    }
    expected["nAreaOpen"] = "1";
    expected["nBestDungeon"] = "0";
    expected["nBestScore"] = "0";
    for (int e = 0; e < 3; ++e)
        expected["nTutorialOpen_" + std::to_string(e)] = "False";
    for (const char* key : {"nParty_3_Open", "nParty_4_Open"}) {
        expected[key] = "False";
        deviceOnly.insert(key);
    }
    for (const char* key : {"nAskedRate", "nRecentArea", "nKilledGoblin", "nKilledOrc", "nKilledBeast",
                            "nKilledSlime", "nKilledUndead", "nKilledDemon", "nClass"}) {
        expected[key] = "0";
        deviceOnly.insert(key);
    }
    expected["nGold"] = "1000";
    expected["nCharacterToken"] = "0";
    expected["nmyName"] = "???";
    // Classes 0 to 4 start at level 1, while 5 to 7 store 0, which a later load reads as not open.
    for (int c = 0; c < 8; ++c)
        expected["nClassLv_" + std::to_string(c)] = c < 5 ? "1" : "0";
    for (int i = 0; i < 3; ++i)
        expected["nPurchase_" + std::to_string(i)] = "0";
    for (int s = 0; s < 5; ++s) {
        expected["nGuildBox_" + std::to_string(s)] = "-1";
        deviceOnly.insert("nGuildBox_" + std::to_string(s));
    }
    // The member rows' own starting values.
    const char* members[] = {"2000003", "2020006", "1960011", "2000002", "2000004", "2600021"};
    for (int m = 0; m < 6; ++m)
        expected["nNPC_" + std::to_string(m)] = members[m];
    for (int b = 0; b < 5; ++b) {
        expected["nMob_" + std::to_string(b)] = "0";
        deviceOnly.insert("nMob_" + std::to_string(b));
    }
    expected["nLevel"] = "1";
    expected["nEngagedNPC"] = "-1";
    expected["Kicked"] = "0";
    // One value holds both smite counts: 505 loads as nowSmite 5 and maxSmite 5.
    expected["nSmite"] = "505";
    expected["ntimeUpdateGuild"] = now.AddMinutes(15).ToString();
    expected["ntimeRefillSmite"] = now.AddMinutes(5).ToString();
    for (int b = 0; b < 6; ++b)
        expected["nBuffTime_" + std::to_string(b)] = now.ToString();

    // Every ninth new key sends a batch, the reset's end the rest.
    const auto& batches = services.backend().WrittenBatches();
    // No frame has run since the reset, so these batches were written within the ResetSave call.
    ASSERT_GT(batches.size(), batchesBefore);
    std::map<std::string, std::string> sent;
    // Inserting into a map keeps the first entry, so a key sent twice is judged by the earlier
    // value.
    for (std::size_t b = batchesBefore; b < batches.size(); ++b)
        sent.insert(batches[b].begin(), batches[b].end());
    for (const auto& [key, value] : expected) {
        const auto stored = Local(key);
        // Stops the test at a missing key, because the lines below read through the result.
        ASSERT_TRUE(stored) << key;
        EXPECT_EQ(stored->value, value) << key;
        EXPECT_GT(stored->stamp, engine::DateTime::MinValue()) << key;
        // "Both" keys go up at once; device-only keys wait for the next load's merge.
        EXPECT_EQ(sent.count(key), deviceOnly.count(key) ? 0u : 1u) << key;
        if (sent.count(key)) {
            // A cloud entry carries the value after a separator, so the one for nGold has to end
            // in [/]1000.
            EXPECT_TRUE(sent[key].ends_with("[/]" + value)) << key;
        }
    }
    EXPECT_FALSE(services.preferences().HasKey("OpeningScene"));
    EXPECT_FALSE(services.preferences().HasKey("ProposeCount"));
    // The reset removes particular preferences and leaves the player's settings alone.
    EXPECT_TRUE(services.preferences().HasKey("MusicVolume"));
    EXPECT_EQ(record.MaxLevelOfAll, 1);  // 0, then read back from the rewritten class records
}

// The reset rewrites keys that exist and creates none. One key is deleted from several families,
// and the check waits for the scene load because the reward masks are cleared on a later frame,
// after the call has returned.
TEST_F(ProgressReset, MissingKeysStayMissing) {
    PlayerData& record = Record();
    for (const char* key :
         {"nBestScore", "nKilledOrc", "nClassLv_6", "nNPC_2", "nMob_4", "nBuffTime_5", "nReward_1"})
        services.saves().Delete(key);

    record.ResetSave();
    ASSERT_TRUE(MainSceneWithin(3.0));

    for (const char* key :
         {"nBestScore", "nKilledOrc", "nClassLv_6", "nNPC_2", "nMob_4", "nBuffTime_5", "nReward_1"})
        EXPECT_FALSE(services.saves().Exists(key)) << key;
    EXPECT_TRUE(services.saves().Exists("nClassLv_5"));
}

TEST_F(ProgressReset, EndsInTheMainSceneWithTheFreshProgress) {
    PlayerData& record = PlayedRecord();
    record.ResetSave();
    // The achievement answer comes on a later frame and queues the cleared reward masks; the wait
    // sends them a second later and loads the scene the second after.
    EXPECT_EQ(mainSceneLoads, 0);
    EXPECT_FALSE(MainSceneWithin(1.5));
    ASSERT_TRUE(MainSceneWithin(1.0));
    EXPECT_EQ(driver.runtime().activeScene(), 1);
    EXPECT_TRUE(record.dicData.empty());
    // The reward masks are queued last, so they travel in the final batch before the scene loads.
    EXPECT_EQ(services.backend().WrittenBatches().back().count("nReward_0"), 1u);
    EXPECT_FALSE(record.AchieveResetOK);
    EXPECT_EQ(services.gameServices().ResetCount(), 1);

    // The main scene's start loads what the reset wrote.
    record.Initialize();
    EXPECT_EQ(record.Gold, 1000);
    EXPECT_EQ(record.myName, "???");
    EXPECT_EQ(record.Class, 0);
    EXPECT_EQ(record.Level, 1);
    EXPECT_EQ(record.KilledOrc, 0);
    EXPECT_EQ(record.MaxScore, 0);
    EXPECT_EQ(record.EngagedNPC, -1);
    EXPECT_EQ(record.nowSmite, 5);
    EXPECT_EQ(record.maxSmite, 5);
    EXPECT_EQ(record.SmiteLevel, 0);
    EXPECT_EQ(record.StageLimit[2], 0);
    EXPECT_TRUE(record.NoticeAreaOpen[0]);
    EXPECT_FALSE(record.NoticeAreaOpen[1]);
    EXPECT_FALSE(record.EventOpen[0]);  // the opening plays again
    EXPECT_FALSE(record.Rewarded[5]);
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(record.ClassOpen[c], c < 5) << c;
        // The level reads 1 even for classes 5 to 7, whose stored value is 0; whether a class is
        // open is told by ClassOpen alone.
        EXPECT_EQ(record.ClassLevel[c], 1) << c;
    }
    EXPECT_EQ(record.AllGuildLevel[5], 10);
    EXPECT_EQ(record.AllGuildFaction[5], 300);
}

// With no sign-in nothing is queued, so the achievement answer, delayed by half a second, is all
// the reset waits for. The load falls between 0.9 and 2.1 seconds.
TEST_F(ProgressReset, WithoutACloudCopyTheSceneLoadsWhenTheAchievementsAnswer) {
    PlayerData& record = Record();
    services.gameServices().SetDelay(0.5);
    record.ResetSave();
    EXPECT_TRUE(record.dicData.empty());
    EXPECT_TRUE(services.backend().WrittenBatches().empty());
    EXPECT_FALSE(MainSceneWithin(0.9));
    EXPECT_TRUE(MainSceneWithin(1.2));
}

TEST_F(ProgressReset, SavesWhileTheScreenIsDarkWriteTheResetValues) {
    PlayerData& record = PlayedRecord();
    record.ResetSave();
    // The per-frame step of the scene keeps running during the wait.
    record.SavePlayer();
    record.Save(true, true, true, false);
    EXPECT_EQ(LocalValue("nGold"), "1000");
    EXPECT_EQ(LocalValue("nClass"), "0");
    EXPECT_EQ(LocalValue("nSmite"), "505");
    EXPECT_EQ(LocalValue("nEngagedNPC"), "-1");
}

TEST_F(ProgressReset, AConversionOfThisRunIsNotSavedBackOverTheReset) {
    PlayerData& record = PlayedRecord();
    // The flag marks a finished conversion. It must be down again before Initialize, so that the
    // load takes its values from the reset keys.
    record.Converted = true;
    record.ResetSave();
    ASSERT_TRUE(MainSceneWithin(2.5));
    EXPECT_FALSE(record.Converted);
    record.Initialize();
    EXPECT_EQ(record.Gold, 1000);
    EXPECT_EQ(LocalValue("nGold"), "1000");
    EXPECT_EQ(LocalValue("nmyName"), "???");
}

TEST_F(ProgressReset, ARunningConversionStopsAndItsMarkerGoes) {
    // The old-style keys have to exist before Record() is called, as that is where the conversion
    // starts.
    services.saves().SaveInt("Class", 3);
    services.saves().SaveInt("Gold", 777);
    PlayerData& record = Record();
    ASSERT_TRUE(services.saves().Exists("Class"));

    record.ResetSave();
    // Checked before any frame runs, so the marker is removed within the call itself.
    EXPECT_FALSE(services.saves().Exists("Class"));
    driver.Step(200);  // longer than the conversion would have run
    EXPECT_FALSE(record.Converted);
    record.Initialize();
    EXPECT_EQ(record.Gold, 1000);
}

// When the service refuses, the reward masks stay as they were while the rest is still reset.
// Reward 5 is bit 5 of the first mask, so 1 shifted left by 5 gives the 32 expected below.
TEST_F(ProgressReset, AFailedAchievementResetKeepsTheRewardsTaken) {
    PlayerData& record = PlayedRecord();
    services.gameServices().SetResetResult(false);
    record.ResetSave();
    ASSERT_TRUE(MainSceneWithin(1.5));
    EXPECT_EQ(LocalValue("nReward_0"), "32");
    record.Initialize();
    EXPECT_TRUE(record.Rewarded[5]);
    EXPECT_EQ(record.Gold, 1000);
}

TEST_F(ProgressReset, AnUnansweredAchievementResetEndsAfterTheBoundedWait) {
    PlayerData& record = Record();
    // Far longer than the bounded wait, so the time limit has to end it. The two waits below put
    // the load within half a second either side of kResetWaitSeconds.
    services.gameServices().SetDelay(1000.0);
    engine::Log::Clear();
    record.ResetSave();
    EXPECT_FALSE(MainSceneWithin(PlayerData::kResetWaitSeconds - 0.5));
    ASSERT_TRUE(MainSceneWithin(1.0));
    EXPECT_TRUE(engine::Log::Contains("the achievement reset did not answer"));
    EXPECT_EQ(LocalValue("nGold"), "1000");
}

TEST_F(ProgressReset, ACloudQueueThatCannotBeSentEndsAfterTheBoundedWait) {
    PlayerData& record = PlayedRecord();
    record.SaveKill(1);  // queued, not sent
    ASSERT_FALSE(record.dicData.empty());
    // The connection goes after PlayedRecord has uploaded, leaving the queued kill count and the
    // reset's own keys unsent.
    services.device().reachability = services::NetworkReachability::NotReachable;
    engine::Log::Clear();

    record.ResetSave();
    EXPECT_FALSE(MainSceneWithin(PlayerData::kResetWaitSeconds - 0.5));
    ASSERT_TRUE(MainSceneWithin(1.0));
    EXPECT_TRUE(engine::Log::Contains("could not be sent to the cloud copy"));
    // The achievements did answer in this case, so the log must name the cloud queue alone as the
    // cause.
    EXPECT_FALSE(engine::Log::Contains("the achievement reset did not answer"));
    EXPECT_EQ(LocalValue("nGold"), "1000");
}

TEST_F(ProgressReset, ASecondRequestWhileWaitingIsIgnored) {
    PlayerData& record = Record();
    services.gameServices().SetDelay(0.5);
    record.ResetSave();
    record.ResetSave();
    EXPECT_EQ(services.gameServices().ResetCount(), 1);
    ASSERT_TRUE(MainSceneWithin(2.0));
    // Further frames give a second pending reset time to show itself as another scene load.
    driver.Step(100);
    EXPECT_EQ(mainSceneLoads, 1);
}

TEST_F(ProgressReset, NothingHappensBeforeTheProgressIsLoaded) {
    // Initialize has not run on this record, so the request must leave saves, preferences,
    // achievements and scene untouched.
    PlayerData& record = NewRecord();
    services.preferences().SetInt("OpeningScene", 1);
    record.ResetSave();
    EXPECT_TRUE(services.saves().Values().empty());
    EXPECT_TRUE(services.preferences().HasKey("OpeningScene"));
    EXPECT_EQ(services.gameServices().ResetCount(), 0);
    EXPECT_FALSE(MainSceneWithin(2.0));
}

}  // namespace
