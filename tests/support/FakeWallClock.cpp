/*
 * Stores a local time and an offset, and derives UTC from the two. A mutex guards both, so other
 * threads may read the time while a test moves it.
 */
#include "support/FakeWallClock.h"

FakeWallClock::FakeWallClock() : now_(*engine::DateTime::FromParts(2024, 1, 1, 12, 0, 0)) {}

engine::DateTime FakeWallClock::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

engine::DateTime FakeWallClock::UtcNow() const {
    std::lock_guard lock(mutex_);
    // With local time 12:00 and an offset of 540 this gives 03:00 UTC.
    return now_.AddMinutes(-offsetMinutes_);
}

void FakeWallClock::Set(engine::DateTime localNow) {
    std::lock_guard lock(mutex_);
    now_ = localNow;
}

void FakeWallClock::SetUtcOffsetMinutes(int minutes) {
    // Local time stays as it is; changing the offset moves UTC instead.
    std::lock_guard lock(mutex_);
    offsetMinutes_ = minutes;
}

void FakeWallClock::AdvanceSeconds(double seconds) {
    std::lock_guard lock(mutex_);
    // Read and written under one lock, so that two advances at once both count.
    now_ = now_.AddSeconds(seconds);
}

void FakeWallClock::AdvanceMinutes(double minutes) {
    std::lock_guard lock(mutex_);
    now_ = now_.AddMinutes(minutes);
}

ScopedFakeClock::ScopedFakeClock() : clock_(std::make_shared<FakeWallClock>()) {
    engine::Clock::Set(clock_);
}

ScopedFakeClock::ScopedFakeClock(engine::DateTime localNow) : ScopedFakeClock() {
    clock_->Set(localNow);
}

ScopedFakeClock::~ScopedFakeClock() {
    engine::Clock::Set(nullptr);
}
