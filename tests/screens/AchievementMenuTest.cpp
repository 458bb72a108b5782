#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "flow/FlowTestScene.h"
#include "screens/AchievementItem.h"
#include "screens/AchievementMenu.h"

namespace {

using services::AchievementDescription;
using services::AchievementState;

class Achievements : public flow_test::MainSceneTest {
protected:
    void SetUp() override {
        StartInGuild();
        driver.Step();
        // Rows 0 and 1 of the delivered table, one hidden achievement and one the table lacks.
        services.gameServices().SetDescriptions({{"guildhall.achievement.00", "Rising Star", "", false},
                                                 {"guildhall.achievement.01", "Seasoned Hero", "", false},
                                                 {"guildhall.achievement.02", "Hidden One", "", true},
                                                 {"elsewhere", "Not Ours", "", false}});
        // Together with the descriptions these give four cases: complete with a reward, in
        // progress, hidden, and complete without a table row.
        services.gameServices().SetStates({{"guildhall.achievement.00", 100.0, true},
                                           {"guildhall.achievement.01", 45.5, false},
                                           {"guildhall.achievement.02", 10.0, false},
                                           {"elsewhere", 100.0, true}});
    }

    game::AchievementMenu& menu() { return *gm->myAchieveMenu; }

    // The answers arrive over frames, so the rows are read only after stepping. Calling this again
    // while the screen is open loads again. Ten frames suit the undelayed answers; the test with a
    // delay steps longer.
    void OpenAndLoad() {
        gm->OnAchievementButton();
        driver.Step(10);
    }

    // Reads the list's children rather than Items, so rows left over from an earlier build would
    // be counted too.
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (engine::Transform* row : menu().ListRoot->transform().children())
            titles.push_back(row->object().GetComponent<game::AchievementItem>()->Title->text());
        return titles;
    }

    // k counts the rows shown, not the achievement's number: with the hidden one skipped, Item(2)
    // is "Not Ours".
    game::AchievementItem& Item(int k) { return *menu().Items[static_cast<std::size_t>(k)]; }
};

TEST_F(Achievements, RowsShowProgressClaimsAndCloseUpOverHiddenOnes) {
    OpenAndLoad();
    EXPECT_FALSE(menu().LoadingIcon->activeSelf());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Rising Star", "Seasoned Hero", "Not Ours"}));
    // Rows lie 140 apart from -100 downwards: -100, -240 and -380. A gap left for the hidden
    // achievement would put the third at -520.
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(Item(k).transform().localPosition().y, -140.0f * static_cast<float>(k) - 100.0f);
    // Three rows give 140 x 3 + 300 = 720.
    EXPECT_FLOAT_EQ(menu().myContents->sizeDelta().y, 140.0f * 3 + 300.0f);
    // Claimable: the button with the reward.
    EXPECT_TRUE(Item(0).myButton->activeSelf());
    EXPECT_FALSE(Item(0).Percent->object().activeSelf());
    EXPECT_EQ(Item(0).Prize->text(), game::StringStore_Google::one->SetStr(378, std::string("500")));
    // In progress: the percentage.
    EXPECT_EQ(Item(1).Percent->text(), "45.5%");
    EXPECT_FALSE(Item(1).myButton->activeSelf());
    // Completed without a table row: as in progress, never claimable.
    EXPECT_EQ(Item(2).Percent->text(), "100%");
    EXPECT_FALSE(Item(2).NowEnabled);
    // The alarm stays off while the screen is open.
    EXPECT_FALSE(gm->AchievementAlarm->activeSelf());
}

TEST_F(Achievements, AClaimPaysOnceAndIsStored) {
    OpenAndLoad();
    const int gold = player().Gold;
    Item(0).GetPrize();
    EXPECT_EQ(player().Gold, gold + 500);
    EXPECT_TRUE(player().Rewarded[0]);
    EXPECT_FALSE(Item(0).myButton->activeSelf());
    EXPECT_EQ(Item(0).Percent->text(), Text(379));
    // A repeated claim must find the reward already taken; the gold stays at one payment of 500 in
    // the record and in the stored value.
    Item(0).GetPrize();
    EXPECT_EQ(player().Gold, gold + 500);
    EXPECT_EQ(LocalValue("nGold"), std::to_string(gold + 500));
    // A fresh load shows it claimed.
    OpenAndLoad();
    EXPECT_FALSE(Item(0).myButton->activeSelf());
    EXPECT_TRUE(Item(0).Percent->object().activeSelf());
}

TEST_F(Achievements, EmptyAnswersKeepTheRowsAndTheLoadingIcon) {
    OpenAndLoad();
    // An empty answer is not a list of nothing: the three rows from the first load stay, and the
    // loading icon remains visible.
    services.gameServices().SetStates({});
    OpenAndLoad();
    EXPECT_TRUE(menu().LoadingIcon->activeSelf());
    EXPECT_EQ(Titles().size(), 3u);
    EXPECT_TRUE(menu().Loaded);
    // A rebuild of as many rows never doubles them.
    services.gameServices().SetStates({{"guildhall.achievement.00", 100.0, true}});
    OpenAndLoad();
    OpenAndLoad();
    EXPECT_EQ(Titles().size(), 3u);
}

TEST_F(Achievements, AnAnswerAfterLeavingRaisesTheAlarm) {
    // The delay keeps the answer under way while the two presses below open the screen and leave
    // it again. Three seconds of frames then outlast it.
    services.gameServices().SetDelay(1.0);
    gm->OnAchievementButton();
    gm->OnGuildButton();
    driver.Step(Frames(3.0));
    // The first achievement is complete and unclaimed, which gives the alarm its reason.
    EXPECT_TRUE(gm->AchievementAlarm->activeSelf());
    // Two loads that overlap each build once they arrive; the last build stands alone.
    gm->OnAchievementButton();
    gm->OnAchievementButton();
    driver.Step(Frames(3.0));
    EXPECT_EQ(Titles().size(), 3u);
}

TEST_F(Achievements, TheProgressResetGoesThroughTheScreen) {
    player().Rewarded[0] = true;
    player().SaveAchievementReward();
    const int resets = services.gameServices().ResetCount();
    engine::Log::Clear();
    player().ResetSave();
    // The screen's step asked the platform, once; a reset that went straight to the platform would
    // leave the screen's step out.
    EXPECT_EQ(engine::Log::Count("ResetAchievements"), 1u);
    driver.Step(Frames(2.0));
    EXPECT_EQ(services.gameServices().ResetCount(), resets + 1);
    EXPECT_EQ(LocalValue("nReward_0"), "0");
    EXPECT_FALSE(player().Rewarded[0]);
}

// The screen's own button opens the platform's achievements view.
TEST_F(Achievements, ItsButtonOpensThePlatformsView) {
    driver.Step(60);  // the start's black cover has cleared
    OpenAndLoad();
    driver.Step(30);
    engine::Object* button = menu().object().Find("Content/AchievementsViewButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(services.gameServices().AchievementsViewCount(), 0);
    const engine::Quad q =
        engine::RectTransform::ToScreen(button->transform(), engine::RectTransform::RectOf(*button));
    driver.Tap((q.p[0] + q.p[2]) * 0.5f);
    EXPECT_EQ(services.gameServices().AchievementsViewCount(), 1);
    EXPECT_EQ(button->GetComponentInChildren<engine::Text>()->text(), Text(441));
}

}  // namespace
