#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// A fresh folder of this process holding the input as the file `name`; the folder is emptied
// again at the next input, and at the end by the caller's RemoveInputFolder.
inline std::filesystem::path InputFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = Scratch() / ("guildhall-fuzz-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

inline void RemoveInputFolder(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::remove_all(file.parent_path(), ec);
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
