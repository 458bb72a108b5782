#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

struct sqlite3_vfs;

// An SQLite file system that models a power cut. It passes everything to the real one and records,
// for each database, log and journal file, the image the disk holds as of its last sync and the
// writes and truncations made since. Armed at an operation number, it takes the cut there: each
// file keeps its synced image plus some of the later writes (none, all, a prefix or a random subset,
// as a disk's cache may have flushed them). The real files go on unchanged; the cut is written to a
// folder of its own for the test to open.
//
// While one exists it is SQLite's default file system, so every connection opened meanwhile uses it.
class PowerCutVfs {
public:
    PowerCutVfs();
    ~PowerCutVfs();
    PowerCutVfs(const PowerCutVfs&) = delete;
    PowerCutVfs& operator=(const PowerCutVfs&) = delete;

    // Takes the cut just before operation `at` (writes, truncations and syncs, counted from 0), with
    // `seed` choosing which unsynced writes survive. `onCut` runs at that moment, on whatever thread
    // made the operation.
    void ArmCut(std::uint64_t at, std::uint32_t seed, std::function<void()> onCut = {});
    // Takes the cut now, when the armed one has not come.
    void CutNow(std::uint32_t seed, const std::function<void()>& onCut = {});
    bool CutTaken() const;
    std::uint64_t Operations() const;

    // Writes each file as the cut left it into `folder`, under its own file name.
    void WriteCut(const std::filesystem::path& folder) const;

    // The file system's own callbacks reach it through these.
    struct File;
    void Opened(const std::string& path);
    void Write(const std::string& path, std::int64_t offset, const void* data, int size);
    void Truncate(const std::string& path, std::int64_t size);
    void Sync(const std::string& path);
    void Deleted(const std::string& path);

private:
    struct Change {
        bool truncate = false;
        std::int64_t offset = 0;  // the new size for a truncation
        std::string bytes;
    };
    struct Disk {
        std::string synced;
        std::vector<Change> pending;
    };
    // Counts an operation and takes the armed cut when it is due; the lock is held.
    void Tick();
    void TakeCut(std::uint32_t seed);
    static void Apply(std::string& image, const Change& change);

    mutable std::mutex mutex_;
    std::map<std::string, Disk> disks_;
    std::map<std::string, std::string> cut_;
    bool cutTaken_ = false;
    std::uint64_t operations_ = 0;
    std::uint64_t cutAt_ = UINT64_MAX;
    std::uint32_t seed_ = 0;
    std::function<void()> onCut_;
    std::unique_ptr<sqlite3_vfs> vfs_;
    sqlite3_vfs* real_ = nullptr;
};
