#include "support/PowerCutVfs.h"

#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

struct PowerCutVfs::File {
    sqlite3_file base;
    sqlite3_file* real;
    PowerCutVfs* owner;
    std::string* path;  // null for files the cut does not keep (temporary files)
};

namespace {

using Shim = PowerCutVfs::File;

PowerCutVfs* Owner(sqlite3_vfs* vfs) {
    return static_cast<PowerCutVfs*>(vfs->pAppData);
}
sqlite3_vfs* Real(sqlite3_vfs* /*shim*/) {
    return sqlite3_vfs_find("unix");
}
Shim* AsShim(sqlite3_file* f) {
    return reinterpret_cast<Shim*>(f);
}

int Close(sqlite3_file* f) {
    Shim* s = AsShim(f);
    const int rc = s->real->pMethods->xClose(s->real);
    delete s->path;
    s->path = nullptr;
    return rc;
}
int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    Shim* s = AsShim(f);
    return s->real->pMethods->xRead(s->real, out, n, at);
}
int Write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
    Shim* s = AsShim(f);
    if (s->path != nullptr) s->owner->Write(*s->path, at, data, n);
    return s->real->pMethods->xWrite(s->real, data, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    Shim* s = AsShim(f);
    if (s->path != nullptr) s->owner->Truncate(*s->path, size);
    return s->real->pMethods->xTruncate(s->real, size);
}
int Sync(sqlite3_file* f, int flags) {
    Shim* s = AsShim(f);
    const int rc = s->real->pMethods->xSync(s->real, flags);
    if (rc == SQLITE_OK && s->path != nullptr) s->owner->Sync(*s->path);
    return rc;
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    Shim* s = AsShim(f);
    return s->real->pMethods->xFileSize(s->real, size);
}
int Lock(sqlite3_file* f, int level) {
    Shim* s = AsShim(f);
    return s->real->pMethods->xLock(s->real, level);
}
int Unlock(sqlite3_file* f, int level) {
    Shim* s = AsShim(f);
    return s->real->pMethods->xUnlock(s->real, level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    Shim* s = AsShim(f);
    return s->real->pMethods->xCheckReservedLock(s->real, out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    Shim* s = AsShim(f);
    return s->real->pMethods->xFileControl(s->real, op, arg);
}
int SectorSize(sqlite3_file* f) {
    Shim* s = AsShim(f);
    return s->real->pMethods->xSectorSize(s->real);
}
// No promise of atomic or ordered writes: the cut may keep any of them.
int DeviceCharacteristics(sqlite3_file* f) {
    Shim* s = AsShim(f);
    const int real = s->real->pMethods->xDeviceCharacteristics(s->real);
    return real & ~(SQLITE_IOCAP_ATOMIC | SQLITE_IOCAP_ATOMIC512 | SQLITE_IOCAP_ATOMIC1K |
                    SQLITE_IOCAP_ATOMIC2K | SQLITE_IOCAP_ATOMIC4K | SQLITE_IOCAP_ATOMIC8K |
                    SQLITE_IOCAP_ATOMIC16K | SQLITE_IOCAP_ATOMIC32K | SQLITE_IOCAP_ATOMIC64K |
                    SQLITE_IOCAP_SAFE_APPEND | SQLITE_IOCAP_SEQUENTIAL | SQLITE_IOCAP_BATCH_ATOMIC);
}
// The shared-memory index is rebuilt from the log after a cut, so it passes straight through.
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    Shim* s = AsShim(f);
    return s->real->pMethods->xShmMap(s->real, page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    Shim* s = AsShim(f);
    return s->real->pMethods->xShmLock(s->real, offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Shim* s = AsShim(f);
    s->real->pMethods->xShmBarrier(s->real);
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    Shim* s = AsShim(f);
    return s->real->pMethods->xShmUnmap(s->real, deleteFlag);
}

// Version 2: no memory-mapped reads, so every byte goes through the calls above.
const sqlite3_io_methods kMethods = {
    2,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    nullptr,
    nullptr,
};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    Shim* s = AsShim(file);
    s->base.pMethods = nullptr;
    s->owner = Owner(vfs);
    s->real = reinterpret_cast<sqlite3_file*>(s + 1);
    s->path = nullptr;
    const int rc = Real(vfs)->xOpen(Real(vfs), name, s->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // SQLite calls xClose only when the methods are set.
        if (s->real->pMethods != nullptr) s->real->pMethods->xClose(s->real);
        return rc;
    }
    s->base.pMethods = &kMethods;
    const bool kept = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
    if (kept && name != nullptr) {
        s->path = new std::string(name);
        s->owner->Opened(*s->path);
    }
    return SQLITE_OK;
}
int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    const int rc = Real(vfs)->xDelete(Real(vfs), name, syncDir);
    if (rc == SQLITE_OK) Owner(vfs)->Deleted(name);
    return rc;
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return Real(vfs)->xAccess(Real(vfs), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
    return Real(vfs)->xFullPathname(Real(vfs), name, n, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) {
    return Real(vfs)->xDlOpen(Real(vfs), name);
}
void DlError(sqlite3_vfs* vfs, int n, char* out) {
    Real(vfs)->xDlError(Real(vfs), n, out);
}
void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* name))(void) {
    return Real(vfs)->xDlSym(Real(vfs), handle, name);
}
void DlClose(sqlite3_vfs* vfs, void* handle) {
    Real(vfs)->xDlClose(Real(vfs), handle);
}
int Randomness(sqlite3_vfs* vfs, int n, char* out) {
    return Real(vfs)->xRandomness(Real(vfs), n, out);
}
int Sleep(sqlite3_vfs* vfs, int micros) {
    return Real(vfs)->xSleep(Real(vfs), micros);
}
int CurrentTime(sqlite3_vfs* vfs, double* out) {
    return Real(vfs)->xCurrentTime(Real(vfs), out);
}
int GetLastError(sqlite3_vfs* vfs, int n, char* out) {
    return Real(vfs)->xGetLastError(Real(vfs), n, out);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return Real(vfs)->xCurrentTimeInt64(Real(vfs), out);
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

PowerCutVfs::PowerCutVfs() : vfs_(std::make_unique<sqlite3_vfs>()) {
    real_ = sqlite3_vfs_find("unix");
    if (real_ == nullptr) throw std::runtime_error("no unix file system in SQLite");
    sqlite3_vfs& v = *vfs_;
    v.iVersion = 2;
    v.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    v.mxPathname = real_->mxPathname;
    v.zName = "powercut";
    v.pAppData = this;
    v.xOpen = Open;
    v.xDelete = Delete;
    v.xAccess = Access;
    v.xFullPathname = FullPathname;
    v.xDlOpen = DlOpen;
    v.xDlError = DlError;
    v.xDlSym = DlSym;
    v.xDlClose = DlClose;
    v.xRandomness = Randomness;
    v.xSleep = Sleep;
    v.xCurrentTime = CurrentTime;
    v.xGetLastError = GetLastError;
    v.xCurrentTimeInt64 = CurrentTimeInt64;
    sqlite3_vfs_register(vfs_.get(), 1);
}

PowerCutVfs::~PowerCutVfs() {
    sqlite3_vfs_unregister(vfs_.get());
    sqlite3_vfs_register(real_, 1);
}

void PowerCutVfs::ArmCut(std::uint64_t at, std::uint32_t seed, std::function<void()> onCut) {
    std::lock_guard lock(mutex_);
    cutAt_ = at;
    seed_ = seed;
    onCut_ = std::move(onCut);
}

void PowerCutVfs::CutNow(std::uint32_t seed, const std::function<void()>& onCut) {
    std::lock_guard lock(mutex_);
    if (cutTaken_) return;
    if (onCut) onCut();
    TakeCut(seed);
}

bool PowerCutVfs::CutTaken() const {
    std::lock_guard lock(mutex_);
    return cutTaken_;
}

std::uint64_t PowerCutVfs::Operations() const {
    std::lock_guard lock(mutex_);
    return operations_;
}

void PowerCutVfs::WriteCut(const std::filesystem::path& folder) const {
    std::lock_guard lock(mutex_);
    for (const auto& [path, image] : cut_) {
        std::ofstream out(folder / std::filesystem::path(path).filename(),
                          std::ios::binary | std::ios::trunc);
        out << image;
    }
}

void PowerCutVfs::Opened(const std::string& path) {
    std::lock_guard lock(mutex_);
    // A file met for the first time holds on the disk what it holds now.
    if (!disks_.contains(path)) disks_[path].synced = ReadWhole(path);
}

void PowerCutVfs::Write(const std::string& path, std::int64_t offset, const void* data, int size) {
    std::lock_guard lock(mutex_);
    Tick();
    disks_[path].pending.push_back(Change{false, offset, std::string(static_cast<const char*>(data), size)});
}

void PowerCutVfs::Truncate(const std::string& path, std::int64_t size) {
    std::lock_guard lock(mutex_);
    Tick();
    disks_[path].pending.push_back(Change{true, size, {}});
}

void PowerCutVfs::Sync(const std::string& path) {
    std::lock_guard lock(mutex_);
    Tick();
    Disk& disk = disks_[path];
    for (const Change& c : disk.pending)
        Apply(disk.synced, c);
    disk.pending.clear();
}

void PowerCutVfs::Deleted(const std::string& path) {
    std::lock_guard lock(mutex_);
    Tick();
    disks_.erase(path);
}

void PowerCutVfs::Tick() {
    if (!cutTaken_ && operations_ == cutAt_) {
        if (onCut_) onCut_();
        TakeCut(seed_);
    }
    ++operations_;
}

void PowerCutVfs::TakeCut(std::uint32_t seed) {
    std::mt19937 random(seed);
    for (const auto& [path, disk] : disks_) {
        std::string image = disk.synced;
        const std::size_t n = disk.pending.size();
        switch (random() % 4) {
            case 0:  // nothing after the last sync reached the disk
                break;
            case 1:  // all of it did
                for (const Change& c : disk.pending)
                    Apply(image, c);
                break;
            case 2: {  // the first writes did
                const std::size_t keep = n == 0 ? 0 : random() % (n + 1);
                for (std::size_t i = 0; i < keep; ++i)
                    Apply(image, disk.pending[i]);
                break;
            }
            default:  // any of them did, in any mix
                for (const Change& c : disk.pending) {
                    if (random() % 2 == 0) Apply(image, c);
                }
                break;
        }
        cut_[path] = std::move(image);
    }
    cutTaken_ = true;
}

void PowerCutVfs::Apply(std::string& image, const Change& change) {
    const auto offset = static_cast<std::size_t>(change.offset);
    if (change.truncate) {
        image.resize(offset);
        return;
    }
    if (image.size() < offset + change.bytes.size()) image.resize(offset + change.bytes.size(), '\0');
    image.replace(offset, change.bytes.size(), change.bytes);
}
