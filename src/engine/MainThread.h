#pragma once

#include <cstddef>
#include <functional>

namespace engine {

// Callbacks for the main thread. Services answer through it, so an answer always arrives during a
// later frame and never inside the call that asked. The runtime runs the due callbacks once a frame,
// right after input; callbacks posted while they run wait for the next frame.
class MainThread {
public:
    // Safe to call from any thread.
    static void Post(std::function<void()> fn, double delayRealSeconds = 0.0);
    // Runs every callback posted before this call whose delay has passed at `realNow` (seconds of
    // unscaled time since start). Exceptions are logged and dropped.
    static void RunDue(double realNow);
    static std::size_t Pending();
    static void Clear();
};

}  // namespace engine
