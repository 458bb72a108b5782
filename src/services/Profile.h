#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// The player's profile folder: preferences, saves, the install id, usage statistics and the
// profile's settings overlay all live here. The folder is created on demand, not at construction,
// so naming a profile never touches the disk.
class Profile {
public:
    explicit Profile(std::filesystem::path folder);

    // $XDG_DATA_HOME/guildhall, else ~/.local/share/guildhall, else ./guildhall-profile.
    static std::filesystem::path DefaultFolder();
    // The folder named by "--profile DIR" (or "--profile=DIR"); the last one wins. Empty when absent.
    static std::optional<std::filesystem::path> FolderFromArgs(const std::vector<std::string>& args);
    // FolderFromArgs, else DefaultFolder.
    static Profile FromArgs(const std::vector<std::string>& args);

    const std::filesystem::path& Folder() const { return folder_; }

    // Creates the folder (and its parents) when missing. False, with a log line, when it cannot.
    bool Ensure() const;
    // A file directly in the folder; creates the folder first. Empty, with a log line, when the
    // name is not a plain file name (a path, "." or "..").
    std::filesystem::path File(std::string_view name) const;

private:
    std::filesystem::path folder_;
};

}  // namespace services
