#include "services/SqliteSaveStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/Log.h"
#include "engine/TextUtil.h"

namespace services {
namespace {

// The file holds little-endian units whatever the machine; on little-endian machines that is a copy.
std::string UnitsToBytes(std::u16string_view units) {
    std::string bytes(units.size() * 2, '\0');
    if constexpr (std::endian::native == std::endian::little) {
        // An empty view may have a null data pointer, which memcpy must not be given even for zero
        // bytes.
        if (!units.empty()) std::memcpy(bytes.data(), units.data(), bytes.size());
    } else {
        for (std::size_t i = 0; i < units.size(); ++i) {
            // Low byte first: the unit 0x20AC becomes the bytes AC 20.
            bytes[2 * i] = static_cast<char>(units[i] & 0xff);
            bytes[2 * i + 1] = static_cast<char>(units[i] >> 8);
        }
    }
    return bytes;
}

// Most saved texts are plain ASCII; those take a direct path that gives the same bytes.
bool AsciiToBytes(std::string_view text, std::string& bytes) {
    for (char c : text) {
        // A byte from 0x80 up belongs to a longer UTF-8 sequence, so the whole text has to go
        // through the real conversion.
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    // The zeros filled in here are the high bytes, so the loop writes only the even places: "Hi"
    // becomes 48 00 69 00.
    bytes.assign(text.size() * 2, '\0');
    char* out = bytes.data();
    for (std::size_t i = 0; i < text.size(); ++i)
        out[2 * i] = text[i];
    return true;
}

// The reverse of AsciiToBytes. It checks all units before writing, so on false the text is
// untouched and the caller converts the bytes the long way. Empty input gives an empty text and
// true.
bool BytesToAscii(const std::vector<unsigned char>& bytes, std::string& text) {
    const std::size_t n = bytes.size() / 2;
    const unsigned char* in = bytes.data();
    for (std::size_t i = 0; i < n; ++i) {
        if (in[2 * i + 1] != 0 || in[2 * i] >= 0x80) return false;
    }
    text.assign(n, '\0');
    char* out = text.data();
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<char>(in[2 * i]);
    return true;
}

// An odd last byte cannot come from a save; it is dropped.
std::u16string BytesToUnits(const std::vector<unsigned char>& bytes) {
    std::u16string units(bytes.size() / 2, u'\0');
    if constexpr (std::endian::native == std::endian::little) {
        if (!units.empty()) std::memcpy(units.data(), bytes.data(), units.size() * 2);
    } else {
        for (std::size_t i = 0; i < units.size(); ++i) {
            units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        }
    }
    return units;
}

}  // namespace

// Syncs the store's commits to the disk off the main thread: a passive checkpoint on a connection of
// its own first syncs the log, then copies it into the file and syncs that, while the main
// connection goes on writing.
class SqliteSaveStore::Syncer {
public:
    Syncer(const std::filesystem::path& file, std::chrono::milliseconds interval) : interval_(interval) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
            engine::Log::Warning(std::string("save store: no sync connection (") +
                                 (db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory") +
                                 "); the log is synced only at its automatic checkpoints");
            sqlite3_close(db_);
            db_ = nullptr;
            return;
        }
        thread_ = std::thread(&Syncer::Run, this);
    }

    // The commits still unsynced get a last checkpoint before the thread ends.
    ~Syncer() {
        if (thread_.joinable()) {
            {
                std::lock_guard lock(mutex_);
                stop_ = true;
            }
            wake_.notify_one();
            thread_.join();
        }
        sqlite3_close(db_);
    }

    bool Ok() const { return db_ != nullptr; }

    void Committed(bool urgent) {
        commits_.fetch_add(1, std::memory_order_release);
        if (!urgent) return;
        {
            std::lock_guard lock(mutex_);
            // Batches that come in a burst (an outcome saves several) share one checkpoint, and
            // the thread is woken only for the first.
            if (due_) return;
            SyncBy(Clock::now() + kGather);
        }
        wake_.notify_one();
    }

    std::uint64_t Commits() const { return commits_.load(std::memory_order_acquire); }

    std::uint64_t Synced() {
        std::lock_guard lock(mutex_);
        return synced_;
    }

    bool WaitUntilSynced(std::chrono::milliseconds timeout) {
        const std::uint64_t target = Commits();
        std::unique_lock lock(mutex_);
        if (synced_ >= target) return true;
        SyncBy(Clock::now());
        wake_.notify_one();
        return done_.wait_for(lock, timeout, [&] { return synced_ >= target; });
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kGather{20};

    void SyncBy(Clock::time_point when) {
        if (!due_ || when < *due_) due_ = when;
    }

    void Run() {
        std::unique_lock lock(mutex_);
        Clock::time_point tick = Clock::now() + interval_;
        while (true) {
            const Clock::time_point now = Clock::now();
            const Clock::time_point deadline = due_ ? std::min(*due_, tick) : tick;
            if (!stop_ && now < deadline) {
                wake_.wait_until(lock, deadline);
                continue;
            }
            const bool stopping = stop_;
            due_.reset();
            tick = now + interval_;
            // Every commit counted here is whole in the log before the checkpoint starts.
            const std::uint64_t target = Commits();
            if (target != synced_) {
                lock.unlock();
                const bool ok = Checkpoint();
                lock.lock();
                if (ok) {
                    synced_ = std::max(synced_, target);
                    done_.notify_all();
                }
            }
            if (stopping) return;
        }
    }

    // True when the whole log is synced and copied into the synced file.
    bool Checkpoint() {
        int logFrames = 0;
        int copied = 0;
        const int rc =
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
        if (rc == SQLITE_OK && copied == logFrames) return true;
        // Busy (another checkpoint, a reader holding old frames): the next round tries again.
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            engine::Log::Once(engine::LogLevel::Warning, "save store checkpoint",
                              std::string("save store: checkpoint failed: ") + sqlite3_errstr(rc));
        return false;
    }

    sqlite3* db_ = nullptr;
    const std::chrono::milliseconds interval_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    bool stop_ = false;
    // When the next checkpoint is due, if sooner than the timer's.
    std::optional<Clock::time_point> due_;
    std::atomic<std::uint64_t> commits_{0};
    std::uint64_t synced_ = 0;
    std::thread thread_;
};

SqliteSaveStore::SqliteSaveStore(const std::filesystem::path& file, std::chrono::milliseconds syncInterval) {
    db_.Open(file, "save store", [this](SqliteDatabase& db) {
        if (!db.Exec("CREATE TABLE IF NOT EXISTS save_values ("
                     " key TEXT PRIMARY KEY NOT NULL,"
                     " kind INTEGER NOT NULL,"
                     " text BLOB,"
                     " number INTEGER) WITHOUT ROWID")) {
            return false;
        }
        put_ = db.Prepare(
            "INSERT OR REPLACE INTO save_values (key, kind, text, number) VALUES (?1, ?2, ?3, ?4)");
        get_ = db.Prepare("SELECT kind, text, number FROM save_values WHERE key = ?1");
        exists_ = db.Prepare("SELECT 1 FROM save_values WHERE key = ?1");
        delete_ = db.Prepare("DELETE FROM save_values WHERE key = ?1");
        return put_.Valid() && get_.Valid() && exists_.Valid() && delete_.Valid();
    });
    if (OnDisk()) {
        syncer_ = std::make_unique<Syncer>(file, syncInterval);
        // The syncer checkpoints; the main connection then never syncs on a commit.
        if (syncer_->Ok()) {
            db_.Exec("PRAGMA wal_autocheckpoint=0");
        } else {
            syncer_.reset();
        }
    }
}

std::uint64_t SqliteSaveStore::Commits() const {
    return syncer_ ? syncer_->Commits() : 0;
}

std::uint64_t SqliteSaveStore::SyncedCommits() const {
    return syncer_ ? syncer_->Synced() : 0;
}

bool SqliteSaveStore::WaitUntilSynced(std::chrono::milliseconds timeout) {
    return syncer_ && syncer_->WaitUntilSynced(timeout);
}

void SqliteSaveStore::Committed(bool urgent) {
    if (syncer_) syncer_->Committed(urgent);
}

SqliteSaveStore::~SqliteSaveStore() {
    syncer_.reset();
    // Statements go before the connection.
    put_ = {};
    get_ = {};
    exists_ = {};
    delete_ = {};
    db_.Close();
}

bool SqliteSaveStore::Put(std::string_view key, Kind kind, const void* blob, std::size_t size,
                          std::int64_t number) {
    // The statement stands reset and unbound since the last Put.
    put_.BindTextInPlace(1, key);
    put_.BindInt(2, kind);
    if (blob != nullptr) put_.BindBlobInPlace(3, blob, size);
    put_.BindInt(4, number);
    const bool stored = put_.Run();
    put_.Reset();  // lets go of the caller's bytes
    if (stored) {
        if (batchDepth_ == 0 || !begun_) Committed(false);
        return true;
    }
    engine::Log::Error("save store: key " + std::string(key) + " not written");
    if (batchDepth_ > 0) writeFailed_ = true;
    return false;
}

bool SqliteSaveStore::Find(std::string_view key, Kind kind) {
    get_.Reset();
    get_.BindText(1, key);
    if (!get_.Next()) return false;
    const std::int64_t stored = get_.ColumnInt(0);
    if (stored != kind) {
        LogKindMismatch(key, stored, static_cast<SaveKind>(kind));
        get_.Reset();
        return false;
    }
    return true;
}

std::string SqliteSaveStore::TakeUnreadableCopy() {
    if (copyTold_ || MovedAside().empty()) return {};
    copyTold_ = true;
    return MovedAside().string();
}

bool SqliteSaveStore::Save(std::string_view key, std::string_view text) {
    std::string bytes;
    if (!AsciiToBytes(text, bytes)) bytes = UnitsToBytes(engine::text::ToUtf16(text));
    // The data pointer of an empty std::string is not null, so an empty text is still bound as a
    // blob of size 0 and loads as an empty text, not as a missing key.
    return Put(key, kText, bytes.data(), bytes.size(), 0);
}

bool SqliteSaveStore::SaveUnits(std::string_view key, std::u16string_view units) {
    if constexpr (std::endian::native == std::endian::little) {
        // Never a null pointer: that would leave the last blob bound.
        const void* blob = units.empty() ? static_cast<const void*>("") : units.data();
        return Put(key, kText, blob, units.size() * 2, 0);
    } else {
        const std::string bytes = UnitsToBytes(units);
        return Put(key, kText, bytes.data(), bytes.size(), 0);
    }
}

std::optional<std::string> SqliteSaveStore::Load(std::string_view key) {
    if (!Find(key, kText)) return std::nullopt;
    // The bytes are taken before the reset, because SQLite's column memory does not outlive the
    // row.
    const std::vector<unsigned char> bytes = get_.ColumnBlob(1);
    get_.Reset();
    std::string text;
    if (!BytesToAscii(bytes, text)) text = engine::text::ToUtf8(BytesToUnits(bytes));
    return text;
}

std::optional<std::u16string> SqliteSaveStore::LoadUnits(std::string_view key) {
    if (!Find(key, kText)) return std::nullopt;
    std::u16string units = BytesToUnits(get_.ColumnBlob(1));
    get_.Reset();
    return units;
}

// The kind is not looked at, so true does not promise that a particular typed load finds its
// value.
bool SqliteSaveStore::Exists(std::string_view key) {
    exists_.Reset();
    exists_.BindText(1, key);
    const bool found = exists_.Next();
    exists_.Reset();
    return found;
}

bool SqliteSaveStore::Delete(std::string_view key) {
    delete_.Reset();
    delete_.BindText(1, key);
    if (delete_.Run()) {
        if (batchDepth_ == 0 || !begun_) Committed(false);
        return true;
    }
    engine::Log::Error("save store: key " + std::string(key) + " not deleted");
    if (batchDepth_ > 0) writeFailed_ = true;
    return false;
}

bool SqliteSaveStore::SaveInt(std::string_view key, int value) {
    return Put(key, kInt, nullptr, 0, value);
}

bool SqliteSaveStore::SaveBool(std::string_view key, bool value) {
    return Put(key, kBool, nullptr, 0, value ? 1 : 0);
}

bool SqliteSaveStore::SaveDateTime(std::string_view key, engine::DateTime value) {
    return Put(key, kDateTime, nullptr, 0, value.ToUnixSeconds());
}

std::optional<int> SqliteSaveStore::LoadInt(std::string_view key) {
    if (!Find(key, kInt)) return std::nullopt;
    const std::int64_t v = get_.ColumnInt(2);
    get_.Reset();
    // The column holds 64 bits. A stored 2147483648 is one above the int range and gives no value
    // instead of a wrapped one.
    if (v < INT32_MIN || v > INT32_MAX) {
        engine::Log::Warning("save store: key " + std::string(key) + " holds an integer out of range");
        return std::nullopt;
    }
    return static_cast<int>(v);
}

std::optional<bool> SqliteSaveStore::LoadBool(std::string_view key) {
    if (!Find(key, kBool)) return std::nullopt;
    // Saving writes 1 or 0, but any other number than 0 also reads as true.
    const bool v = get_.ColumnInt(2) != 0;
    get_.Reset();
    return v;
}

std::optional<engine::DateTime> SqliteSaveStore::LoadDateTime(std::string_view key) {
    if (!Find(key, kDateTime)) return std::nullopt;
    const std::int64_t v = get_.ColumnInt(2);
    get_.Reset();
    return engine::DateTime::FromUnixSeconds(v);
}

void SqliteSaveStore::BeginBatch() {
    // Only the step from depth 0 to 1 goes on. An inner begin must not clear writeFailed_, or an
    // earlier failure in the same batch would be forgotten.
    if (batchDepth_++ > 0) return;
    writeFailed_ = false;
    begun_ = db_.Begin();
    if (!begun_) engine::Log::Error("save store: batch not begun; its writes land one by one");
}

bool SqliteSaveStore::CommitBatch() {
    if (batchDepth_ == 0) return false;
    if (--batchDepth_ > 0) return !writeFailed_ && OnDisk();
    if (!begun_) return !writeFailed_ && OnDisk();
    if (writeFailed_) {
        // The batch lands whole or not at all.
        db_.Rollback();
        engine::Log::Error("save store: a write of the batch failed; none of its writes are stored");
        return false;
    }
    if (!db_.Commit()) {
        engine::Log::Error("save store: batch not committed; none of its writes are stored");
        return false;
    }
    Committed(true);
    // A store kept in memory holds the values for this run only.
    return OnDisk();
}

}  // namespace services
