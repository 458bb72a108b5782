#pragma once

#include <filesystem>
#include <string_view>

namespace services {

// The profile holds the player's own data (progress, accounts, password hashes, mails): what we
// create there is readable by its owner only, files 0600 and folders 0700.
namespace private_files {

// Creates the missing folders of `folder`, each 0700; true when it is a folder afterwards.
bool CreateFolders(const std::filesystem::path& folder);
// Creates `file` empty with 0600 when it does not exist yet (SQLite then makes its companions
// with the same mode); true when it exists afterwards.
bool CreateFile(const std::filesystem::path& file);
// Writes `text` into `file`, created 0600 or truncated; true when all of it was written.
bool WriteFile(const std::filesystem::path& file, std::string_view text);

}  // namespace private_files
}  // namespace services
