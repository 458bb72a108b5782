/*
 * Takes the guild hall through a divorce, asked for by button or forced by affection falling to
 * zero, and compares the player data in memory with what a restart would load. Each test focuses a
 * roster slot to learn its member row, writes affection and marriage straight into the player
 * data, then answers the box or steps frames.
 */
#include <gtest/gtest.h>

#include "guild/GuildOpsTestScene.h"

namespace {

using game::GS;
using guild_test::GuildOpsScene;

class Divorce : public GuildOpsScene {
protected:
    void SetUp() override { StartOps(); }
    int& affection(int row) { return player().AllGuildFaction[static_cast<std::size_t>(row)]; }
};

TEST_F(Divorce, DivorcingTheSpouseLeavesItAtZeroAndUnmarriedAfterARestart) {
    const int spouse = FocusMember(1);
    player().EngagedNPC = spouse;
    affection(spouse) = 1200;
    gm->Divorce();
    EXPECT_EQ(BoxTitle(), Text(102));
    Answer(true);
    EXPECT_EQ(player().EngagedNPC, -1);
    EXPECT_EQ(affection(spouse), 0);
    EXPECT_EQ(StoredAffection(spouse), 0);
    EXPECT_EQ(StoredInt("nEngagedNPC"), -1);
    // The focus was on slot 1, so zero here shows that the divorce itself moved it.
    EXPECT_EQ(hall().FocusIndex, 0);
}

TEST_F(Divorce, TheButtonOnAnotherMemberDropsOnlyPositiveAffection) {
    // The -20 case tells a drop to zero apart from blindly writing zero: 750 becomes 0, but -20
    // must stay -20.
    for (const auto& [before, after] : {std::pair{750, 0}, std::pair{-20, -20}, std::pair{0, 0}}) {
        const int row = FocusMember(3);
        affection(row) = before;
        gm->Divorce();
        Answer(true);
        EXPECT_EQ(affection(row), after);
        EXPECT_EQ(StoredAffection(row), after);
        CloseAll();
    }
    EXPECT_EQ(player().EngagedNPC, -1);
}

TEST_F(Divorce, NoLeavesEverythingAsItWas) {
    const int row = FocusMember(3);
    affection(row) = 750;
    gm->Divorce();
    Answer(false);
    EXPECT_EQ(affection(row), 750);
}

TEST_F(Divorce, TheSpouseAtOneStaysAndAtZeroLeavesOnceInTheGuild) {
    const int spouse = FocusMember(1);
    player().EngagedNPC = spouse;
    affection(spouse) = 1;
    driver.Step(3);
    EXPECT_EQ(player().EngagedNPC, spouse);
    affection(spouse) = 0;
    Enter(GS::Shop);
    driver.Step(3);
    EXPECT_EQ(player().EngagedNPC, spouse);  // only in the guild hall
    Enter(GS::Guild);
    // One step in the hall is enough, so no frame may run there at zero before the shop check.
    driver.Step();
    EXPECT_EQ(player().EngagedNPC, -1);
    EXPECT_EQ(affection(spouse), -100);
    EXPECT_EQ(BoxTitle(), Text(102));
    EXPECT_EQ(services.analytics().Count("Kicked"), 1u);
    EXPECT_EQ(services.analytics().Last("Kicked")->Value("Partner"), spouse);
    // The former spouse's record and the marriage are stored: a restart sees the same.
    EXPECT_EQ(StoredAffection(spouse), -100);
    EXPECT_EQ(StoredInt("nEngagedNPC"), -1);
    driver.Step(10);
    EXPECT_EQ(services.analytics().Count("Kicked"), 1u);
}

}  // namespace
