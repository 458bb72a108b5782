#pragma once

#include <memory>
#include <string>

#include "services/RewardedVideos.h"
#include "services/VideoOverlayHook.h"

namespace services {

struct SimulatedVideosConfig {
    bool supported = true;          // the platform has videos at all
    bool enabled = true;            // off: no video is ever ready and a show fails
    double countdownSeconds = 5.0;  // length of a video, in real seconds
    double loadSeconds = 0.5;       // after Initialize and after each show, until a video is ready
};

// Rewarded videos played as a full-screen overlay with a countdown that the player may skip. The
// countdown runs on main-thread callbacks in steps of a second of real time. The overlay itself is
// drawn by whoever attaches a VideoOverlayHook.
class SimulatedVideos final : public RewardedVideos {
public:
    enum class Phase { NotInitialized, Loading, Ready, Playing };

    explicit SimulatedVideos(SimulatedVideosConfig config = {});
    ~SimulatedVideos() override;
    SimulatedVideos(const SimulatedVideos&) = delete;
    SimulatedVideos& operator=(const SimulatedVideos&) = delete;

    void Initialize(std::string gameId, bool testMode) override;
    bool IsSupported() const override;
    bool IsInitialized() const override;
    bool IsReady() const override;
    void Show(ResultCallback done) override;

    // The player skips the playing video; it answers Skipped on the next frame.
    void Skip();
    bool IsShowing() const;
    // Of the playing video, counted down in whole steps; 0 when none plays.
    double RemainingSeconds() const;
    Phase CurrentPhase() const;
    bool TestMode() const;
    void SetOverlayHook(std::shared_ptr<VideoOverlayHook> hook);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace services
