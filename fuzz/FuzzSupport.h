#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at each NUL: command-line arguments, or a value and its key.
inline std::vector<std::string> Parts(std::string_view text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '\0') {
            parts.emplace_back();
        } else {
            parts.back().push_back(c);
        }
    }
    return parts;
}

// A broken property: reported the way the sanitizers report, so the run stops with the input kept.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

// A memory file system where there is one: the file readers' targets write a file per input.
inline std::filesystem::path Scratch() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                         : std::filesystem::temp_directory_path();
}

// The readers log every refusal; a fuzz run prints only findings (a level above every real one).
inline void Quiet() {
    static const bool once = [] {
        engine::Log::SetPrintLevel(static_cast<engine::LogLevel>(100));
        engine::Log::SetCapacity(16);
        return true;
    }();
    (void)once;
}

}  // namespace fuzz
