#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/Analytics.h"

namespace services {

// Records usage events for tests to read.
class FakeAnalytics final : public Analytics {
public:
    struct Event {
        std::string name;
        AnalyticsValues values;
        // The named value; empty when the event has none of that name.
        std::optional<long long> Value(std::string_view key) const;
    };

    void SendEvent(std::string_view name, const AnalyticsValues& values = {}) override;

    const std::vector<Event>& Events() const { return events_; }
    std::size_t Count(std::string_view name) const;
    // The latest event of that name; null when none was sent.
    const Event* Last(std::string_view name) const;
    void Clear() { events_.clear(); }

private:
    std::vector<Event> events_;
};

}  // namespace services
