/*
 * Checks how a guild member component keeps its values in the save store under keys built from
 * "NPC" and its slot number. The fixture creates a component with a slot and a table row; stepping
 * the headless driver lets its start-up write defaults, while Save and Load are called directly
 * without a step. One fake store is shared by the components of a test, so a second one can read
 * what the first wrote. The last test turns to the member table, reached through the static game
 * manager.
 */
#include "progress/GuildNPC.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "data/CharacterData.h"
#include "data/CharacterSet.h"
#include "flow/GameManager.h"
#include "progress/MainSceneRecord.h"
#include "support/FakeServices.h"
#include "support/HeadlessDriver.h"

namespace {

using game::GuildNPC;

class GuildNPCRecord : public ::testing::Test {
protected:
    // The indices are set before the first step, because the start-up that reads them runs inside
    // Step.
    GuildNPC& Member(int guildIndex, int setIndex) {
        engine::Object& o = driver.runtime().CreateObject("GuildNPC");
        GuildNPC& npc = o.AddComponent<GuildNPC>();
        npc.guildIndex = guildIndex;
        npc.mySetIndex = setIndex;
        return npc;
    }
    std::optional<int> Int(const std::string& key) { return services.saves().LoadInt(key); }

    // Declared before the driver, so it is destroyed after it and the driver's teardown still
    // finds the services alive.
    testing_support::FakeServices services;
    testing_support::HeadlessDriver driver;
};

TEST_F(GuildNPCRecord, StartWritesTheDefaultsOfMissingKeysOnly) {
    services.saves().SaveInt("NPC2/Exp", 77);
    services.saves().SaveText("NPC2/Nickname", "Bram");
    Member(2, 4);
    driver.Step();

    EXPECT_EQ(services.saves().LoadText("NPC2/Nickname"), "Bram");
    EXPECT_EQ(Int("NPC2/Exp"), 77);
    ASSERT_TRUE(Int("NPC2/Level"));
    EXPECT_GE(*Int("NPC2/Level"), 1);
    EXPECT_LE(*Int("NPC2/Level"), 9);
    EXPECT_EQ(Int("NPC2/Stamina"), 10);
    for (const char* suffix : {"/Faction", "/Item1", "/Item2", "/Item3", "/flag"})
        EXPECT_EQ(Int(std::string("NPC2") + suffix), 0) << suffix;
    // Two keys stored above plus seven written by the start-up.
    EXPECT_EQ(services.saves().Values().size(), 9u);
}

TEST_F(GuildNPCRecord, TheDefaultLevelCoversOneToNine) {
    std::set<int> levels;
    // If the level is drawn evenly, the chance that 200 slots miss one of the nine values is below
    // one in a billion.
    for (int slot = 0; slot < 200; ++slot)
        Member(slot, 1);
    driver.Step();
    for (int slot = 0; slot < 200; ++slot)
        levels.insert(*Int(GuildNPC::Key(slot, "/Level")));
    EXPECT_EQ(levels, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(GuildNPCRecord, WaitsUntilASlotOrARowIsSet) {
    GuildNPC& npc = Member(-1, 0);
    driver.Step(5);
    EXPECT_TRUE(services.saves().Values().empty());
    // Setting the slot after five idle frames shows that the check is repeated, not made once.
    npc.guildIndex = 3;
    driver.Step();
    EXPECT_TRUE(services.saves().Exists("NPC3/Level"));
}

TEST_F(GuildNPCRecord, ARowWithoutASlotWritesUnderSlotMinusOne) {
    Member(-1, 5);
    driver.Step();
    EXPECT_TRUE(services.saves().Exists("NPC-1/Stamina"));
}

TEST_F(GuildNPCRecord, SaveAndLoadKeepEveryValue) {
    GuildNPC& npc = Member(1, 2);
    npc.Nickname = "Aria";
    npc.Level = 12;
    npc.Exp = 340;
    npc.Stamina = 55;
    npc.Faction = -20;
    npc.Item1 = 1;
    npc.Item2 = 2;
    npc.Item3 = 3;
    npc.flag = 9;
    npc.Save();

    GuildNPC& again = Member(1, 2);
    // No step has run, so no start-up defaults are in the store and the values can come only from
    // Save.
    again.Load();
    EXPECT_EQ(again.Nickname, "Aria");
    EXPECT_EQ(again.Level, 12);
    EXPECT_EQ(again.Exp, 340);
    EXPECT_EQ(again.Stamina, 55);
    EXPECT_EQ(again.Faction, -20);
    EXPECT_EQ(again.Item1, 1);
    EXPECT_EQ(again.Item2, 2);
    EXPECT_EQ(again.Item3, 3);
    EXPECT_EQ(again.flag, 9);
    // Plain values of the save store, no stamps.
    EXPECT_EQ(Int("NPC1/Level"), 12);
}

TEST_F(GuildNPCRecord, NoSlotNoSaveNoLoad) {
    GuildNPC& npc = Member(-1, 2);
    npc.Level = 4;
    npc.Save();
    EXPECT_TRUE(services.saves().Values().empty());
    // Planted under the key that slot -1 would form: a Load without the slot check would turn 4
    // into 8.
    services.saves().SaveInt("NPC-1/Level", 8);
    npc.Load();
    EXPECT_EQ(npc.Level, 4);
}

TEST_F(GuildNPCRecord, MyDataIsTheRowOfTheGuildMemberTable) {
    GuildNPC& npc = Member(0, 1);
    EXPECT_EQ(npc.GetMyData(), nullptr);  // no main scene

    engine::Object& managerObject = driver.runtime().CreateObject("GameManager");
    managerObject.SetActive(false);
    game::GameManager& manager = managerObject.AddComponent<game::GameManager>();
    game::GameManager::one = &manager;
    auto& members = driver.runtime().CreateObject("NPCCharaData").AddComponent<game::CharacterData>();
    members.autoUpdate = false;
    ASSERT_TRUE(members.SetCharacterData(
        {progress_test::HeroRow(0), progress_test::HeroRow(10), progress_test::HeroRow(11)}, false));
    manager.NPCCharaData = &members;

    ASSERT_NE(npc.GetMyData(), nullptr);
    // The first row given is skipped, so set index 0 is "Hero 10" and 1 is "Hero 11"; 5 lies past
    // the end and gives null.
    EXPECT_EQ(npc.GetMyData()->Name_English, "Hero 11");
    npc.mySetIndex = 5;
    EXPECT_EQ(npc.GetMyData(), nullptr);
}

}  // namespace
