/*
 * Keeps sent events in one vector in the order they came, which the count and the latest-event
 * lookup scan by exact name.
 */
#include "support/FakeAnalytics.h"

namespace services {

std::optional<long long> FakeAnalytics::Event::Value(std::string_view key) const {
    for (const auto& [k, v] : values) {
        if (k == key) return v;
    }
    return std::nullopt;
}

void FakeAnalytics::SendEvent(std::string_view name, const AnalyticsValues& values) {
    events_.push_back(Event{std::string(name), values});
}

std::size_t FakeAnalytics::Count(std::string_view name) const {
    std::size_t n = 0;
    for (const Event& e : events_) {
        if (e.name == name) ++n;
    }
    return n;
}

const FakeAnalytics::Event* FakeAnalytics::Last(std::string_view name) const {
    for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
        // The pointer leads into events_, so a later SendEvent or Clear can leave it dangling;
        // read it before either.
        if (it->name == name) return &*it;
    }
    return nullptr;
}

}  // namespace services
