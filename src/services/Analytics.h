#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

// A usage-statistics event's named integer values, in the order given.
using AnalyticsValues = std::vector<std::pair<std::string, long long>>;

// Usage statistics: named events ("StageClear", "HeroSummon" ...) with named integer values.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void SendEvent(std::string_view name, const AnalyticsValues& values = {}) = 0;
};

}  // namespace services
