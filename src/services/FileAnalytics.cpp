#include "services/FileAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/WallClock.h"

namespace services {

FileAnalytics::FileAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

FileAnalytics::~FileAnalytics() {
    if (fd_ >= 0) ::close(fd_);
}

void FileAnalytics::SendEvent(std::string_view name, const AnalyticsValues& values) {
    if (name.empty()) {
        engine::Log::Warning("usage event without a name dropped");
        return;
    }
    nlohmann::ordered_json line;
    line["time"] = engine::Clock::UtcNow().ToString();
    line["event"] = std::string(name);
    nlohmann::ordered_json vals = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values)
        vals[key] = value;
    line["values"] = std::move(vals);
    // Texts that are not UTF-8 are written with replacement characters rather than refused.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    if (fd_ < 0) fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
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
