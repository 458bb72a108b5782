/*
 * Keeps a bounded ring of log lines and a set of once-only keys behind one mutex. Write stores a
 * line before it looks at the print threshold, so Recent, Contains and Count also see lines that
 * were never printed, but not those already pushed out of the ring.
 */
#include "engine/Log.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <set>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::deque<LogLine> ring;
    std::set<std::string, std::less<>> once;
    std::size_t capacity = 2000;
    LogLevel printLevel = DefaultPrintLevel();

    // Read once, when the state is first built. An unset or unknown value gives Info, and "quiet"
    // equals "error", so errors are still printed.
    static LogLevel DefaultPrintLevel() {
        const char* env = std::getenv("GUILDHALL_LOG");
        if (env == nullptr) return LogLevel::Info;
        std::string v(env);
        if (v == "debug") return LogLevel::Debug;
        if (v == "warning") return LogLevel::Warning;
        if (v == "error" || v == "quiet") return LogLevel::Error;
        return LogLevel::Info;
    }
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.ring.push_back(LogLine{level, std::string(text)});
    while (s.ring.size() > s.capacity)
        s.ring.pop_front();
    if (level >= s.printLevel) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
}

void Log::Once(LogLevel level, std::string_view key, std::string_view text) {
    {
        // The lock ends with this block because Write takes the same non-recursive mutex; calling
        // it from inside would deadlock.
        LogState& s = State();
        std::lock_guard lock(s.mutex);
        // The key is claimed under the lock, so when two threads race with the same key only one
        // of them goes on to log.
        if (!s.once.emplace(key).second) return;
    }
    Write(level, text);
}

std::vector<LogLine> Log::Recent() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return {s.ring.begin(), s.ring.end()};
}

bool Log::Contains(std::string_view part) {
    return Count(part) > 0;
}

std::size_t Log::Count(std::string_view part) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::size_t n = 0;
    for (const LogLine& line : s.ring) {
        if (line.text.find(part) != std::string::npos) ++n;
    }
    return n;
}

void Log::Clear() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.ring.clear();
    s.once.clear();
}

void Log::SetPrintLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.printLevel = level;
}

void Log::SetCapacity(std::size_t lines) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Zero is raised to 1, so the newest line is always kept. Shrinking drops the oldest lines at
    // once.
    s.capacity = lines == 0 ? 1 : lines;
    while (s.ring.size() > s.capacity)
        s.ring.pop_front();
}

}  // namespace engine
