#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {

// The file a content name stands for: an absolute path as it is, a relative one under the first
// root that has it. Empty when no file exists, and for names that climb out of the roots ("..").
std::string ResolveContentPath(std::string_view name, const std::vector<std::string>& roots);

}  // namespace engine::sdl
