#include "support/TempFolder.h"

#include <stdlib.h>

#include <string>
#include <system_error>

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "guildhall-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        // Tests then fail on their first file, with the folder named in the failure.
        path_ = std::filesystem::temp_directory_path() / "guildhall-test-unavailable";
        return;
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}
