#include "progress/ProgressTables.h"

#include <gtest/gtest.h>

#include "data/CharacterData.h"
#include "services/JsonRows.h"
#include "support/CharacterColumns.h"
#include "support/FakeServices.h"
#include "support/HeadlessDriver.h"

namespace {

// A character row with every column the table reads; numbers 0 unless given.
services::JsonRows::Row Member(const char* name, const char* level, const char* faction, const char* join) {
    services::JsonRows::Row row = testing_support::BlankCharacterRow();
    row.Set("Name", name);
    row.Set("Level", level);
    row.Set("Faction", faction);
    row.Set("Join", join);
    return row;
}

TEST(ProgressTables, FromGameTablesTakesCountsAndMemberStarts) {
    testing_support::FakeServices services;
    testing_support::HeadlessDriver driver;
    // autoUpdate goes off before the rows are set, so the table content is what the test hands
    // over.
    auto& members = driver.runtime().CreateObject("NPCCharaData").AddComponent<game::CharacterData>();
    members.autoUpdate = false;
    // The sheet's row 0 is never read.
    ASSERT_TRUE(members.SetCharacterData(
        {Member("header", "0", "0", "0"), Member("Aria", "3", "-20", "1"), Member("Bram", "1", "150", "0")},
        false));
    auto& monsters = driver.runtime().CreateObject("BossCharaData").AddComponent<game::CharacterData>();
    monsters.autoUpdate = false;
    ASSERT_TRUE(monsters.SetCharacterData({Member("header", "0", "0", "0"), Member("Slime", "1", "0", "0"),
                                           Member("Orc", "1", "0", "0"), Member("Imp", "1", "0", "0")},
                                          false));

    // The null first table gives heroClassRows 0. The counts leave out row 0: four monster rows
    // passed give 3, three member rows give 2. Member indexes are shifted in the same way, so
    // Member(0) is Aria from sheet row 1 and Member(1) is Bram from row 2.
    const game::ProgressTables tables = game::ProgressTables::FromGameTables(nullptr, &members, &monsters);
    EXPECT_EQ(tables.heroClassRows, 0);
    EXPECT_EQ(tables.monsterRows, 3);
    ASSERT_EQ(tables.memberRows, 2);
    EXPECT_EQ(tables.Member(0).basicLevel, 3);
    EXPECT_EQ(tables.Member(0).basicFaction, -20);
    EXPECT_EQ(tables.Member(0).Join, 1);
    EXPECT_EQ(tables.Member(1).basicFaction, 150);
    EXPECT_EQ(tables.Member(1).Join, 0);
    // Rows past the table take the plain starting values.
    EXPECT_EQ(tables.Member(2).basicLevel, 1);
    // A negative index falls back as well: Join is 0 here, while the first member, Aria, has 1.
    EXPECT_EQ(tables.Member(-1).Join, 0);
    // No achievement table or texts in this scene.
    EXPECT_EQ(tables.achievementTotal, 0);
    EXPECT_EQ(tables.defaultName, "");
}

}  // namespace
