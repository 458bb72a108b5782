// The exact bytes a saved value leaves in the save file, for a fixed value, stamp and fillers:
// files written by earlier versions must go on loading, and files written now must load in them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Runtime.h"
#include "progress/PlayerData.h"
#include "progress/g1.h"
#include "services/Services.h"
#include "services/SqliteSaveStore.h"
#include "support/FakeServices.h"
#include "support/HeadlessDriver.h"
#include "support/NamedCase.h"
#include "support/TempFolder.h"

using game::PlayerData;
using game::Vavevuroz::g1;

namespace {

// The blob stored under `key`, as hex, read from the file with a connection of its own.
std::string StoredHex(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::string hex;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* get = nullptr;
        sqlite3_prepare_v2(db, "SELECT kind, text FROM save_values WHERE key = ?1", -1, &get, nullptr);
        sqlite3_bind_text(get, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (get != nullptr && sqlite3_step(get) == SQLITE_ROW && sqlite3_column_int(get, 0) == 0) {
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(get, 1));
            const int n = sqlite3_column_bytes(get, 1);
            char two[3];
            for (int i = 0; i < n; ++i) {
                std::snprintf(two, sizeof two, "%02x", bytes[i]);
                hex += two;
            }
        }
        sqlite3_finalize(get);
    }
    sqlite3_close(db);
    return hex;
}

struct Stored {
    std::string key;
    std::string value;
    std::string hex;  // the file's bytes
};
using StoredCase = testing_support::NamedCase<Stored>;

class StoredBytes : public ::testing::TestWithParam<StoredCase> {
protected:
    void TearDown() override { g1::SetFillerSource({}); }
};

TEST_P(StoredBytes, AreExactlyTheKnownForm) {
    const Stored& c = GetParam().value;
    TempFolder profile;
    const auto file = profile / services::SqliteSaveStore::kFileName;
    testing_support::FakeServices fakes;
    services::ServiceSet set = services::Services::set();
    set.saves = std::make_shared<services::SqliteSaveStore>(file);
    services::Services::Install(set);
    testing_support::HeadlessDriver driver;
    driver.clock().Set(*engine::DateTime::FromParts(2026, 1, 5, 12, 34, 56));
    // Fillers 32, 41, 50, ... 113, 32, ...: a known sequence within their range.
    int next = 0;
    g1::SetFillerSource([&next] {
        const char16_t unit = static_cast<char16_t>(32 + (next * 9) % 90);
        ++next;
        return unit;
    });
    PlayerData& record = driver.runtime().CreateObject("PlayerData").AddComponent<PlayerData>();
    record.SetUserData(c.key, c.value, true);
    EXPECT_EQ(StoredHex(file, c.key), c.hex);
    // And it reads back as the value it was.
    EXPECT_EQ(record.getValue(c.key), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredBytes,
    ::testing::Values(
        StoredCase{"Number",
                   {"nGold", "123456",
                    "210032003000320036002d00300031002d00300035002000310032003a00330034003a00350036005b002f00"
                    "5d0087004000490052005b0064006d0076007f00880091004000490052005b0064006d0076007f0088009100"
                    "4000490052005b0064006d0076005e02ba00c10072007f007f008b0095009a00a600b400a800c200cc01ab00"
                    "ae00b900c900ce00d900"}},
        StoredCase{"Korean",
                   {"nmyName", "길드 마스터 힣",
                    "210032003000320036002d00300031002d00300035002000310032003a00330034003a00350036005b002f00"
                    "5d0085004000490052005b0064006d0076007f00880091004000490052005b0064006d0076007f0088009100"
                    "4000490052005b0064006d0076005e02ba00c10072007f007f008b0095009a00a600b4001403a9ae57b5ac00"
                    "56ba3cc3d7d1cb0058d8"}},
        StoredCase{"Empty",
                   {"nAskedRate", "",
                    "210032003000320036002d00300031002d00300035002000310032003a00330034003a00350036005b002f00"
                    "5d008d004000490052005b0064006d0076007f00880091004000490052005b0064006d0076007f0088009100"
                    "4000490052005b0064006d0076005e02ba00c10072007f007f008b0095009a00a600b400a800c20072008300"
                    "85008f009e00a200ff02"}}),
    testing_support::CaseName());

}  // namespace
