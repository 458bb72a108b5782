#pragma once

#include "services/RewardedVideos.h"

namespace services {

// Where the drawing layer attaches the full-screen overlay of the simulated video. The overlay
// draws the countdown (SimulatedVideos::RemainingSeconds) and a skip button that calls
// SimulatedVideos::Skip. Each call comes on the main thread during a frame.
class VideoOverlayHook {
public:
    virtual ~VideoOverlayHook() = default;
    virtual void VideoStarted(double countdownSeconds) = 0;
    // Once per counted second, with the seconds left.
    virtual void VideoCountdown(double /*remainingSeconds*/) {}
    virtual void VideoEnded(AdResult result) = 0;
};

}  // namespace services
