#include "services/FileAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/WallClock.h"

namespace services {

namespace {

// Printable ASCII without quote or backslash: such a text stands in the line as it is.
bool Plain(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
}

// The line of one event, in the bytes nlohmann's compact dump gives. The usual event (plain names,
// distinct keys) is written directly; anything else goes through the library, which escapes,
// replaces text that is not UTF-8 and keeps one value for a key given twice.
std::string EventLine(const std::string& time, std::string_view name, const AnalyticsValues& values) {
    bool plain = Plain(time) && Plain(name);
    for (std::size_t i = 0; plain && i < values.size(); ++i) {
        plain = Plain(values[i].first);
        for (std::size_t j = 0; plain && j < i; ++j)
            plain = values[j].first != values[i].first;
    }
    if (plain) {
        std::string text;
        text.reserve(48 + name.size() + 24 * values.size());
        text.append(R"({"time":")")
            .append(time)
            .append(R"(","event":")")
            .append(name)
            .append(R"(","values":{)");
        char digits[24];
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0) text.push_back(',');
            text.push_back('"');
            text.append(values[i].first).append("\":");
            const auto end = std::to_chars(digits, digits + sizeof digits, values[i].second).ptr;
            text.append(digits, end);
        }
        text.append("}}\n");
        return text;
    }
    nlohmann::ordered_json line;
    line["time"] = time;
    line["event"] = std::string(name);
    nlohmann::ordered_json vals = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values)
        vals[key] = value;
    line["values"] = std::move(vals);
    // Texts that are not UTF-8 are written with replacement characters rather than refused.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

int OpenForAppend(const std::filesystem::path& file) {
    return ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

}  // namespace

// Opened here, so that the first event (a battle's outcome frame) only writes.
FileAnalytics::FileAnalytics(std::filesystem::path file)
    : file_(std::move(file)), fd_(OpenForAppend(file_)) {}

void DroppedAnalytics::SendEvent(std::string_view name, const AnalyticsValues&) {
    if (name.empty()) engine::Log::Warning("usage event without a name dropped");
}

FileAnalytics::~FileAnalytics() {
    if (fd_ >= 0) ::close(fd_);
}

void FileAnalytics::SendEvent(std::string_view name, const AnalyticsValues& values) {
    if (name.empty()) {
        engine::Log::Warning("usage event without a name dropped");
        return;
    }
    const std::string text = EventLine(engine::Clock::UtcNow().ToString(), name, values);

    if (fd_ < 0) fd_ = OpenForAppend(file_);
    bool ok = false;
    if (fd_ >= 0) {
        ok = ::write(fd_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (!ok) {
            // Opened again next time: the file may have gone, or the disk filled up meanwhile.
            ::close(fd_);
            fd_ = -1;
        }
    }
    if (!ok && !failedBefore_) {
        failedBefore_ = true;
        engine::Log::Error("usage events cannot be written to " + file_.string());
    }
    if (ok) failedBefore_ = false;
}

}  // namespace services
