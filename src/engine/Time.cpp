/*
 * Advances a scaled and an unscaled clock by whole microseconds per frame, and lets the static
 * Time functions read those of the current runtime, with fixed values when there is none.
 */
#include "engine/Time.h"

#include <cmath>

#include "engine/Runtime.h"

namespace engine {

std::int64_t TimeState::ToTicks(double seconds) {
    if (!(seconds > 0.0)) return 0;  // negative and NaN waits last one frame
    // The cap keeps the product at 1e18, which fits in 64 bits.
    if (seconds > 1e12) seconds = 1e12;
    return std::llround(seconds * 1e6);
}

void TimeState::Advance(double unscaledSeconds) {
    const std::int64_t unscaled = ToTicks(unscaledSeconds);
    // Scales the rounded ticks: 16667 at half speed is 8333.5 and becomes 8334.
    const auto scaled = static_cast<std::int64_t>(std::llround(static_cast<double>(unscaled) * timeScale_));
    ++frame_;
    unscaledTicks_ += unscaled;
    scaledTicks_ += scaled;
    // Both deltas come from the rounded ticks, so they match what the clocks gained.
    unscaledDeltaTime_ = static_cast<float>(static_cast<double>(unscaled) / 1e6);
    deltaTime_ = static_cast<float>(static_cast<double>(scaled) / 1e6);
}

namespace {
const TimeState* State() {
    Runtime* r = Runtime::Current();
    return r == nullptr ? nullptr : &r->time();
}
}  // namespace

float Time::deltaTime() {
    return State() ? State()->deltaTime() : 0.0f;
}
float Time::unscaledDeltaTime() {
    return State() ? State()->unscaledDeltaTime() : 0.0f;
}
double Time::time() {
    return State() ? State()->time() : 0.0;
}
double Time::unscaledTime() {
    return State() ? State()->unscaledTime() : 0.0;
}
float Time::timeScale() {
    return State() ? State()->timeScale() : 1.0f;
}
std::int64_t Time::frameCount() {
    return State() ? State()->frame() : 0;
}

void Time::SetTimeScale(float scale) {
    if (Runtime* r = Runtime::Current()) r->time().SetTimeScale(scale);
}

}  // namespace engine
