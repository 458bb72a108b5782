/*
 * Drives the overlay against local game services and simulated videos, with a headless driver
 * supplying the frames. A test asks a service for a view or a video, steps the driver so the
 * overlay can react, then reads the panel texts or clicks a button in the panel. Sign-in comes
 * before a view is requested, and a video is shown once it is ready.
 */
#include "services/ServiceOverlay.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/ui/Button.h"
#include "support/HeadlessDriver.h"
#include "support/TempFolder.h"

namespace services {
namespace {

class ServiceOverlayTest : public ::testing::Test {
protected:
    ServiceOverlayTest() {
        LocalGameServicesConfig gc;
        gc.folder = folder.Path();
        // With no latency, a sign-in is answered within the three frames the tests step.
        gc.latencySeconds = 0.0;
        gc.achievements = {{"a.first", "First steps", "", false}, {"a.secret", "Secret", "", true}};
        gameServices = std::make_shared<LocalGameServices>(gc);
        SimulatedVideosConfig vc;
        vc.countdownSeconds = 3.0;
        vc.loadSeconds = 0.0;
        videos = std::make_shared<SimulatedVideos>(vc);
        overlay = ServiceOverlay::Attach(gameServices, videos);
    }

    // A failed ASSERT returns from this helper alone; the calling test carries on with its next
    // line.
    void ClickButtonOf(engine::Object* panel) {
        ASSERT_NE(panel, nullptr);
        auto* button = panel->GetComponentInChildren<engine::Button>();
        ASSERT_NE(button, nullptr);
        button->Click();
    }

    // Declared first because the constructor needs its path, and so destroyed last, after the
    // services that were given that path.
    TempFolder folder;
    testing_support::HeadlessDriver driver;
    std::shared_ptr<LocalGameServices> gameServices;
    std::shared_ptr<SimulatedVideos> videos;
    std::shared_ptr<ServiceOverlay> overlay;
};

TEST_F(ServiceOverlayTest, AchievementsViewListsProgressAndCloses) {
    bool signedIn = false;
    gameServices->Authenticate([&](bool ok) { signedIn = ok; });
    driver.Step(3);
    ASSERT_TRUE(signedIn);
    gameServices->ReportProgress("a.first", 100.0, {});
    gameServices->ShowAchievementsView();
    driver.Step(5);
    ASSERT_NE(overlay->viewPanel(), nullptr);
    // One of the two configured achievements is at 100, hence 1 / 2: the hidden one counts in the
    // total although its title is left out.
    EXPECT_NE(overlay->viewText().find("1 / 2 completed"), std::string::npos) << overlay->viewText();
    EXPECT_NE(overlay->viewText().find("First steps  100%"), std::string::npos);
    EXPECT_EQ(overlay->viewText().find("Secret"), std::string::npos);  // hidden until completed
    ClickButtonOf(overlay->viewPanel());
    driver.Step();
    EXPECT_EQ(overlay->viewPanel(), nullptr);
    // Closing from the button must also withdraw the request held by the service, not just remove
    // the panel.
    EXPECT_FALSE(gameServices->ViewRequested().has_value());
}

TEST_F(ServiceOverlayTest, LeaderboardViewShowsTheBestScore) {
    gameServices->Authenticate({});
    driver.Step(3);
    gameServices->ReportScore(420, "board", {});
    driver.Step(3);
    gameServices->ShowLeaderboardView("board");
    driver.Step(5);
    EXPECT_NE(overlay->viewText().find("Your best: 420"), std::string::npos) << overlay->viewText();
}

TEST_F(ServiceOverlayTest, VideoCountsDownAndSkipEndsIt) {
    videos->Initialize("game", true);
    ASSERT_TRUE(driver.StepUntil([&] { return videos->IsReady(); }, 30));
    std::optional<AdResult> result;
    videos->Show([&](AdResult r) { result = r; });
    driver.Step(3);
    ASSERT_NE(overlay->videoPanel(), nullptr);
    EXPECT_EQ(overlay->videoText(), "The reward comes in 3 s");
    ClickButtonOf(overlay->videoPanel());
    ASSERT_TRUE(driver.StepUntil([&] { return result.has_value(); }, 10));
    EXPECT_EQ(*result, AdResult::Skipped);
    driver.Step();
    EXPECT_EQ(overlay->videoPanel(), nullptr);
}

TEST_F(ServiceOverlayTest, VideoWatchedToTheEndFinishes) {
    videos->Initialize("game", true);
    ASSERT_TRUE(driver.StepUntil([&] { return videos->IsReady(); }, 30));
    std::optional<AdResult> result;
    videos->Show([&](AdResult r) { result = r; });
    // The limit has to outlast the 3 second countdown set in the fixture, so a longer countdown
    // needs a larger limit.
    ASSERT_TRUE(driver.StepUntil([&] { return result.has_value(); }, 400));
    EXPECT_EQ(*result, AdResult::Finished);
    driver.Step();
    EXPECT_EQ(overlay->videoPanel(), nullptr);
}

}  // namespace
}  // namespace services
