#pragma once

#include <optional>
#include <string_view>

namespace services {

// How a simulated hosted service misbehaves, chosen by setting.
enum class FaultMode {
    None,         // answers normally
    Unreachable,  // every call answers with a network error
    Error,        // every call answers with a server error
};

// "none", "unreachable" or "error" (any case); empty for anything else.
std::optional<FaultMode> ParseFaultMode(std::string_view text);
std::string_view FaultModeName(FaultMode mode);

}  // namespace services
