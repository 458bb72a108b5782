#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "progress/PlayerData.h"
#include "progress/ProgressTestRecord.h"

using game::PlayerData;
using progress_test::At;
using progress_test::CloudText;

namespace {

// A store as the older layout left it: typed values, no stamps, the marker "Class".
class LegacyConversion : public progress_test::ProgressTest {
protected:
    LegacyConversion() {
        services::FakeSaveStore& s = services.saves();
        s.SaveInt("Class", 3);
        for (int c = 0; c < 8; ++c)
            s.SaveInt("ClassLv_" + std::to_string(c), c < 5 ? 1 : 0);
        s.SaveInt("ClassLv_3", 45012);
        s.SaveInt("Gold", 500);
        s.SaveInt("CharacterToken", 4);
        s.SaveInt("Kicked", 2);
        s.SaveInt("EngagedNPC", 2);
        s.SaveInt("Smite", 20304);
        s.SaveInt("Purchase_1", 9);
        s.SaveText("myName", "길드장");
        s.SaveInt("RecentArea", 1);
        s.SaveInt("Stage_1", 1203);
        s.SaveBool("NoticedArea_2", true);
        s.SaveBool("TutorialOpen_1", true);
        s.SaveBool("Party_3_Open", true);
        s.SaveInt("AskedRate", 1);
        s.SaveInt("Mob_3", 17);
        s.SaveInt("GuildBox_1", 8005);
        s.SaveInt("NPC_0", 2000000 + 100 * 2000 + 250 * 2 + 1);  // level 250, above the cap
        s.SaveInt("NPC_1", 2000000 + 3 * 2);
        // NPC_4 is missing: a row added to the table since.
        s.SaveDateTime("timeUpdateGuild", At(2025, 12, 31, 23, 0));
        s.SaveDateTime("timeRefillSmite", At(2025, 12, 31, 22, 0));
        s.SaveDateTime("BuffTime_2", At(2026, 1, 9, 6, 30));
    }

    void Seconds(double s) { driver.Step(static_cast<int>(s / driver.frameSeconds() + 0.5)); }
};

TEST_F(LegacyConversion, ConvertsStepByStepAndDropsTheMarkerLast) {
    PlayerData& record = NewRecord();
    record.Initialize();
    // Step 1 ran inside Initialize: the fields hold the older progress, the store does not yet.
    EXPECT_TRUE(record.initialized);
    EXPECT_EQ(record.Class, 3);
    EXPECT_EQ(record.Level, 12);
    EXPECT_EQ(record.nowExp, 45);
    EXPECT_EQ(record.Gold, 500);
    EXPECT_EQ(record.myName, "길드장");
    EXPECT_EQ(record.AllGuildLevel[0], 250);  // not capped by the conversion
    EXPECT_EQ(record.AllGuildLevel[4], 2);    // the missing row keeps its table default
    EXPECT_EQ(record.SmiteDamage, 440);
    EXPECT_EQ(record.maxSmite, 5);
    EXPECT_EQ(record.BuffTime[2], At(2026, 1, 9, 6, 30));
    EXPECT_EQ(LocalValue("nGold"), "1000");
    EXPECT_TRUE(services.saves().Exists("Class"));
    EXPECT_FALSE(record.Converted);

    Seconds(1.5);  // step 2: stages, recent area, monsters, gold, clocks, buffs
    EXPECT_EQ(LocalValue("nStage_1"), "1203");
    EXPECT_EQ(LocalValue("nRecentArea"), "1");
    EXPECT_EQ(LocalValue("nMob_3"), "17");
    EXPECT_EQ(LocalValue("nGold"), "500");
    EXPECT_EQ(LocalValue("ntimeUpdateGuild"), "2025-12-31 23:00:00");
    EXPECT_EQ(LocalValue("nClass"), "0");
    EXPECT_EQ(services.saves().LoadInt("Kicked"), 2);

    // The main scene starting again meanwhile neither loads nor converts a second time.
    record.Initialize();
    EXPECT_TRUE(engine::Log::Contains("still running"));
    EXPECT_EQ(record.Gold, 500);

    Seconds(1.0);  // step 3: the own part
    EXPECT_EQ(LocalValue("nClass"), "3");
    EXPECT_EQ(LocalValue("nClassLv_3"), "45012");
    EXPECT_EQ(LocalValue("Kicked"), "2");
    EXPECT_EQ(LocalValue("nSmite"), "20305");
    EXPECT_EQ(LocalValue("nPurchase_1"), "9");
    EXPECT_EQ(LocalValue("nEngagedNPC"), "2");
    EXPECT_EQ(LocalValue("nCharacterToken"), "4");
    EXPECT_EQ(LocalValue("nmyName"), "Guild Master");
    EXPECT_TRUE(services.saves().Exists("Class"));

    Seconds(1.0);  // step 4: what the passes do not cover, then the guild
    EXPECT_EQ(LocalValue("nmyName"), "길드장");
    EXPECT_EQ(LocalValue("nTutorialOpen_1"), "True");
    EXPECT_EQ(LocalValue("nNoticedArea_2"), "True");
    EXPECT_EQ(LocalValue("nParty_3_Open"), "True");
    EXPECT_EQ(LocalValue("nAskedRate"), "1");
    EXPECT_EQ(LocalValue("nGuildBox_1"), "8005");
    EXPECT_EQ(LocalValue("nNPC_0"), std::to_string(2000000 + 100 * 2000 + 250 * 2 + 1));
    EXPECT_EQ(LocalValue("nNPC_4"), "2000004");
    EXPECT_FALSE(services.saves().Exists("Class"));
    EXPECT_TRUE(record.Converted);
    // The older keys other than the marker stay, unread.
    EXPECT_EQ(services.saves().LoadInt("Gold"), 500);
}

TEST_F(LegacyConversion, NextStartLoadsTheConvertedRecord) {
    PlayerData& first = NewRecord();
    first.Initialize();
    Seconds(3.5);
    ASSERT_TRUE(first.Converted);

    PlayerData& second = NewRecord();
    second.Initialize();
    EXPECT_FALSE(second.Converted);
    EXPECT_EQ(second.Class, 3);
    EXPECT_EQ(second.Level, 12);
    EXPECT_EQ(second.Gold, 500);
    EXPECT_EQ(second.myName, "길드장");
    EXPECT_TRUE(second.EventOpen[1]);
    EXPECT_TRUE(second.NoticeAreaOpen[2]);
    EXPECT_TRUE(second.Party_3_Open);
    EXPECT_EQ(second.AskedRate, 1);
    EXPECT_EQ(second.Kicked, 2);
    EXPECT_EQ(second.GuildBox[1], 5);
    EXPECT_EQ(second.GuildStamina[1], 80);
    EXPECT_EQ(second.AllGuildLevel[0], 200);  // the load caps what the conversion kept
    EXPECT_EQ(second.BuffTime[2], At(2026, 1, 9, 6, 30));
    EXPECT_EQ(second.StageLimit[1], 12);
}

TEST_F(LegacyConversion, MainSceneAgainInTheSameRunSavesInsteadOfLoading) {
    PlayerData& record = NewRecord();
    record.Initialize();
    Seconds(3.5);
    ASSERT_TRUE(record.Converted);
    record.Gold = 777;
    record.AllGuildLevel[1] = 60;
    record.Initialize();
    EXPECT_TRUE(engine::Log::Contains("isConverted"));
    EXPECT_EQ(record.Gold, 777);
    EXPECT_EQ(LocalValue("nGold"), "777");
    EXPECT_EQ(LocalValue("nNPC_1"), std::to_string(2000000 + 60 * 2));
}

TEST_F(LegacyConversion, InterruptedConversionRunsAgainAtTheNextStart) {
    PlayerData& first = NewRecord();
    first.Initialize();
    Seconds(2.5);  // steps 2 and 3 stored; "Kicked" now holds the current form
    ASSERT_EQ(LocalValue("Kicked"), "2");
    engine::Destroy(&first.object());
    driver.Step();
    ASSERT_TRUE(services.saves().Exists("Class"));

    PlayerData& second = NewRecord();
    second.Initialize();
    EXPECT_EQ(second.Kicked, 2);
    EXPECT_EQ(second.Gold, 500);
    Seconds(3.5);
    EXPECT_TRUE(second.Converted);
    EXPECT_FALSE(services.saves().Exists("Class"));
    EXPECT_EQ(LocalValue("Kicked"), "2");
    EXPECT_EQ(LocalValue("nmyName"), "길드장");
    EXPECT_EQ(LocalValue("nClassLv_3"), "45012");
}

TEST_F(LegacyConversion, CloudCopyArrivingDuringOrAfterTheConversionDoesNotUndoIt) {
    PlayerData& record = NewRecord();
    SignIn(record);
    record.useCloudSave = 2;
    // An older cloud copy of this account, stamped after the local defaults.
    services.backend().SetUserData(record.BackendId, {{"nGold", CloudText("9999", At(2026, 1, 1))},
                                                      {"nmyName", CloudText("Old Name", At(2026, 1, 1))}});
    record.Initialize();
    record.GetUserData();
    Seconds(0.5);  // the answer arrives while the conversion runs
    ASSERT_TRUE(record.OnlineData);
    EXPECT_EQ(record.Gold, 500);
    Seconds(3.0);
    ASSERT_TRUE(record.Converted);
    EXPECT_EQ(LocalValue("nGold"), "500");

    // After the conversion a fetch answer stamps the record's values anew instead of loading.
    const std::size_t sent = services.backend().WrittenBatches().size();
    record.GetUserData();
    driver.Step();
    EXPECT_EQ(record.Gold, 500);
    EXPECT_GT(services.backend().WrittenBatches().size(), sent);
    const auto cloud = services.backend().UserData(record.BackendId);
    EXPECT_EQ(cloud.at("nGold"), "!2026-01-05 12:00:00[/]500");
    EXPECT_EQ(cloud.at("nmyName").substr(cloud.at("nmyName").find("[/]")), "[/]길드장");

    // The next start loads the converted values, the cloud copy notwithstanding.
    PlayerData& next = NewRecord();
    SignIn(next);
    next.useCloudSave = 2;
    next.GetUserData();
    driver.Step();
    next.Initialize();
    EXPECT_EQ(next.Gold, 500);
    EXPECT_EQ(next.myName, "길드장");
}

}  // namespace
