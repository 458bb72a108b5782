#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "services/SaveStore.h"
#include "services/SqliteDatabase.h"

namespace services {

// The save-file store in an SQLite file (write-ahead log) in the profile, normally
// <profile>/save.db. Texts are stored as blobs of little-endian 16-bit units.
//
// Opening checks the whole file (integrity_check) and that it can be written; a file that fails
// either is moved aside unchanged (see SqliteDatabase) and a fresh store starts. Only when the
// folder cannot be written at all does the store run in memory for the run (OnDisk() false).
//
// Durability: synchronous=NORMAL in write-ahead-log mode, so a commit never waits for the disk
// on the frame. A crash of the program loses nothing committed. What reaches the disk through a
// power cut is what a checkpoint synced: a thread of the store's own, on a connection of its own,
// checkpoints within 20 ms of every batch (the game saves each battle outcome, purchase, draw, class
// change, marriage and reset as one; a burst of batches shares one checkpoint) and every
// `syncInterval` after lone writes. The file is never
// damaged: it opens again with every batch either whole or absent.
class SqliteSaveStore : public SaveStore {
public:
    static constexpr std::chrono::milliseconds kSyncInterval{2000};

    explicit SqliteSaveStore(const std::filesystem::path& file,
                             std::chrono::milliseconds syncInterval = kSyncInterval);
    ~SqliteSaveStore() override;

    static constexpr const char* kFileName = "save.db";

    bool Save(std::string_view key, std::string_view text) override;
    bool SaveUnits(std::string_view key, std::u16string_view units) override;
    std::optional<std::string> Load(std::string_view key) override;
    std::optional<std::u16string> LoadUnits(std::string_view key) override;
    bool Exists(std::string_view key) override;
    bool Delete(std::string_view key) override;

    bool SaveInt(std::string_view key, int value) override;
    bool SaveBool(std::string_view key, bool value) override;
    bool SaveDateTime(std::string_view key, engine::DateTime value) override;
    std::optional<int> LoadInt(std::string_view key) override;
    std::optional<bool> LoadBool(std::string_view key) override;
    std::optional<engine::DateTime> LoadDateTime(std::string_view key) override;

    void BeginBatch() override;
    bool CommitBatch() override;

    bool OnDisk() const override { return db_.IsOpen() && !db_.InMemory(); }
    // Where an unreadable file was moved at opening; empty when none was.
    const std::filesystem::path& MovedAside() const { return db_.MovedAside(); }
    std::string TakeUnreadableCopy() override;

    // Commits made, and how many of them a checkpoint has synced to the disk.
    std::uint64_t Commits() const;
    std::uint64_t SyncedCommits() const;
    // Asks for a sync now and waits until every commit made before the call is on the disk; false
    // on timeout or when the store has no disk file.
    bool WaitUntilSynced(std::chrono::milliseconds timeout);

private:
    class Syncer;
    // After a commit; an urgent one is synced at once, the others within the interval.
    void Committed(bool urgent);

    enum Kind { kText = 0, kInt = 1, kBool = 2, kDateTime = 3 };
    bool Put(std::string_view key, Kind kind, const void* blob, std::size_t size, std::int64_t number);
    // Steps the select for `key`; true when a row of `kind` is there (logs a kind mismatch).
    bool Find(std::string_view key, Kind kind);

    SqliteDatabase db_;
    // Batches: their depth, whether the transaction began, whether a write inside failed.
    int batchDepth_ = 0;
    bool begun_ = false;
    bool writeFailed_ = false;
    bool copyTold_ = false;
    SqliteDatabase::Statement put_;
    SqliteDatabase::Statement get_;
    SqliteDatabase::Statement exists_;
    SqliteDatabase::Statement delete_;
    std::unique_ptr<Syncer> syncer_;
};

}  // namespace services
