// The game-services state file in the profile (achievement progress, best scores).
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "services/LocalGameServices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static const std::filesystem::path folder =
        fuzz::Scratch() / ("guildhall-fuzz-services-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / services::LocalGameServices::kStateFile;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    services::LocalGameServicesConfig config;
    config.folder = folder;
    config.achievements = {{"ach_a", "A", "a", false}, {"ach_b", "B", "b", true}};
    {
        services::LocalGameServices platform(config);
        // A file it could not read is kept aside, never lost.
        if (!std::filesystem::exists(file) && !std::filesystem::exists(file.string() + ".unreadable"))
            fuzz::Fail("the state file vanished");
    }
    std::filesystem::remove_all(folder, ec);
    return 0;
}
