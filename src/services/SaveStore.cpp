#include "services/SaveStore.h"

#include <string>

#include "engine/Log.h"

namespace services {
namespace {

const char* KindName(std::int64_t kind) {
    switch (kind) {
        case static_cast<int>(SaveKind::Text):
            return "a text";
        case static_cast<int>(SaveKind::Int):
            return "an integer";
        case static_cast<int>(SaveKind::Bool):
            return "a flag";
        case static_cast<int>(SaveKind::DateTime):
            return "a date-time";
        default:
            return "an unknown kind of value";
    }
}

}  // namespace

void LogKindMismatch(std::string_view key, std::int64_t stored, SaveKind asked) {
    engine::Log::Warning("save store: key " + std::string(key) + " holds " + KindName(stored) + ", not " +
                         KindName(static_cast<int>(asked)));
}

}  // namespace services
