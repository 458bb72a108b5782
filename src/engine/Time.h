#pragma once

#include <cstdint>

namespace engine {

// The runtime's clocks. Time is kept in whole microseconds so that frame counts and waits add up
// exactly (fifty frames of 0.02 s are exactly one second).
class TimeState {
public:
    static constexpr double kFixedDeltaTime = 0.02;

    void Advance(double unscaledSeconds);

    std::int64_t frame() const { return frame_; }
    std::int64_t scaledTicks() const { return scaledTicks_; }
    std::int64_t unscaledTicks() const { return unscaledTicks_; }
    double time() const { return static_cast<double>(scaledTicks_) / 1e6; }
    double unscaledTime() const { return static_cast<double>(unscaledTicks_) / 1e6; }
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    static std::int64_t ToTicks(double seconds);

private:
    std::int64_t frame_ = 0;
    std::int64_t scaledTicks_ = 0;
    std::int64_t unscaledTicks_ = 0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
};

// The clocks of the current runtime (all zero when there is none).
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return static_cast<float>(TimeState::kFixedDeltaTime); }
    static double time();  // scaled seconds since start
    static double unscaledTime();
    static double realtimeSinceStartup() { return unscaledTime(); }
    static float timeScale();
    static void SetTimeScale(float scale);
    static std::int64_t frameCount();
};

}  // namespace engine
