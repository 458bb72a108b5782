#include "engine/WallClock.h"

#include <ctime>
#include <mutex>

#include "engine/Log.h"

namespace engine {
namespace {

DateTime FromTm(const std::tm& tm, std::time_t fallback) {
    // A leap second (tm_sec 60) is shown as the last second of its minute.
    const int second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
    if (auto dt = DateTime::FromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                                      second)) {
        return *dt;
    }
    Log::Once(LogLevel::Warning, "WallClock.range", "WallClock: system time outside the date range, clamped");
    return DateTime::FromUnixSeconds(static_cast<std::int64_t>(fallback));
}

struct ClockState {
    std::mutex mutex;
    std::shared_ptr<WallClock> system = std::make_shared<SystemWallClock>();
    std::shared_ptr<WallClock> current = system;
};

ClockState& State() {
    static ClockState state;
    return state;
}

std::shared_ptr<WallClock> CurrentShared() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    return s.current;
}

}  // namespace

DateTime SystemWallClock::Now() const {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) {
        Log::Once(LogLevel::Warning, "WallClock.local", "WallClock: local time unavailable, using UTC");
        return UtcNow();
    }
    return FromTm(tm, t);
}

DateTime SystemWallClock::UtcNow() const {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    if (gmtime_r(&t, &tm) == nullptr) return DateTime::FromUnixSeconds(static_cast<std::int64_t>(t));
    return FromTm(tm, t);
}

// The clock is held through a copy of its pointer for the call, so a Set on another thread cannot
// destroy it underneath.
DateTime Clock::Now() {
    return CurrentShared()->Now();
}
DateTime Clock::UtcNow() {
    return CurrentShared()->UtcNow();
}

void Clock::Set(std::shared_ptr<WallClock> clock) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.current = clock ? std::move(clock) : s.system;
}

// The reference stays valid until the next Set.
WallClock& Clock::Current() {
    return *CurrentShared();
}

}  // namespace engine
