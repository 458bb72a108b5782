// The save store opening a damaged file: whatever the file holds, the store opens (moving an
// unreadable file aside) and what is written then reads back.
#include <filesystem>

#include "FuzzSupport.h"
#include "services/SqliteSaveStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::filesystem::path file = fuzz::InputFile(services::SqliteSaveStore::kFileName, data, size);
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
    fuzz::RemoveInputFolder(file);
    return 0;
}
