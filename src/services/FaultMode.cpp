/*
 * Converts fault modes to and from their setting texts. Case is ignored but spaces are not, so
 * "Error" is recognised and " error" gives an empty result.
 */
#include "services/FaultMode.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace services {

std::optional<FaultMode> ParseFaultMode(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "none") return FaultMode::None;
    if (lower == "unreachable") return FaultMode::Unreachable;
    if (lower == "error") return FaultMode::Error;
    return std::nullopt;
}

std::string_view FaultModeName(FaultMode mode) {
    switch (mode) {
        case FaultMode::None:
            return "none";
        case FaultMode::Unreachable:
            return "unreachable";
        case FaultMode::Error:
            return "error";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "none";
}

}  // namespace services
