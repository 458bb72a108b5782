// The save store opening a damaged file: whatever the file holds, the store opens (moving an
// unreadable file aside) and what is written then reads back.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "services/SqliteSaveStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static const std::filesystem::path folder =
        fuzz::Scratch() / ("guildhall-fuzz-store-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / services::SqliteSaveStore::kFileName;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        services::SqliteSaveStore store(file);
        for (const char* key : {"nGold", "nLevel", "nmyName"}) {
            store.Load(key);
            store.LoadInt(key);
            store.LoadDateTime(key);
        }
        if (!store.Save("fuzz", "value") || store.Load("fuzz") != "value")
            fuzz::Fail("a write does not read back");
        if (store.OnDisk() && !store.MovedAside().empty() && !std::filesystem::exists(store.MovedAside()))
            fuzz::Fail("the damaged file was not kept");
    }
    std::filesystem::remove_all(folder, ec);
    return 0;
}
