#pragma once

#include <memory>

#include "engine/DateTime.h"

namespace engine {

// The wall clock, a replaceable service: tests install a fake.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual DateTime Now() const = 0;     // local date-time
    virtual DateTime UtcNow() const = 0;  // the same instant in UTC
};

// The system clock.
class SystemWallClock : public WallClock {
public:
    DateTime Now() const override;
    DateTime UtcNow() const override;
};

// The current wall clock of the program.
class Clock {
public:
    static DateTime Now();
    static DateTime UtcNow();
    static void Set(std::shared_ptr<WallClock> clock);  // null restores the system clock
    static WallClock& Current();
};

}  // namespace engine
