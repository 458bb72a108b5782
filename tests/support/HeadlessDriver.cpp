/*
 * Steps the engine's runtime by hand with a set frame time, clock and random seed. The input
 * methods only feed engine::Input, and a later Step lets the runtime act on it. Shared engine
 * state is reset before the runtime is made and again after it is gone, so one test does not leak
 * into the next.
 */
#include "support/HeadlessDriver.h"

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Random.h"
#include "engine/Template.h"

namespace testing_support {

HeadlessDriver::HeadlessDriver(double frameSeconds, std::uint32_t seed) : frameSeconds_(frameSeconds) {
    engine::Input::Reset();
    engine::MainThread::Clear();
    engine::Log::Clear();
    // Seed and clock are set before the runtime exists, so whatever its creation reads from them
    // is repeatable.
    engine::Random::Seed(seed);
    clock_.clock().Set(*engine::DateTime::FromParts(2026, 1, 5, 12, 0, 0));
    runtime_ = std::make_unique<engine::Runtime>();
}

HeadlessDriver::~HeadlessDriver() {
    // Destroyed first, so that anything its teardown leaves in the shared state is cleared below.
    runtime_.reset();
    engine::Input::Reset();
    engine::MainThread::Clear();
    engine::Templates::Clear();
}

void HeadlessDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        runtime_->Step(frameSeconds_);
}

bool HeadlessDriver::StepUntil(const std::function<bool()>& done, int maxFrames) {
    // The condition is not asked before the first frame, so one that already holds still costs a
    // step.
    for (int i = 0; i < maxFrames; ++i) {
        Step();
        if (done()) return true;
    }
    return false;
}

void HeadlessDriver::SetTimeScale(float scale) {
    runtime_->time().SetTimeScale(scale);
}
void HeadlessDriver::Seed(std::uint32_t seed) {
    engine::Random::Seed(seed);
}

void HeadlessDriver::PressPointer(engine::Vec2 screen) {
    engine::Input::FeedPointerDown(screen);
}
void HeadlessDriver::ReleasePointer(engine::Vec2 screen) {
    engine::Input::FeedPointerUp(screen);
}
void HeadlessDriver::MovePointer(engine::Vec2 screen) {
    engine::Input::FeedPointerMove(screen);
}

void HeadlessDriver::Tap(engine::Vec2 screen) {
    PressPointer(screen);
    // The frame in between lets the runtime see the pointer held before it is released.
    Step();
    ReleasePointer(screen);
    Step();
}

void HeadlessDriver::PressKey(engine::Key key) {
    engine::Input::FeedKeyDown(key);
}
void HeadlessDriver::ReleaseKey(engine::Key key) {
    engine::Input::FeedKeyUp(key);
}

void HeadlessDriver::TapKey(engine::Key key) {
    PressKey(key);
    Step();
    ReleaseKey(key);
    Step();
}

void HeadlessDriver::TypeText(const std::string& utf8) {
    engine::Input::FeedText(utf8);
}

}  // namespace testing_support
