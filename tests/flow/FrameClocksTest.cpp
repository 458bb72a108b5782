#include <gtest/gtest.h>

#include <string>

#include "engine/Input.h"
#include "flow/FlowTestScene.h"

using engine::DateTime;
using game::GS;

namespace {

// The setup leaves no save request open, so a test that looks at MustSave or the save store sees
// the effect of its own request.
class FrameClocks : public flow_test::MainSceneTest {
protected:
    void SetUp() override {
        StartInGuild();
        // The hall's first frame draws the roster and asks for a save, which the next frame makes.
        driver.Step(2);
    }

    DateTime Now() { return driver.clock().Now(); }
    game::GuildMenu& hall() { return *gm->myGuildMenu; }
    // The smite bars fill by height: y is the share shown, while x stays 1.
    float ScaleY(const engine::Ref<engine::Image>& bar) { return bar->transform().localScale().y; }
};

// ---- Smite refill clock.

TEST_F(FrameClocks, AnHourAwayRefillsElevenPointsInOneFrameAndTheRestOnTheNext) {
    player().maxSmite = 20;
    player().nowSmite = 0;
    // A point takes 5 minutes. With the due time 60 minutes back, the first frame grants 11 points
    // and moves it by 11 * 5 = 55 minutes. It is then 5 minutes back, which gives the twelfth
    // point on the next frame and brings it to exactly now.
    const DateTime due = Now().AddMinutes(-60);
    player().timeToRefillSmite = due;
    driver.Step();
    EXPECT_EQ(player().nowSmite, 11);
    // The due time moves in whole steps, so the time away is refilled in full.
    EXPECT_EQ(player().timeToRefillSmite, due.AddMinutes(55));
    EXPECT_EQ(hall().Smite->text(), "x 11 / 20");
    driver.Step();
    EXPECT_EQ(player().nowSmite, 12);
    EXPECT_EQ(player().timeToRefillSmite, Now());
    // Due exactly now: nothing more until the clock passes it.
    driver.Step();
    EXPECT_EQ(player().nowSmite, 12);
    driver.clock().AdvanceSeconds(1);
    driver.Step();
    EXPECT_EQ(player().nowSmite, 13);
    // The due time was one second past, so the next one is 300 - 1 = 299 seconds ahead. Counting
    // from the old due time, not from now, keeps that second.
    EXPECT_EQ(player().timeToRefillSmite, Now().AddSeconds(299));
}

TEST_F(FrameClocks, AFullStockRestartsTheIntervalFromNowAndIsSaved) {
    player().maxSmite = 10;
    player().nowSmite = 3;
    player().timeToRefillSmite = Now().AddMinutes(-60);
    driver.Step();
    EXPECT_EQ(player().nowSmite, 10);
    // The 11 points would make 14, but the stock stops at 10. The time left over is not banked:
    // the due time is set from now instead of moving on in steps from the old one.
    EXPECT_EQ(player().timeToRefillSmite, Now().AddMinutes(5));
    EXPECT_EQ(LocalValue("ntimeRefillSmite"), Now().AddMinutes(5).ToString());
    EXPECT_EQ(hall().SmiteStock->text(), "[ 10 / 10 ]");
}

TEST_F(FrameClocks, AClockSetBackwardsWaitsForTheDueTime) {
    player().maxSmite = 10;
    player().nowSmite = 4;
    // 1800 seconds remain of an interval of 300, so the share that has run is (300 - 1800) / 300 =
    // -5.
    const DateTime due = Now().AddMinutes(30);
    player().timeToRefillSmite = due;
    driver.Step(5);
    EXPECT_EQ(player().nowSmite, 4);
    EXPECT_EQ(player().timeToRefillSmite, due);
    // The running interval's share is negative then: the bar shows less than the whole points.
    EXPECT_LT(ScaleY(hall().SmiteFill), ScaleY(hall().SmiteFill2));
}

// ---- Smite bars.

TEST_F(FrameClocks, SmiteBarsShowTheStockWithTheRunningInterval) {
    player().maxSmite = 10;
    player().nowSmite = 3;
    player().timeToRefillSmite = Now().AddSeconds(120);
    driver.Step();
    // 180 of the 300 seconds have run.
    EXPECT_NEAR(ScaleY(hall().SmiteFill), (3.0f + 180.0f / 300.0f) / 10.0f, 1e-5f);
    // The second bar leaves out the running interval: 3 / 10 = 0.3, against 0.36 for the first.
    EXPECT_NEAR(ScaleY(hall().SmiteFill2), 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(hall().SmiteFill->transform().localScale().x, 1.0f);

    // A full stock fills both bars even though the due time is still 120 seconds ahead.
    player().nowSmite = 10;
    driver.Step();
    EXPECT_EQ(hall().SmiteFill->transform().localScale(), engine::Vec3::One());
    EXPECT_EQ(hall().SmiteFill2->transform().localScale(), engine::Vec3::One());
}

// A device clock set back by hours or days: the refill time lies far ahead, and the bars still
// stand within their frame, the running one empty rather than drawn upside down across the screen.
TEST_F(FrameClocks, SmiteBarsStayWithinTheirFrameWhenTheRefillLiesFarAhead) {
    player().maxSmite = 10;
    for (const double minutes : {60.0, 24.0 * 60.0, 400.0 * 24.0 * 60.0}) {
        SCOPED_TRACE(minutes);
        player().nowSmite = 4;
        player().timeToRefillSmite = Now().AddMinutes(minutes);
        driver.Step();
        for (const engine::Ref<engine::Image>* bar : {&hall().SmiteFill, &hall().SmiteFill2}) {
            EXPECT_GE(ScaleY(*bar), 0.0f);
            EXPECT_LE(ScaleY(*bar), 1.0f);
        }
        EXPECT_FLOAT_EQ(ScaleY(hall().SmiteFill), 0.0f);
        EXPECT_NEAR(ScaleY(hall().SmiteFill2), 0.4f, 1e-6f);
    }
}

TEST_F(FrameClocks, AStockOfZeroShowsFullBarsInsteadOfDividingByIt) {
    player().maxSmite = 0;
    // Below the maximum of 0, so the stock does not count as full and the case really reaches the
    // division. The due time ahead keeps a refill from changing the number first.
    player().nowSmite = -2;
    player().timeToRefillSmite = Now().AddMinutes(3);
    driver.Step();
    EXPECT_EQ(hall().SmiteFill->transform().localScale(), engine::Vec3::One());
    EXPECT_EQ(hall().SmiteFill2->transform().localScale(), engine::Vec3::One());
}

// ---- Roster refresh countdown.

TEST_F(FrameClocks, RosterCountdownShowsTheTimeLeftThenOffersTheRefresh) {
    player().timeToUpdateGuild = Now().AddSeconds(10 * 60 + 5);
    // Switched on beforehand, so that finding it off proves the frame did it.
    hall().RefreshButton->SetEnabled(true);
    driver.Step();
    EXPECT_EQ(hall().RefreshCountdown->text(), "10:05");
    EXPECT_FALSE(hall().RefreshButton->enabled());
    EXPECT_TRUE(hall().RefreshCountdown->object().activeSelf());
    EXPECT_FALSE(hall().RefreshText->object().activeSelf());
    EXPECT_FALSE(hall().RefreshBack->object().activeSelf());
    EXPECT_FLOAT_EQ(hall().RefreshButton->GetComponent<engine::Image>()->color().a, 0.4f);

    driver.clock().AdvanceSeconds(10 * 60 + 4);
    driver.Step();
    EXPECT_EQ(hall().RefreshCountdown->text(), "00:01");
    EXPECT_FALSE(hall().RefreshButton->enabled());

    // 606 seconds have then passed of a wait of 605, so the due time is one second behind.
    driver.clock().AdvanceSeconds(2);
    driver.Step();
    EXPECT_TRUE(hall().RefreshButton->enabled());
    EXPECT_TRUE(hall().RefreshText->object().activeSelf());
    EXPECT_TRUE(hall().RefreshBack->object().activeSelf());
    EXPECT_FALSE(hall().RefreshCountdown->object().activeSelf());
    EXPECT_EQ(hall().RefreshText->text(), Text(6));
    EXPECT_EQ(hall().RefreshButton->GetComponent<engine::Image>()->color(), engine::Color::White());
}

// A battle hides the hall: its countdown and bars stand still meanwhile, and show the time of the
// first frame after it.
TEST_F(FrameClocks, TheHallsCountdownAndBarsRestDuringABattle) {
    player().timeToUpdateGuild = Now().AddSeconds(10 * 60);
    player().maxSmite = 10;
    player().nowSmite = 3;
    player().timeToRefillSmite = Now().AddSeconds(240);
    driver.Step();
    EXPECT_EQ(hall().RefreshCountdown->text(), "10:00");
    const float running = ScaleY(hall().SmiteFill);
    Enter(GS::Battle);
    driver.clock().AdvanceSeconds(90);
    driver.Step(3);
    EXPECT_EQ(hall().RefreshCountdown->text(), "10:00");
    EXPECT_FLOAT_EQ(ScaleY(hall().SmiteFill), running);
    Enter(GS::Guild);
    driver.Step();
    EXPECT_EQ(hall().RefreshCountdown->text(), "08:30");
    EXPECT_NEAR(ScaleY(hall().SmiteFill), (3.0f + 150.0f / 300.0f) / 10.0f, 1e-5f);
}

TEST_F(FrameClocks, RosterCountdownShowsOnlyTheMinutesAndSecondsOfALongerWait) {
    // The wait is 3:07:09; the hours are dropped from the text.
    player().timeToUpdateGuild = Now().AddSeconds(3 * 3600 + 7 * 60 + 9);
    driver.Step();
    EXPECT_EQ(hall().RefreshCountdown->text(), "07:09");
}

// ---- Deferred save.

TEST_F(FrameClocks, ASaveRequestSavesTheRecordAndTheRosterOnTheNextFrameOnce) {
    player().Gold = 777;
    gm->MustSave = 1;
    // Setting the request stores nothing by itself; the write waits for the next frame.
    EXPECT_NE(LocalValue("nGold"), "777");
    driver.Step();
    EXPECT_EQ(gm->MustSave, 0);
    EXPECT_EQ(LocalValue("nGold"), "777");

    // Without a request nothing is saved.
    player().Gold = 888;
    driver.Step(3);
    EXPECT_EQ(LocalValue("nGold"), "777");
}

// ---- Rewarded-video readiness.

TEST_F(FrameClocks, VideoReadinessIsCheckedAtStartThenOnceASecondOutsideBattles) {
    EXPECT_EQ(services.videos().GameId(), "ads-for-tests");
    EXPECT_EQ(services.videos().InitializeCount(), 1);
    // The four backs that show whether a video can be watched, in the hall and in two menus. They
    // are expected to change together.
    const auto lit = [this] {
        return std::vector<bool>{hall().RefreshADButtonBack->enabled(), hall().SmiteRefillADBack->enabled(),
                                 gm->GuildMasterMenu->RefreshADBack->enabled(),
                                 gm->SmiteUpgradeMenu->SmiteRefillADBack->enabled()};
    };
    // The first frame checked: a video is ready.
    EXPECT_EQ(lit(), std::vector<bool>(4, true));

    // Not looked at again within the second.
    services.videos().SetReady(false);
    // The first check was on the scene's first frame and the setup ran two more. With these 45
    // that makes 47 frames, short of the 50 in a second; the 10 after them pass it.
    driver.Step(Frames(0.9));
    EXPECT_EQ(lit(), std::vector<bool>(4, true));
    driver.Step(Frames(0.2));
    EXPECT_EQ(lit(), std::vector<bool>(4, false));

    // Paused in a battle: the backs keep their setting, and the second goes on afterwards.
    services.videos().SetReady(true);
    Enter(GS::Battle);
    driver.Step(Frames(3.0));
    EXPECT_EQ(lit(), std::vector<bool>(4, false));
    Enter(GS::Guild);
    // Longer than a whole second, so a check falls in this stretch however much of the second was
    // left when the battle began.
    driver.Step(Frames(1.1));
    EXPECT_EQ(lit(), std::vector<bool>(4, true));
}

// ---- Class-change notice and the new-class reveal.

TEST_F(FrameClocks, AClassChangeDuringABattleIsAnnouncedOnTheFirstFrameAfterIt) {
    // ChangedHero is used as a row number of the character table, so row 2 must exist.
    ASSERT_GT(gm->HeroCharaData->CharacterDataTotal(), 2);
    Enter(GS::Battle);
    gm->ChangedHero = 2;
    driver.Step(3);
    EXPECT_EQ(OpenBox(), nullptr);
    // The number is kept through the battle and set back to -1 once the notice is shown, so the
    // notice is delayed and not lost.
    EXPECT_EQ(gm->ChangedHero, 2);

    Enter(GS::Guild);
    driver.Step();
    EXPECT_EQ(gm->ChangedHero, -1);
    game::MessageBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->TitleText->text(), Text(65));
    EXPECT_EQ(box->IconMessage->GetChild(0)->GetComponent<engine::Text>()->text(),
              Text(65) + " : " + gm->HeroCharaData->Row(2)->Name());
    EXPECT_TRUE(box->IconMessage->activeSelf());
}

TEST_F(FrameClocks, ANewClassIsRevealedFromTheGuildOnly) {
    Enter(GS::Shop);
    gm->NewCharaNum = 4;
    driver.Step();
    EXPECT_EQ(gm->GameState, GS::Shop);
    // Outside the guild the number stays pending. The reveal sets it back to 0, which means that
    // no new class waits.
    EXPECT_EQ(gm->NewCharaNum, 4);

    Enter(GS::Guild);
    driver.Step();
    EXPECT_EQ(gm->GameState, GS::Gacha);
    EXPECT_EQ(gm->NewCharaNum, 0);
    EXPECT_TRUE(gm->Panel_Gacha->activeSelf());
    EXPECT_EQ(hall().guildTitle->text(),
              game::StringStore_Google::one->SetStr(5, std::to_string(player().SumGuild)));
    const services::FakeAnalytics::Event* event = services.analytics().Last("GetNewCharacter");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->Value("Character"), 4);
    EXPECT_EQ(event->Value("CharaSum"), player().SumHero);
    // Area and stage are packed into one number: area 2 with stage 15 would give 215.
    EXPECT_EQ(event->Value("Area"), player().RecentArea * 100 + player().RecentStage[player().RecentArea]);
}

// ---- Background zoom by state.

TEST_F(FrameClocks, TheTownBackgroundZoomsToTheAnchorOfTheState) {
    struct ZoomCase {
        GS state;
        int anchor;  // -1 for the home view
    };
    const ZoomCase cases[] = {
        {GS::Smite, 2},        {GS::HeroList, 2},       {GS::NPCList, 2},     {GS::MobList, 2},
        {GS::Gacha, 2},        {GS::Shop, 0},           {GS::GuildMaster, 0}, {GS::Party, 0},
        {GS::Mission, 1},      {GS::SpecialMission, 1}, {GS::Dungeon, 1},     {GS::Guild, -1},
        {GS::SceneSelect, -1}, {GS::Achievement, -1},   {GS::Option, -1},     {GS::Credit, -1},
        {GS::Training, -1},    {GS::Gift, -1},
    };
    // The cases share one scene, so each starts from the view the case before it left. Shop must
    // move from 2 to 0, and Guild must return from 1 to the home view.
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        Enter(c.state);
        driver.Step();
        EXPECT_EQ(gm->myZoomBack->isZoomed, c.anchor);
    }
}

TEST_F(FrameClocks, TheBattleStartViewIsKeptOnTheMissionScreens) {
    Enter(GS::Mission);
    driver.Step();
    // The Mission screen has already asked for its own anchor 1. View 3 must survive the following
    // frames and not be pulled back to 1.
    gm->myZoomBack->ZoomIn(3);
    driver.Step(5);
    EXPECT_EQ(gm->myZoomBack->isZoomed, 3);
}

// ---- The order of the frame.

TEST_F(FrameClocks, TheRevealIsZoomedAndTheBackKeyActsLastInTheSameFrame) {
    // The reveal's state change comes before the zoom: the Gacha view is asked for in this frame.
    gm->NewCharaNum = 3;
    driver.Step();
    EXPECT_EQ(gm->GameState, GS::Gacha);
    EXPECT_EQ(gm->myZoomBack->isZoomed, 2);

    // The back key comes after the zoom: the zoom of the state left is asked for first.
    Enter(GS::Shop);
    // Shop brings the zoom to 0 first, so that the 2 found below can come only from HeroList.
    driver.Step();
    ASSERT_EQ(gm->myZoomBack->isZoomed, 0);
    Enter(GS::HeroList);
    driver.PressKey(engine::Key::Escape);
    driver.Step();
    EXPECT_EQ(gm->GameState, GS::Guild);
    // The state is already Guild, but the zoom ran before the key was handled and still used
    // HeroList. The home view follows one frame later.
    EXPECT_EQ(gm->myZoomBack->isZoomed, 2);
    driver.ReleaseKey(engine::Key::Escape);
    driver.Step();
    EXPECT_EQ(gm->myZoomBack->isZoomed, -1);
}

TEST_F(FrameClocks, TheDeferredSaveOfAFrameHoldsItsRefill) {
    // The save comes before the refill clock, which then stores its own part.
    player().maxSmite = 10;
    player().nowSmite = 1;
    // One second overdue gives a single point, from 1 to 2.
    player().timeToRefillSmite = Now().AddSeconds(-1);
    player().Gold = 4242;
    gm->MustSave = 1;
    driver.Step();
    EXPECT_EQ(LocalValue("nGold"), "4242");
    EXPECT_EQ(player().nowSmite, 2);
    // The refill raises no new save request, so the flag is still clear at the end of the frame.
    EXPECT_EQ(gm->MustSave, 0);
}

TEST_F(FrameClocks, TheDungeonTimerRunsOnlyWhileADungeonBattleRuns) {
    // The game state stays Guild throughout: the timer follows these flags, not the state.
    gm->isDungeonAttack = true;
    gm->isBattleStarted = true;
    driver.Step(10);
    EXPECT_NEAR(gm->BattleTimer, 0.2f, 1e-4f);
    gm->isBattleEnded = true;
    driver.Step(10);
    EXPECT_NEAR(gm->BattleTimer, 0.2f, 1e-4f);
    // The end flag is taken back so that the missing dungeon attack alone must stop the timer.
    gm->isBattleEnded = false;
    gm->isDungeonAttack = false;
    driver.Step(10);
    EXPECT_NEAR(gm->BattleTimer, 0.2f, 1e-4f);
}

}  // namespace
