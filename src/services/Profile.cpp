#include "services/Profile.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "engine/Log.h"
#include "services/PrivateFiles.h"

namespace services {

Profile::Profile(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path Profile::DefaultFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty or relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
    if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "guildhall";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "guildhall";
    }
    return std::filesystem::path("guildhall-profile");
}

// The last use wins, and "--profile" takes the next argument whatever it looks like.
// "--profile=/tmp/a" is cut after its 10-character prefix to "/tmp/a".
std::optional<std::filesystem::path> Profile::FolderFromArgs(const std::vector<std::string>& args) {
    std::optional<std::filesystem::path> found;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--profile") {
            if (i + 1 < args.size()) {
                found = args[i + 1];
                ++i;
            } else {
                engine::Log::Warning("--profile needs a folder; ignored");
            }
        } else if (a.rfind("--profile=", 0) == 0) {
            found = a.substr(10);
        }
    }
    // Tested after the loop, so an empty last value also discards an earlier valid one and the
    // default applies.
    if (found && found->empty()) {
        engine::Log::Warning("--profile with an empty folder; ignored");
        found.reset();
    }
    return found;
}

Profile Profile::FromArgs(const std::vector<std::string>& args) {
    if (auto folder = FolderFromArgs(args)) return Profile(*folder);
    return Profile(DefaultFolder());
}

bool Profile::Ensure() const {
    std::error_code ec;
    if (std::filesystem::is_directory(folder_, ec)) return true;
    if (!private_files::CreateFolders(folder_)) {
        ec = std::error_code(errno, std::generic_category());
        engine::Log::Error("profile folder " + folder_.string() + " cannot be created: " + ec.message());
        return false;
    }
    engine::Log::Info("profile folder " + folder_.string() + " created");
    return true;
}

// "device-id" is accepted, "a/b" is refused for its parent part. A refused name gives an empty
// path, which callers must expect.
std::filesystem::path Profile::File(std::string_view name) const {
    Ensure();
    std::filesystem::path file(name);
    // Only plain names: the profile never hands out a path outside its folder.
    if (name.empty() || file.has_parent_path() || file.is_absolute() || name == "." || name == "..") {
        engine::Log::Error("profile file name refused: " + std::string(name));
        return {};
    }
    return folder_ / file;
}

}  // namespace services
