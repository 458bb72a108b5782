#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Reads a delivered list of picture names: a JSON array of texts.
class PictureList {
public:
    // Empty, logged, when the file is missing or not such a list.
    static std::optional<std::vector<std::string>> Load(std::string_view relativePath);
    static std::optional<std::vector<std::string>> Parse(std::string_view json, std::string& why);
};

}  // namespace game
