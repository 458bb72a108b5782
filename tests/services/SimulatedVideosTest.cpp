/*
 * Runs simulated videos through their life: initialize, load, show, then end by countdown, skip or
 * failure. Time moves only when a test runs frames, so the checks sit just before and just after
 * the moment something is due. Two observers are compared: the overlay hook, which is told at
 * once, and the callback given to Show, which must be answered exactly once and never from inside
 * Show or Skip.
 */
#include "services/SimulatedVideos.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "services/PlatformTestSupport.h"

namespace services {
namespace {

using platform_test::Frames;

// Keeps the hook calls in order, so a test can compare whole sequences and notice an extra call as
// well as a missing one.
struct RecordingOverlay : VideoOverlayHook {
    void VideoStarted(double countdownSeconds) override { started.push_back(countdownSeconds); }
    void VideoCountdown(double remainingSeconds) override { countdown.push_back(remainingSeconds); }
    void VideoEnded(AdResult result) override { ended.push_back(result); }
    std::vector<double> started;
    std::vector<double> countdown;
    std::vector<AdResult> ended;
};

class SimulatedVideosTest : public ::testing::Test {
protected:
    // Initialized, and run until its first video is loaded.
    std::unique_ptr<SimulatedVideos> MakeReady(SimulatedVideosConfig config = {}) {
        auto videos = std::make_unique<SimulatedVideos>(config);
        videos->Initialize("game-1234", true);
        // An EXPECT is used because the ASSERT macros need a function returning void; after a
        // failure the caller still gets a video source that is not ready.
        EXPECT_TRUE(frames.RunUntil([&] { return videos->IsReady(); }));
        return videos;
    }

    // Shows a video, checking that nothing answers inside Show, and collects every answer.
    void Show(SimulatedVideos& videos) {
        videos.Show([this](AdResult r) { results.push_back(r); });
        // This looks at all answers collected so far, so the helper can be called again only while
        // none has arrived.
        EXPECT_TRUE(results.empty()) << "answered inside Show";
    }

    Frames frames;
    std::vector<AdResult> results;
};

TEST_F(SimulatedVideosTest, NothingIsReadyBeforeInitialize) {
    SimulatedVideos videos;
    EXPECT_TRUE(videos.IsSupported());
    EXPECT_FALSE(videos.IsInitialized());
    EXPECT_FALSE(videos.IsReady());
    frames.RunFor(2.0);
    EXPECT_FALSE(videos.IsReady());

    // Showing without initialization still owes the caller an answer, which comes as Failed on the
    // next frame.
    Show(videos);
    frames.Frame();
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed});
}

TEST_F(SimulatedVideosTest, AVideoLoadsAfterInitialize) {
    SimulatedVideosConfig config;
    config.loadSeconds = 0.5;
    SimulatedVideos videos(config);
    videos.Initialize("game-1234", true);
    EXPECT_TRUE(videos.IsInitialized());
    EXPECT_TRUE(videos.TestMode());
    EXPECT_FALSE(videos.IsReady()) << "still loading";
    // The two runs reach 0.4 and 0.6 seconds, on either side of the 0.5 second load.
    frames.RunFor(0.4);
    EXPECT_FALSE(videos.IsReady());
    frames.RunFor(0.2);
    EXPECT_TRUE(videos.IsReady());
}

TEST_F(SimulatedVideosTest, InitializeNeedsAGameIdAndAPlatformWithVideos) {
    SimulatedVideos noId;
    noId.Initialize("", false);
    EXPECT_FALSE(noId.IsInitialized());

    SimulatedVideosConfig config;
    config.supported = false;
    SimulatedVideos unsupported(config);
    EXPECT_FALSE(unsupported.IsSupported());
    unsupported.Initialize("game-1234", false);
    frames.RunFor(1.0);
    // Unlike videos that are merely turned off, an unsupported platform does not even become
    // initialized.
    EXPECT_FALSE(unsupported.IsInitialized());
    EXPECT_FALSE(unsupported.IsReady());
}

TEST_F(SimulatedVideosTest, AWatchedVideoFinishesAfterTheCountdown) {
    auto videos = MakeReady();
    auto overlay = std::make_shared<RecordingOverlay>();
    videos->SetOverlayHook(overlay);

    Show(*videos);
    EXPECT_TRUE(videos->IsShowing());
    EXPECT_FALSE(videos->IsReady());
    // The default countdown is 5 seconds, and the hook hears of it before Show returns.
    EXPECT_EQ(overlay->started, std::vector<double>{5.0});
    frames.RunFor(4.5);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(videos->IsShowing());
    EXPECT_GT(videos->RemainingSeconds(), 0.0);

    ASSERT_TRUE(frames.RunUntil([&] { return !results.empty(); }, 2.0));
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Finished});
    EXPECT_FALSE(videos->IsShowing());
    // Whole seconds are reported between the ends: VideoStarted already carried the 5, and the end
    // is told by VideoEnded instead of a 0.
    EXPECT_EQ(overlay->countdown, (std::vector<double>{4.0, 3.0, 2.0, 1.0}));
    EXPECT_EQ(overlay->ended, std::vector<AdResult>{AdResult::Finished});

    // The next video loads.
    EXPECT_TRUE(frames.RunUntil([&] { return videos->IsReady(); }));
    // Running past another full countdown shows that loading the next video neither plays it nor
    // answers the old callback again.
    frames.RunFor(6.0);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(SimulatedVideosTest, AShortCountdownEndsOnItsFraction) {
    SimulatedVideosConfig config;
    config.countdownSeconds = 2.5;
    auto videos = MakeReady(config);
    Show(*videos);
    // The checks fall at 2.4 and 2.6 seconds; a countdown ending on whole seconds alone would
    // still be running at the second one.
    frames.RunFor(2.4);
    EXPECT_TRUE(results.empty());
    frames.RunFor(0.2);
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Finished});
}

TEST_F(SimulatedVideosTest, ASkippedVideoAnswersSkippedOnTheNextFrame) {
    auto videos = MakeReady();
    auto overlay = std::make_shared<RecordingOverlay>();
    videos->SetOverlayHook(overlay);
    Show(*videos);
    frames.RunFor(2.0);

    videos->Skip();
    EXPECT_TRUE(results.empty()) << "answered inside Skip";
    // Skip ends the showing state and tells the overlay immediately; the callback alone waits for
    // the next frame.
    EXPECT_FALSE(videos->IsShowing());
    EXPECT_EQ(overlay->ended, std::vector<AdResult>{AdResult::Skipped});
    frames.Frame();
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Skipped});

    // The countdown that was running never finishes it.
    frames.RunFor(6.0);
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Skipped});
    // With nothing showing, a skip has no effect and adds no answer.
    videos->Skip();
    frames.Frame();
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(SimulatedVideosTest, VideosTurnedOffNeverGetReadyAndFail) {
    SimulatedVideosConfig config;
    config.enabled = false;
    SimulatedVideos videos(config);
    videos.Initialize("game-1234", false);
    EXPECT_TRUE(videos.IsInitialized());
    frames.RunFor(2.0);
    EXPECT_FALSE(videos.IsReady());

    Show(videos);
    frames.Frame();
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed});
}

TEST_F(SimulatedVideosTest, AShowWhileOneIsPlayingFailsAndTheFirstGoesOn) {
    auto videos = MakeReady();
    Show(*videos);
    Show(*videos);
    frames.Frame();
    // The refusal of the second request arrives first, so it takes index 0 and the first video's
    // Finished takes index 1.
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed});
    ASSERT_TRUE(frames.RunUntil([&] { return results.size() == 2; }, 6.0));
    EXPECT_EQ(results[1], AdResult::Finished);
}

TEST_F(SimulatedVideosTest, AnOverlayCanSkipAsSoonAsItOpens) {
    struct SkippingOverlay : VideoOverlayHook {
        SimulatedVideos* videos = nullptr;
        // This runs while Show is still under way, so Show must have its playing state and
        // callback in place before it calls the hook, or the skip would find nothing to end.
        void VideoStarted(double) override { videos->Skip(); }
        void VideoEnded(AdResult) override {}
    };
    auto videos = MakeReady();
    auto overlay = std::make_shared<SkippingOverlay>();
    overlay->videos = videos.get();
    videos->SetOverlayHook(overlay);
    Show(*videos);
    frames.RunFor(6.0);
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Skipped});
}

}  // namespace
}  // namespace services
