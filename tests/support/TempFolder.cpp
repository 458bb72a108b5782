#include "support/TempFolder.h"

#include <stdlib.h>

#include <string>
#include <system_error>

TempFolder::TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}

TempFolder::TempFolder(const std::filesystem::path& base) {
    std::string pattern = (base / "guildhall-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        // Tests then fail on their first file, with the folder named in the failure.
        path_ = base / "guildhall-test-unavailable";
        return;
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}
