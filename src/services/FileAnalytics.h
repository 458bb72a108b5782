#pragma once

#include <filesystem>

#include "services/Analytics.h"

namespace services {

// Appends each event as one JSON line to a file, normally <profile>/analytics.jsonl:
//   {"time":"2024-05-01 12:00:00","event":"StageClear","values":{"stage":3,"turns":12}}
// The time is the wall clock's UTC date-time. A line is written whole with one append, so a crash
// never leaves half a line behind a whole one. The file is opened (made if missing) with the writer
// and kept open for appending; when that fails, or after a failed write, it is opened again at the
// next event.
class FileAnalytics : public Analytics {
public:
    explicit FileAnalytics(std::filesystem::path file);
    ~FileAnalytics() override;
    FileAnalytics(const FileAnalytics&) = delete;
    FileAnalytics& operator=(const FileAnalytics&) = delete;

    static constexpr const char* kFileName = "analytics.jsonl";

    void SendEvent(std::string_view name, const AnalyticsValues& values = {}) override;

private:
    std::filesystem::path file_;
    int fd_ = -1;
    bool failedBefore_ = false;
};

// The usage events of a run that keeps nothing (a headless battle on a throwaway profile): checked
// as the file's are, then dropped.
class DroppedAnalytics final : public Analytics {
public:
    void SendEvent(std::string_view name, const AnalyticsValues& values = {}) override;
};

}  // namespace services
