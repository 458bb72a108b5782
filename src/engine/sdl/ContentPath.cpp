/*
 * Turns a content name into the path of an existing regular file, trying the roots in their order
 * and answering every failure with an empty string.
 */
#include "engine/sdl/ContentPath.h"

#include <filesystem>
#include <system_error>

namespace engine::sdl {

std::string ResolveContentPath(std::string_view name, const std::vector<std::string>& roots) {
    if (name.empty()) return {};
    const std::filesystem::path p{std::string(name)};
    for (const auto& part : p) {
        if (part == "..") return {};
    }
    // With an error_code a failed check counts as no file instead of throwing.
    std::error_code ec;
    if (p.is_absolute()) return std::filesystem::is_regular_file(p, ec) ? p.string() : std::string();
    for (const std::string& root : roots) {
        const std::filesystem::path candidate = std::filesystem::path(root) / p;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    if (roots.empty() && std::filesystem::is_regular_file(p, ec)) return p.string();
    return {};
}

}  // namespace engine::sdl
