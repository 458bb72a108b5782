#include "engine/WallClock.h"

#include <atomic>
#include <cstdint>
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
    std::atomic<std::uint64_t> sets{0};  // counts the Sets
};

ClockState& State() {
    static ClockState state;
    return state;
}

// Each thread holds a copy of the clock's pointer it last read, so a Set on another thread cannot
// destroy the clock underneath, and takes the lock only when a Set came since.
WallClock& HeldClock() {
    ClockState& s = State();
    thread_local std::shared_ptr<WallClock> held;
    thread_local std::uint64_t heldAt = 0;
    const std::uint64_t sets = s.sets.load(std::memory_order_acquire);
    if (!held || heldAt != sets) {
        std::lock_guard lock(s.mutex);
        held = s.current;
        heldAt = s.sets.load(std::memory_order_relaxed);
    }
    return *held;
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

// Kept for the second it was read in: a save stamps each of its values with it.
DateTime SystemWallClock::UtcNow() const {
    const std::time_t t = std::time(nullptr);
    thread_local std::time_t keptAt = 0;
    thread_local DateTime kept;
    if (t == keptAt && t != 0) return kept;
    std::tm tm{};
    if (gmtime_r(&t, &tm) == nullptr) return DateTime::FromUnixSeconds(static_cast<std::int64_t>(t));
    kept = FromTm(tm, t);
    keptAt = t;
    return kept;
}

DateTime Clock::Now() {
    return HeldClock().Now();
}
DateTime Clock::UtcNow() {
    return HeldClock().UtcNow();
}

void Clock::Set(std::shared_ptr<WallClock> clock) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.current = clock ? std::move(clock) : s.system;
    s.sets.fetch_add(1, std::memory_order_release);
}

// The reference stays valid until this thread reads the clock again after a Set.
WallClock& Clock::Current() {
    return HeldClock();
}

}  // namespace engine
