#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Input.h"
#include "engine/MathTypes.h"
#include "engine/Runtime.h"
#include "support/FakeWallClock.h"

namespace testing_support {

// Runs the runtime without a window: fixed frame time, seeded generator, fake wall clock and
// injected pointer and key input. Each driver starts from clean input, callbacks and log.
class HeadlessDriver {
public:
    explicit HeadlessDriver(double frameSeconds = 0.02, std::uint32_t seed = 12345);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    engine::Runtime& runtime() { return *runtime_; }
    FakeWallClock& clock() { return clock_.clock(); }

    void Step(int frames = 1);
    // Steps until `done` holds (checked after each frame); false when it did not within `maxFrames`.
    bool StepUntil(const std::function<bool()>& done, int maxFrames);
    void SetFrameSeconds(double seconds) { frameSeconds_ = seconds; }
    double frameSeconds() const { return frameSeconds_; }
    void SetTimeScale(float scale);
    void Seed(std::uint32_t seed);

    // Input takes effect on the next Step.
    void PressPointer(engine::Vec2 screen);
    void ReleasePointer(engine::Vec2 screen);
    void MovePointer(engine::Vec2 screen);
    void Tap(engine::Vec2 screen);  // press, one frame, release, one frame
    void PressKey(engine::Key key);
    void ReleaseKey(engine::Key key);
    void TapKey(engine::Key key);  // press, one frame, release, one frame
    void Back() { TapKey(engine::Key::Escape); }
    void TypeText(const std::string& utf8);

private:
    ScopedFakeClock clock_;
    std::unique_ptr<engine::Runtime> runtime_;
    double frameSeconds_;
};

}  // namespace testing_support
