#include "services/SqliteSaveStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/TextUtil.h"
#include "support/TempFolder.h"

namespace services {
namespace {

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::filesystem::path> BrokenFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("save.db.broken-", 0) == 0) found.push_back(entry.path());
    }
    return found;
}

class SqliteSaveStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return scratch.Path() / SqliteSaveStore::kFileName; }
    std::unique_ptr<SqliteSaveStore> Open() const { return std::make_unique<SqliteSaveStore>(File()); }

    TempFolder scratch;
};

struct TextCase {
    const char* name;
    std::u16string units;
};

// Texts as 16-bit units, so the lone surrogates are exactly what the game's scrambler can make.
const TextCase kTexts[] = {
    {"empty", u""},
    {"ascii with separator", u"!2024-01-01 12:00:00[/]payload[/]more"},
    {"korean", u"길드 마스터의 용사들"},
    {"japanese", u"ギルドの勇者たち、ひらがなと漢字"},
    {"emoji pair", u"\U0001F409 dragon \U0001F5E1\U0001F6E1"},
    {"lone high surrogate", std::u16string{u'a', char16_t(0xD83D), u'b'}},
    {"lone low surrogate", std::u16string{char16_t(0xDC09), u'z'}},
    {"reversed pair", std::u16string{char16_t(0xDC09), char16_t(0xD83D)}},
    {"high surrogate at end", std::u16string{u'x', char16_t(0xDBFF)}},
    {"nul unit inside", std::u16string{u'a', char16_t(0), u'b'}},
    {"every control unit",
     std::u16string{char16_t(1), char16_t(9), char16_t(10), char16_t(13), char16_t(0x7F)}},
    {"bom and noncharacters", std::u16string{char16_t(0xFEFF), char16_t(0xFFFE), char16_t(0xFFFF)}},
};

// The progress is the player's own: the file and its log are owner-only whatever the umask.
TEST_F(SqliteSaveStoreTest, TheFileAndItsLogAreTheOwnersOnly) {
    const mode_t before = ::umask(022);
    {
        SqliteSaveStore store(File());
        ASSERT_TRUE(store.Save("nGold", "1"));
        for (const char* suffix : {"", "-wal"}) {
            const std::filesystem::path f = File().string() + suffix;
            ASSERT_TRUE(std::filesystem::exists(f)) << f;
            EXPECT_EQ(std::filesystem::status(f).permissions() & std::filesystem::perms::all,
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
                << f;
        }
    }
    ::umask(before);
}

TEST_F(SqliteSaveStoreTest, TextsReadBackUnitForUnitAcrossReopen) {
    {
        auto store = Open();
        ASSERT_TRUE(store->OnDisk());
        for (const TextCase& c : kTexts) {
            ASSERT_TRUE(store->Save(c.name, engine::text::ToUtf8(c.units))) << c.name;
        }
        for (const TextCase& c : kTexts) {
            auto loaded = store->Load(c.name);
            ASSERT_TRUE(loaded.has_value()) << c.name;
            EXPECT_EQ(engine::text::ToUtf16(*loaded), c.units) << c.name << " (same connection)";
        }
    }
    auto store = Open();
    for (const TextCase& c : kTexts) {
        auto loaded = store->Load(c.name);
        ASSERT_TRUE(loaded.has_value()) << c.name;
        EXPECT_EQ(engine::text::ToUtf16(*loaded), c.units) << c.name << " (after reopen)";
        EXPECT_EQ(*loaded, engine::text::ToUtf8(c.units)) << c.name;
    }
}

TEST_F(SqliteSaveStoreTest, SaveReplacesAndDeleteRemoves) {
    auto store = Open();
    EXPECT_FALSE(store->Exists("nGold"));
    EXPECT_FALSE(store->Load("nGold").has_value());

    ASSERT_TRUE(store->Save("nGold", "100"));
    ASSERT_TRUE(store->Save("nGold", "250"));
    EXPECT_EQ(store->Load("nGold"), "250");
    ASSERT_TRUE(store->Save("nEmpty", ""));
    EXPECT_TRUE(store->Exists("nEmpty"));
    EXPECT_EQ(store->Load("nEmpty"), "");  // present and empty is not missing

    ASSERT_TRUE(store->Delete("nGold"));
    EXPECT_FALSE(store->Exists("nGold"));
    EXPECT_FALSE(store->Load("nGold").has_value());
    EXPECT_TRUE(store->Delete("never-there"));
    EXPECT_TRUE(store->Exists("nEmpty"));
}

TEST_F(SqliteSaveStoreTest, KeysAreDataNeverSql) {
    const std::vector<std::string> keys = {
        "'; DROP TABLE save_values; --", "a' OR '1'='1", "key with \"quotes\"", "?1", "세이브_키", ""};
    {
        auto store = Open();
        for (std::size_t i = 0; i < keys.size(); ++i)
            ASSERT_TRUE(store->Save(keys[i], std::to_string(i)));
        EXPECT_FALSE(store->Exists("other"));
    }
    auto store = Open();
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store->Load(keys[i]), std::to_string(i)) << keys[i];
}

TEST_F(SqliteSaveStoreTest, TypedValuesOfTheOlderLayout) {
    const auto when = engine::DateTime::FromParts(2019, 7, 14, 23, 59, 58);
    ASSERT_TRUE(when.has_value());
    {
        auto store = Open();
        ASSERT_TRUE(store->SaveInt("Class", 3));
        ASSERT_TRUE(store->SaveInt("ClassLv_3", 45012));
        ASSERT_TRUE(store->SaveInt("Negative", -2147483647 - 1));
        ASSERT_TRUE(store->SaveBool("Party_3_Open", true));
        ASSERT_TRUE(store->SaveBool("Party_4_Open", false));
        ASSERT_TRUE(store->SaveDateTime("timeRefillSmite", *when));
        ASSERT_TRUE(store->SaveDateTime("BuffTime_0", engine::DateTime::MinValue()));
        ASSERT_TRUE(store->SaveDateTime("BuffTime_1", engine::DateTime::MaxValue()));
        ASSERT_TRUE(store->SaveText("myName", "용사"));
    }
    auto store = Open();
    EXPECT_EQ(store->LoadInt("Class"), 3);
    EXPECT_EQ(store->LoadInt("ClassLv_3"), 45012);
    EXPECT_EQ(store->LoadInt("Negative"), -2147483647 - 1);
    EXPECT_EQ(store->LoadBool("Party_3_Open"), true);
    EXPECT_EQ(store->LoadBool("Party_4_Open"), false);
    EXPECT_EQ(store->LoadDateTime("timeRefillSmite"), *when);
    EXPECT_EQ(store->LoadDateTime("BuffTime_0"), engine::DateTime::MinValue());
    EXPECT_EQ(store->LoadDateTime("BuffTime_1"), engine::DateTime::MaxValue());
    EXPECT_EQ(store->LoadText("myName"), "용사");
    EXPECT_FALSE(store->LoadInt("Missing").has_value());
    EXPECT_FALSE(store->LoadBool("Missing").has_value());
    EXPECT_FALSE(store->LoadDateTime("Missing").has_value());
}

TEST_F(SqliteSaveStoreTest, ReadingAnotherKindIsEmptyAndLoggedButKeyExists) {
    auto store = Open();
    ASSERT_TRUE(store->SaveInt("Kicked", 2));
    engine::Log::Clear();
    EXPECT_FALSE(store->Load("Kicked").has_value());
    EXPECT_FALSE(store->LoadBool("Kicked").has_value());
    EXPECT_FALSE(store->LoadDateTime("Kicked").has_value());
    EXPECT_TRUE(engine::Log::Contains("key Kicked holds an integer, not a text"));
    EXPECT_TRUE(store->Exists("Kicked"));
    EXPECT_EQ(store->LoadInt("Kicked"), 2);

    // The conversion rewrites the key in the current form: the text replaces the integer.
    ASSERT_TRUE(store->Save("Kicked", "!0001-01-01 00:00:00[/]2"));
    EXPECT_FALSE(store->LoadInt("Kicked").has_value());
    EXPECT_EQ(store->Load("Kicked"), "!0001-01-01 00:00:00[/]2");
}

TEST_F(SqliteSaveStoreTest, BatchesNestAndLandAtTheOutermostCommit) {
    auto writer = Open();
    auto reader = Open();  // a second connection sees only committed data
    {
        SaveStore::Batch outer(*writer);
        ASSERT_TRUE(writer->Save("a", "1"));
        {
            SaveStore::Batch inner(*writer);
            ASSERT_TRUE(writer->Save("b", "2"));
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_EQ(writer->Load("b"), "2");  // the writer sees its own batch
        EXPECT_FALSE(reader->Exists("a"));
        EXPECT_FALSE(reader->Exists("b"));
        EXPECT_TRUE(outer.Commit());
        EXPECT_TRUE(outer.Commit());  // a second commit changes nothing
    }
    EXPECT_EQ(reader->Load("a"), "1");
    EXPECT_EQ(reader->Load("b"), "2");
    EXPECT_FALSE(writer->CommitBatch());  // nothing open
}

// Writes `count` keys "k0".. in one batch, each holding the batch number.
void WriteGeneration(SaveStore& store, int generation, int count) {
    SaveStore::Batch batch(store);
    for (int i = 0; i < count; ++i)
        store.Save("k" + std::to_string(i), std::to_string(generation));
}

// Tells the parent that the writer in the child process is under way.
void SignalReady(int readyFd) {
    const char byte = 1;
    if (write(readyFd, &byte, 1) != 1) _exit(2);
}

// Runs `writer` in a child process; it calls SignalReady on the descriptor it is given once it is
// under way and never ends by itself. The child is killed `settleMicroseconds` after that signal.
void KillWriterMidway(const std::function<void(int readyFd)>& writer, useconds_t settleMicroseconds) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        writer(ready[1]);
        _exit(3);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    if (settleMicroseconds > 0) usleep(settleMicroseconds);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
}

TEST_F(SqliteSaveStoreTest, KilledInsideABatchLeavesNoneOfIt) {
    { WriteGeneration(*Open(), 1, 200); }

    ASSERT_NO_FATAL_FAILURE(KillWriterMidway(
        [this](int readyFd) {
            SqliteSaveStore store(File());
            store.BeginBatch();
            for (int i = 0; i < 200; ++i)
                store.Save("k" + std::to_string(i), "2");
            store.Save("only-in-batch", "x");
            SignalReady(readyFd);
            pause();  // killed here, the batch still open
        },
        0));

    auto store = Open();
    EXPECT_FALSE(store->Exists("only-in-batch"));
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(store->Load("k" + std::to_string(i)), "1") << i;
}

TEST_F(SqliteSaveStoreTest, KilledAtAnyMomentLeavesWholeBatches) {
    constexpr int kKeys = 150;
    { WriteGeneration(*Open(), 0, kKeys); }

    // Batches keep coming; the kill lands wherever the child happens to be.
    ASSERT_NO_FATAL_FAILURE(KillWriterMidway(
        [this](int readyFd) {
            SqliteSaveStore store(File());
            for (int generation = 1;; ++generation) {
                WriteGeneration(store, generation, kKeys);
                if (generation == 3) SignalReady(readyFd);
            }
        },
        20000));

    auto store = Open();
    ASSERT_TRUE(store->OnDisk());
    auto first = store->Load("k0");
    ASSERT_TRUE(first.has_value());
    EXPECT_GE(std::stoi(*first), 3);
    for (int i = 1; i < kKeys; ++i)
        EXPECT_EQ(store->Load("k" + std::to_string(i)), *first) << i;
}

TEST_F(SqliteSaveStoreTest, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    std::string garbage(4096, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 131 + 7) % 251);
    { std::ofstream(File(), std::ios::binary) << garbage; }

    engine::Log::Clear();
    auto store = Open();
    EXPECT_TRUE(store->OnDisk());
    ASSERT_FALSE(store->MovedAside().empty());
    EXPECT_TRUE(engine::Log::Contains("cannot be read"));
    EXPECT_TRUE(engine::Log::Contains(store->MovedAside().string()));

    const auto broken = BrokenFiles(scratch.Path());
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0], store->MovedAside());
    EXPECT_EQ(ReadBytes(broken[0]), garbage);  // kept, byte for byte
    // The game hears where the copy is once, to tell the player once.
    EXPECT_EQ(store->TakeUnreadableCopy(), store->MovedAside().string());
    EXPECT_EQ(store->TakeUnreadableCopy(), "");

    ASSERT_TRUE(store->Save("nGold", "5"));
    store.reset();
    EXPECT_EQ(Open()->Load("nGold"), "5");
    EXPECT_EQ(Open()->TakeUnreadableCopy(), "");        // a good file has nothing to tell
    EXPECT_EQ(BrokenFiles(scratch.Path()).size(), 1u);  // a good file is not moved again
}

TEST_F(SqliteSaveStoreTest, SecondUnreadableFileInTheSameSecondGetsItsOwnName) {
    for (int round = 0; round < 2; ++round) {
        { std::ofstream(File(), std::ios::binary) << "this is not a database, round " << round; }
        auto store = Open();
        EXPECT_TRUE(store->OnDisk());
        EXPECT_FALSE(store->MovedAside().empty());
    }
    EXPECT_EQ(BrokenFiles(scratch.Path()).size(), 2u);
}

TEST_F(SqliteSaveStoreTest, DatabaseOfAnotherShapeIsMovedAside) {
    {
        // A database whose table has the right name and the wrong columns.
        SqliteDatabase db;
        ASSERT_TRUE(db.Open(File(), "test", [](SqliteDatabase& d) {
            return d.Exec("CREATE TABLE save_values (something_else INTEGER)");
        }));
    }
    auto store = Open();
    EXPECT_TRUE(store->OnDisk());
    EXPECT_FALSE(store->MovedAside().empty());
    ASSERT_TRUE(store->Save("k", "v"));
    EXPECT_EQ(store->Load("k"), "v");
}

TEST_F(SqliteSaveStoreTest, FolderThatCannotHoldTheFileRunsInMemory) {
    engine::Log::Clear();
    SqliteSaveStore store(scratch.Path() / "missing-folder" / "save.db");
    EXPECT_FALSE(store.OnDisk());
    EXPECT_TRUE(engine::Log::Contains("in memory only"));
    ASSERT_TRUE(store.Save("k", "v"));  // the run goes on
    EXPECT_EQ(store.Load("k"), "v");
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "missing-folder"));
}

TEST_F(SqliteSaveStoreTest, FolderThatCannotHoldTheFileRunsInMemoryAndCommitsReportIt) {
    SqliteSaveStore store(scratch.Path() / "missing-folder" / "save.db");
    ASSERT_FALSE(store.OnDisk());
    SaveStore::Batch batch(store);
    store.Save("k", "v");
    EXPECT_FALSE(batch.Commit());  // kept for the run, not stored
    EXPECT_EQ(store.Load("k"), "v");
}

// The bytes of a healthy save file of `keys` keys, closed (so without a log beside it).
std::string HealthySaveFile(const std::filesystem::path& file, int keys) {
    {
        SqliteSaveStore store(file);
        SaveStore::Batch batch(store);
        for (int i = 0; i < keys; ++i) {
            char key[16];
            std::snprintf(key, sizeof key, "k%03d", i);
            store.Save(key, "value " + std::to_string(i));
        }
    }
    std::string bytes = ReadBytes(file);
    std::filesystem::remove(file);
    return bytes;
}

// Swaps two keys of equal length where they stand in the file, so the rows leave key order.
void SwapKeys(std::string& bytes, const std::string& a, const std::string& b) {
    const auto pa = bytes.find(a);
    const auto pb = bytes.find(b);
    ASSERT_NE(pa, std::string::npos);
    ASSERT_NE(pb, std::string::npos);
    ASSERT_EQ(bytes.find(a, pa + 1), std::string::npos) << "key stored twice";
    ASSERT_EQ(bytes.find(b, pb + 1), std::string::npos) << "key stored twice";
    bytes.replace(pa, a.size(), b);
    bytes.replace(pb, b.size(), a);
}

// Bytes 18 and 19 of the header: the file format versions for writing and for reading.
void SetFormatVersions(std::string& bytes, char write, char read) {
    bytes[18] = write;
    bytes[19] = read;
}

struct DamageCase {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* reasonPart;
};

TEST_F(SqliteSaveStoreTest, DamagedFilesAreMovedAsideUnchangedAndAFreshStoreKeepsWrites) {
    const DamageCase cases[] = {
        // Passes quick_check; a lookup of either key then misses.
        {"rows out of key order", [](std::string& b) { SwapKeys(b, "k010", "k011"); }, "integrity check"},
        // A file of the older journal form: opening in log mode would rewrite these header bytes.
        {"rows out of key order, rollback-journal header",
         [](std::string& b) {
             SwapKeys(b, "k020", "k021");
             SetFormatVersions(b, 1, 1);
         },
         "integrity check"},
        // Opens read-only: every write would fail.
        {"later write version", [](std::string& b) { SetFormatVersions(b, 3, 2); }, "can only be read"},
        // Opens read-only and refuses the log.
        {"later write version, journal header", [](std::string& b) { SetFormatVersions(b, 3, 1); },
         "can only be read"},
        {"later read version", [](std::string& b) { SetFormatVersions(b, 2, 3); }, "cannot be read"},
        {"cut short", [](std::string& b) { b.resize(b.size() / 2); }, "cannot be read"},
        {"table page zeroed", [](std::string& b) { std::fill(b.begin() + 4096, b.begin() + 8192, '\0'); },
         "cannot be read"},
        {"header magic changed", [](std::string& b) { b[0] = 'X'; }, "cannot be read"},
    };
    const std::string healthy = HealthySaveFile(File(), 30);
    ASSERT_GE(healthy.size(), 8192u);
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : std::filesystem::directory_iterator(scratch.Path()))
            std::filesystem::remove(entry.path());
        std::string damaged = healthy;
        ASSERT_NO_FATAL_FAILURE(c.damage(damaged));
        { std::ofstream(File(), std::ios::binary) << damaged; }

        engine::Log::Clear();
        auto store = Open();
        EXPECT_TRUE(store->OnDisk());
        ASSERT_FALSE(store->MovedAside().empty());
        EXPECT_TRUE(engine::Log::Contains(c.reasonPart));
        EXPECT_EQ(ReadBytes(store->MovedAside()), damaged);  // byte for byte
        EXPECT_FALSE(store->Exists("k000"));                 // a fresh store

        {
            SaveStore::Batch batch(*store);
            EXPECT_TRUE(store->Save("k010", "after"));
            EXPECT_TRUE(store->Save("k011", "after too"));
            EXPECT_TRUE(batch.Commit());
        }
        store.reset();
        store = Open();
        EXPECT_TRUE(store->MovedAside().empty());
        EXPECT_EQ(store->Load("k010"), "after");
        EXPECT_EQ(store->Load("k011"), "after too");
        // One file moved (with the log companions it had by then), and not moved again.
        int moved = 0;
        for (const auto& file : BrokenFiles(scratch.Path())) {
            const std::string name = file.string();
            if (!name.ends_with("-wal") && !name.ends_with("-shm")) ++moved;
        }
        EXPECT_EQ(moved, 1);
    }
}

TEST_F(SqliteSaveStoreTest, AHealthyFileIsNotMovedAndItsLogIsRead) {
    {
        SqliteSaveStore store(File());
        SaveStore::Batch batch(store);
        store.Save("nGold", "5");
        ASSERT_TRUE(batch.Commit());
        // Copies taken while the writer still runs: the value is only in the log.
        std::filesystem::copy_file(File(), scratch.Path() / "copy.db");
        std::filesystem::copy_file(File().string() + "-wal", scratch.Path() / "copy.db-wal");
    }
    SqliteSaveStore copy(scratch.Path() / "copy.db");
    EXPECT_TRUE(copy.OnDisk());
    EXPECT_TRUE(copy.MovedAside().empty());
    EXPECT_EQ(copy.Load("nGold"), "5");
}

TEST_F(SqliteSaveStoreTest, AFailedWriteDropsTheWholeBatchAndCommitSaysSo) {
    {
        auto store = Open();
        ASSERT_TRUE(store->Save("kept", "1"));
    }
    {
        // A rule in the file refuses one key, so that write fails inside the batch.
        SqliteDatabase db;
        ASSERT_TRUE(db.Open(File(), "test", [](SqliteDatabase& d) {
            return d.Exec(
                "CREATE TRIGGER refuse BEFORE INSERT ON save_values WHEN NEW.key = 'bad'"
                " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        }));
    }
    auto store = Open();
    ASSERT_TRUE(store->OnDisk());
    {
        SaveStore::Batch outer(*store);
        store->Save("kept", "2");
        {
            SaveStore::Batch inner(*store);
            EXPECT_FALSE(store->Save("bad", "x"));
            EXPECT_FALSE(inner.Commit());
        }
        store->Save("after", "3");
        EXPECT_FALSE(outer.Commit());
    }
    EXPECT_EQ(store->Load("kept"), "1");
    EXPECT_FALSE(store->Exists("after"));

    // The next batch is judged on its own.
    SaveStore::Batch next(*store);
    store->Save("kept", "4");
    EXPECT_TRUE(next.Commit());
    EXPECT_EQ(store->Load("kept"), "4");
}

TEST_F(SqliteSaveStoreTest, ABatchThatCannotBeginOrWriteIsNotReportedStored) {
    auto store = Open();
    ASSERT_TRUE(store->Save("kept", "1"));
    // Another writer holds the file's write lock for the whole batch.
    SqliteDatabase other;
    ASSERT_TRUE(other.Open(File(), "other", [](SqliteDatabase&) { return true; }));
    ASSERT_TRUE(other.Begin());
    ASSERT_TRUE(other.Exec("INSERT INTO save_values (key, kind) VALUES ('lock', 1)"));
    {
        SaveStore::Batch batch(*store);
        EXPECT_FALSE(store->Save("kept", "2"));
        EXPECT_FALSE(batch.Commit());
    }
    ASSERT_TRUE(other.Commit());
    EXPECT_EQ(store->Load("kept"), "1");
}

// A crash of the program keeps what it had written: the file and its log as they were at that
// moment (the power-cut test models what only the disk kept). A copy of both, taken while a large
// batch is still open (its pages partly spilled to the log), must open as a whole store without the
// batch; one taken after the commit holds the batch.
TEST_F(SqliteSaveStoreTest, ReopensFromACopyTakenMidBatchWithTheLastWholeBatch) {
    const std::filesystem::path midBatch = scratch.Path() / "mid";
    const std::filesystem::path afterCommit = scratch.Path() / "after";
    std::filesystem::create_directory(midBatch);
    std::filesystem::create_directory(afterCommit);
    auto copyPair = [this](const std::filesystem::path& to) {
        for (const char* suffix : {"", "-wal"}) {
            const std::filesystem::path from = File().string() + suffix;
            if (std::filesystem::exists(from))
                std::filesystem::copy_file(from, to / (std::string(SqliteSaveStore::kFileName) + suffix));
        }
    };
    const std::string big(300, 'v');
    {
        SqliteSaveStore store(File());
        {
            SaveStore::Batch first(store);
            for (int i = 0; i < 100; ++i)
                store.Save("k" + std::to_string(i), "1");
            ASSERT_TRUE(first.Commit());
        }
        SaveStore::Batch second(store);
        for (int i = 0; i < 8000; ++i)
            store.Save("k" + std::to_string(i), big);
        // More than the page cache holds, so part of the open batch is already in the log.
        ASSERT_GT(std::filesystem::file_size(File().string() + "-wal"), 2u * 1024 * 1024);
        copyPair(midBatch);
        ASSERT_TRUE(second.Commit());
        copyPair(afterCommit);
    }
    {
        engine::Log::Clear();
        SqliteSaveStore store(midBatch / SqliteSaveStore::kFileName);
        ASSERT_TRUE(store.OnDisk());
        EXPECT_TRUE(store.MovedAside().empty());
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(store.Load("k" + std::to_string(i)), "1") << i;
        EXPECT_FALSE(store.Exists("k100"));
    }
    {
        SqliteSaveStore store(afterCommit / SqliteSaveStore::kFileName);
        ASSERT_TRUE(store.OnDisk());
        EXPECT_TRUE(store.MovedAside().empty());
        EXPECT_EQ(store.Load("k0"), big);
        EXPECT_EQ(store.Load("k7999"), big);
    }
}

}  // namespace
}  // namespace services
