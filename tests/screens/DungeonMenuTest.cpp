#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "flow/FlowTestScene.h"
#include "screens/DungeonMenu.h"

namespace {

class DungeonScreen : public flow_test::MainSceneTest {
protected:
    void SetUp() override {
        StartInGuild();
        driver.Step();
    }
    game::DungeonMenu& menu() { return *gm->myDungeonMenu; }
    const game::StringStore_Google& texts() const { return *game::StringStore_Google::one; }
};

TEST_F(DungeonScreen, ANewPlayerSeesFloorAndScoreZeroAndNoRankWithoutSignIn) {
    services.gameServices().SetAuthenticated(false);
    // A score is on offer, so a rank that stays at 0 is due to the absent sign-in and not to an
    // absent score.
    services.gameServices().SetLocalScore(services::LeaderboardScore{"board.dungeon", 50, 3});
    // A marker text: finding it unchanged shows that the label was not written at all.
    menu().Rank->SetText("before");
    gm->OnDungeonMenuButton();
    driver.Step(10);
    EXPECT_EQ(menu().MaxLevel->text(), texts().SetStr(428, std::string("0")));
    EXPECT_EQ(menu().MaxScore->text(), texts().SetStr(364, std::string("0")));
    EXPECT_EQ(menu().Rank->text(), "before");
    EXPECT_EQ(menu().myRank, 0);
}

TEST_F(DungeonScreen, TheRankArrivesLaterAndAMissingScoreKeepsIt) {
    services.gameServices().SetAuthenticated(true);
    services.gameServices().SetLocalScore(services::LeaderboardScore{"board.dungeon", 50, 3});
    player().MaxDungeonLevel = 12;
    player().MaxScore = 3400;
    gm->OnDungeonMenuButton();
    // Compared before any frame is stepped, at which point myRank is still 0.
    EXPECT_EQ(menu().MaxLevel->text(), texts().SetStr(428, std::string("12")));
    EXPECT_EQ(menu().MaxScore->text(), texts().SetStr(364, std::string("3400")));
    EXPECT_EQ(menu().myRank, 0);
    driver.Step(10);
    EXPECT_EQ(menu().myRank, 3);
    EXPECT_EQ(menu().Rank->text(), texts().SetStr(431, std::string("3")));
    // The answer also comes when the player has left the screen; no score of the player keeps the rank.
    services.gameServices().SetLocalScore(std::nullopt);
    gm->OnDungeonMenuButton();
    gm->OnGuildButton();
    driver.Step(10);
    EXPECT_EQ(menu().myRank, 3);
    services.gameServices().SetLocalScore(services::LeaderboardScore{"board.dungeon", 80, 1});
    // Pressed twice so that two requests are under way when the player leaves; rank 1 must still
    // come through.
    gm->OnDungeonMenuButton();
    gm->OnDungeonMenuButton();
    gm->OnGuildButton();
    driver.Step(10);
    EXPECT_EQ(menu().Rank->text(), texts().SetStr(431, std::string("1")));
}

// The first opening after a start, by the guild hall's own button, asks the dungeon's board and
// shows the rank it answers.
TEST_F(DungeonScreen, TheFirstOpeningAfterAStartShowsTheRank) {
    services.gameServices().SetAuthenticated(true);
    services.gameServices().SetLocalScore(services::LeaderboardScore{"board.dungeon", 50, 3});
    driver.Step(60);  // the start's black cover has cleared
    engine::Object* button = rt.FindObject("DungeonButton");
    ASSERT_NE(button, nullptr);
    const engine::Quad q =
        engine::RectTransform::ToScreen(button->transform(), engine::RectTransform::RectOf(*button));
    driver.Tap((q.p[0] + q.p[2]) * 0.5f);
    driver.Step(10);
    ASSERT_EQ(gm->GameState, game::GS::Dungeon);
    ASSERT_FALSE(services.gameServices().ScoreLoads().empty());
    EXPECT_EQ(services.gameServices().ScoreLoads().front(), "board.dungeon");
    EXPECT_EQ(menu().myRank, 3);
    EXPECT_EQ(menu().Rank->text(), texts().SetStr(431, std::string("3")));
}

// The screen's own button opens the platform's view of the dungeon board.
TEST_F(DungeonScreen, ItsButtonOpensTheLeaderboardView) {
    driver.Step(60);
    gm->OnDungeonMenuButton();
    driver.Step(30);
    engine::Object* button = menu().object().Find("Content/LeaderboardButton");
    ASSERT_NE(button, nullptr);
    const engine::Quad q =
        engine::RectTransform::ToScreen(button->transform(), engine::RectTransform::RectOf(*button));
    driver.Tap((q.p[0] + q.p[2]) * 0.5f);
    EXPECT_EQ(services.gameServices().LeaderboardViews(), std::vector<std::string>{"board.dungeon"});
    EXPECT_EQ(button->GetComponentInChildren<engine::Text>()->text(), texts().SetStr(440));
}

}  // namespace
