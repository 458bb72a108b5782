#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace content_test {

inline const char* const kLanguages[] = {"Korean", "English", "Japanese"};

// A delivered content file (a path below content/) as JSON; null when it cannot be opened, and
// discarded for invalid UTF-8 or JSON, which the callers report.
inline nlohmann::json LoadContent(const std::string& relative) {
    std::ifstream in(std::string(GUILDHALL_SOURCE_DIR) + "/content/" + relative);
    if (!in) return nlohmann::json();
    return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace content_test
