/*
 * Checks that preferences survive closing and reopening their SQLite file, by letting one store go
 * out of scope and opening another on the same path. Along the way it fixes how values of
 * different kinds, missing keys, deletions and an unreadable file behave. Each test has its own
 * folder, so no preferences carry over between tests.
 */
#include "services/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "support/TempFolder.h"

namespace services {
namespace {

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<SqlitePreferenceStore> Open() const {
        // Each call makes a separate store on the same file, so a test must let the earlier one be
        // destroyed before a reopen proves anything about the disk.
        return std::make_unique<SqlitePreferenceStore>(folder / SqlitePreferenceStore::kFileName);
    }
    TempFolder folder;
};

TEST_F(SqlitePreferenceStoreTest, ValuesPersistAcrossReopen) {
    {
        auto prefs = Open();
        ASSERT_TRUE(prefs->OnDisk());
        prefs->SetInt("Language", 2);
        prefs->SetFloat("MusicVolume", 0.35f);
        prefs->SetFloat("SoundVolume", 1.0f);
        prefs->SetString("Name", "용사 \U0001F409");
        prefs->SetInt("useCloudSave", 1);
        prefs->SetInt("useCloudSave", 0);  // replaced
        prefs->Save();
    }
    auto prefs = Open();
    EXPECT_EQ(prefs->GetInt("Language", -1), 2);
    EXPECT_EQ(prefs->GetFloat("MusicVolume", -1.0f), 0.35f);  // exactly the float that was set
    EXPECT_EQ(prefs->GetFloat("SoundVolume", -1.0f), 1.0f);
    EXPECT_EQ(prefs->GetString("Name"), "용사 \U0001F409");
    EXPECT_EQ(prefs->GetInt("useCloudSave", -1), 0);
    EXPECT_TRUE(prefs->HasKey("useCloudSave"));
}

TEST_F(SqlitePreferenceStoreTest, ChangesAreKeptEvenWithoutSave) {
    {
        auto prefs = Open();
        prefs->SetInt("tiltEnable", 1);
    }
    // The temporary store lives until the end of this statement, long enough for the read.
    EXPECT_EQ(Open()->GetInt("tiltEnable"), 1);
}

TEST_F(SqlitePreferenceStoreTest, MissingKeysAndOtherKindsGiveTheDefault) {
    auto prefs = Open();
    prefs->SetString("Language", "2");
    prefs->SetInt("ProposeCount", 3);
    // Kinds are not converted: the text 2 is no int, and the int 3 below is neither a float nor a
    // text, so the defaults come back.
    EXPECT_EQ(prefs->GetInt("Language", 7), 7);
    EXPECT_EQ(prefs->GetFloat("ProposeCount", 0.5f), 0.5f);
    EXPECT_EQ(prefs->GetString("ProposeCount", "none"), "none");
    EXPECT_EQ(prefs->GetInt("Missing", 11), 11);
    EXPECT_EQ(prefs->GetString("Missing"), "");
    EXPECT_FALSE(prefs->HasKey("Missing"));
    prefs->SetFloat("Language", 1.5f);  // a new kind replaces the old one
    EXPECT_EQ(prefs->GetFloat("Language"), 1.5f);
    EXPECT_EQ(prefs->GetString("Language", "gone"), "gone");
}

TEST_F(SqlitePreferenceStoreTest, DeletionsPersist) {
    {
        auto prefs = Open();
        prefs->SetInt("a", 1);
        prefs->SetInt("b", 2);
        prefs->SetInt("c", 3);
        prefs->DeleteKey("a");
        // Deleting an absent key is harmless and must not disturb the others.
        prefs->DeleteKey("never-there");
        EXPECT_FALSE(prefs->HasKey("a"));
    }
    {
        auto prefs = Open();
        EXPECT_FALSE(prefs->HasKey("a"));
        EXPECT_EQ(prefs->GetInt("b"), 2);
        prefs->DeleteAll();
        EXPECT_FALSE(prefs->HasKey("b"));
        // Written after DeleteAll in the same session, this key must survive the reopen while b
        // and c stay gone.
        prefs->SetInt("after", 4);
    }
    auto prefs = Open();
    EXPECT_FALSE(prefs->HasKey("b"));
    EXPECT_FALSE(prefs->HasKey("c"));
    EXPECT_EQ(prefs->GetInt("after"), 4);
}

TEST_F(SqlitePreferenceStoreTest, UnreadableFileIsMovedAside) {
    const auto file = folder / SqlitePreferenceStore::kFileName;
    { std::ofstream(file, std::ios::binary) << std::string(3000, 'Q'); }
    {
        auto prefs = Open();
        // The store starts a new file under the usual name after moving the bad one, so it still
        // works on disk and not just in memory.
        EXPECT_TRUE(prefs->OnDisk());
        EXPECT_FALSE(prefs->HasKey("Language"));
        prefs->SetInt("Language", 1);
    }
    EXPECT_EQ(Open()->GetInt("Language"), 1);
    int broken = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.Path())) {
        // The name is matched by prefix because the rest of it varies. A count of one also shows
        // that the later reopen took the new file as good and moved nothing.
        if (e.path().filename().string().rfind("preferences.db.broken-", 0) == 0) ++broken;
    }
    EXPECT_EQ(broken, 1);
}

}  // namespace
}  // namespace services
