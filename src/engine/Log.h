#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The debug log. Every line is kept in a ring of recent lines (tests read it) and printed to
// stderr when its level reaches the print threshold.
class Log {
public:
    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Logs a line once per distinct key for the life of the program (or until Clear).
    static void Once(LogLevel level, std::string_view key, std::string_view text);

    static std::vector<LogLine> Recent();
    static bool Contains(std::string_view part);
    static std::size_t Count(std::string_view part);
    static void Clear();

    static void SetPrintLevel(LogLevel level);
    static void SetCapacity(std::size_t lines);
};

}  // namespace engine
