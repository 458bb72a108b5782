#include "services/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "services/SqlitePreferenceStore.h"
#include "support/TempFolder.h"

namespace services {
namespace {

// Everything a preference store answers to one scripted run, as text, so two stores can be compared.
std::vector<std::string> Answers(PreferenceStore& store) {
    std::vector<std::string> said;
    const auto has = [&](std::string_view key) { said.push_back(store.HasKey(key) ? "has" : "none"); };
    const auto all = [&](std::string_view key) {
        has(key);
        said.push_back(std::to_string(store.GetInt(key, -7)));
        said.push_back(std::to_string(store.GetFloat(key, -0.25f)));
        said.push_back("text:" + store.GetString(key, "fallback"));
    };
    store.SetInt("Language", 2);
    store.SetFloat("MusicVolume", 0.35f);
    store.SetFloat("tiny", 1e-30f);
    store.SetString("Name", "용사 ギルド \U0001F409");
    store.SetString("empty", "");
    for (const char* key : {"Language", "MusicVolume", "tiny", "Name", "empty", "missing", ""})
        all(key);
    // A new kind replaces the old one; the old kind reads as the default.
    store.SetString("Language", "2");
    all("Language");
    store.SetFloat("Language", -1.5f);
    all("Language");
    store.SetInt("useCloudSave", 1);
    store.SetInt("useCloudSave", 0);
    all("useCloudSave");
    store.DeleteKey("useCloudSave");
    store.DeleteKey("never there");
    all("useCloudSave");
    store.Save();
    all("Name");
    store.DeleteAll();
    for (const char* key : {"Language", "MusicVolume", "Name"})
        all(key);
    store.SetInt("after", 4);
    all("after");
    return said;
}

TEST(MemoryPreferenceStore, AnswersEveryCallAsTheFileStoreDoes) {
    const TempFolder folder;
    SqlitePreferenceStore file(folder / SqlitePreferenceStore::kFileName);
    ASSERT_TRUE(file.OnDisk());
    SqlitePreferenceStore sqliteMemory{SqlitePreferenceStore::InMemory{}};
    MemoryPreferenceStore memory;
    engine::Log::Clear();
    const std::vector<std::string> fromFile = Answers(file);
    const std::vector<std::string> fromSqliteMemory = Answers(sqliteMemory);
    const std::vector<std::string> fromMemory = Answers(memory);
    EXPECT_EQ(fromMemory, fromFile);
    EXPECT_EQ(fromSqliteMemory, fromFile);
    // None of them has anything to complain about in this script.
    EXPECT_EQ(engine::Log::Count("preference"), 0u);
}

}  // namespace
}  // namespace services
