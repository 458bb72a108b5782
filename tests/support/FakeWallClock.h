#pragma once

#include <memory>
#include <mutex>

#include "engine/DateTime.h"
#include "engine/WallClock.h"

// A wall clock that only moves when a test moves it. It starts at 2024-01-01 12:00:00 local time
// with local time equal to UTC.
class FakeWallClock : public engine::WallClock {
public:
    FakeWallClock();

    engine::DateTime Now() const override;
    engine::DateTime UtcNow() const override;  // Now minus the offset

    void Set(engine::DateTime localNow);
    // Minutes that local time is ahead of UTC (540 for UTC+9).
    void SetUtcOffsetMinutes(int minutes);
    void AdvanceSeconds(double seconds);
    void AdvanceMinutes(double minutes);

private:
    mutable std::mutex mutex_;
    engine::DateTime now_;
    int offsetMinutes_ = 0;
};

// Installs a fresh FakeWallClock as the program's clock for the life of the scope, then restores
// the system clock.
class ScopedFakeClock {
public:
    ScopedFakeClock();
    explicit ScopedFakeClock(engine::DateTime localNow);
    ~ScopedFakeClock();
    ScopedFakeClock(const ScopedFakeClock&) = delete;
    ScopedFakeClock& operator=(const ScopedFakeClock&) = delete;

    FakeWallClock& clock() { return *clock_; }

private:
    std::shared_ptr<FakeWallClock> clock_;
};
