#pragma once

#include <filesystem>

// A fresh, empty folder under the system's temporary folder for one test (a profile, a store),
// removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    // Under `base` instead (a memory file system, say, where a sync costs nothing).
    explicit TempFolder(const std::filesystem::path& base);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};
