#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "engine/MainThread.h"
#include "support/TempFolder.h"

namespace services::platform_test {

using ScratchFolder = ::TempFolder;

// Stands in for the frame runtime: each Frame runs the main-thread callbacks due at the next
// frame's time.
class Frames {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    Frames() { engine::MainThread::Clear(); }
    ~Frames() { engine::MainThread::Clear(); }

    void Frame() {
        now_ += kFrameSeconds;
        engine::MainThread::RunDue(now_);
    }
    // Runs frames until `seconds` of real time have passed.
    void RunFor(double seconds) {
        const double end = now_ + seconds;
        while (now_ < end)
            Frame();
    }
    // Runs frames until `done` holds or `maxSeconds` have passed; tells whether it holds.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 10.0) {
        const double end = now_ + maxSeconds;
        while (!done() && now_ < end)
            Frame();
        return done();
    }
    double Now() const { return now_; }

private:
    double now_ = 0.0;
};

}  // namespace services::platform_test
