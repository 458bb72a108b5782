// The game-services state file in the profile (achievement progress, best scores).
#include <filesystem>

#include "FuzzSupport.h"
#include "services/LocalGameServices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::filesystem::path file = fuzz::InputFile(services::LocalGameServices::kStateFile, data, size);
    services::LocalGameServicesConfig config;
    config.folder = file.parent_path();
    config.achievements = {{"ach_a", "A", "a", false}, {"ach_b", "B", "b", true}};
    {
        services::LocalGameServices platform(config);
        // A file it could not read is kept aside, never lost.
        if (!std::filesystem::exists(file) && !std::filesystem::exists(file.string() + ".unreadable"))
            fuzz::Fail("the state file vanished");
    }
    fuzz::RemoveInputFolder(file);
    return 0;
}
