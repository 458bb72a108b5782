#include "services/SqliteDatabase.h"

#include <sqlite3.h>

#include <ctime>
#include <system_error>

#include "engine/Log.h"
#include "services/PrivateFiles.h"

namespace services {
namespace {

// Failures of the moment (locks, disk, permissions) that say nothing about the file's content.
bool IsPassingFailure(int code) {
    // The low byte of an extended result code is its primary code: SQLITE_IOERR_READ is 266, and
    // 266 & 0xff gives 10, which is SQLITE_IOERR. A code not listed here counts against the file
    // and gets it moved aside.
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_FULL:
        case SQLITE_NOMEM:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

// Gives a stamp of 15 characters such as 20250131-235959, without colons or blanks, so it can be
// part of a file name. It is exact to the second only, which is why MoveAside also counts.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

// ---- Statement ----

SqliteDatabase::Statement::~Statement() {
    if (stmt_ != nullptr) sqlite3_finalize(stmt_);
}

SqliteDatabase::Statement::Statement(Statement&& other) noexcept
    : stmt_(other.stmt_), label_(std::move(other.label_)), last_(other.last_) {
    // The source gives up the handle, or both destructors would finalize the same statement.
    other.stmt_ = nullptr;
}

SqliteDatabase::Statement& SqliteDatabase::Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // The statement held so far is finalized first. TryOpen relies on this when it assigns an
        // empty Statement to let go of a query early.
        if (stmt_ != nullptr) sqlite3_finalize(stmt_);
        stmt_ = other.stmt_;
        label_ = std::move(other.label_);
        last_ = other.last_;
        other.stmt_ = nullptr;
    }
    return *this;
}

void SqliteDatabase::Statement::Reset() {
    if (stmt_ == nullptr) return;
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps the bound values, so they are cleared separately; a parameter left
    // unbound next time is then NULL and not the value of the previous run.
    sqlite3_clear_bindings(stmt_);
}

void SqliteDatabase::Statement::BindText(int index, std::string_view text) {
    if (stmt_ == nullptr) return;
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's buffer may go away
    // before the statement runs. The length is passed because a string_view need not end in a
    // zero.
    sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SqliteDatabase::Statement::BindBlob(int index, const void* data, std::size_t size) {
    if (stmt_ == nullptr) return;
    // A zero-length blob must still be a blob, not NULL.
    if (size == 0) {
        sqlite3_bind_zeroblob(stmt_, index, 0);
    } else {
        sqlite3_bind_blob64(stmt_, index, data, size, SQLITE_TRANSIENT);
    }
}

void SqliteDatabase::Statement::BindTextInPlace(int index, std::string_view text) {
    if (stmt_ == nullptr) return;
    sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void SqliteDatabase::Statement::BindBlobInPlace(int index, const void* data, std::size_t size) {
    if (stmt_ == nullptr) return;
    if (size == 0) {
        sqlite3_bind_zeroblob(stmt_, index, 0);
    } else {
        sqlite3_bind_blob64(stmt_, index, data, size, SQLITE_STATIC);
    }
}

void SqliteDatabase::Statement::BindInt(int index, std::int64_t value) {
    if (stmt_ != nullptr) sqlite3_bind_int64(stmt_, index, value);
}

void SqliteDatabase::Statement::BindDouble(int index, double value) {
    if (stmt_ != nullptr) sqlite3_bind_double(stmt_, index, value);
}

// False means either the regular end or an error; LastResult tells them apart. On an empty
// statement it reports SQLITE_MISUSE, so that Run fails too.
bool SqliteDatabase::Statement::Next() {
    if (stmt_ == nullptr) {
        last_ = SQLITE_MISUSE;
        return false;
    }
    last_ = sqlite3_step(stmt_);
    if (last_ == SQLITE_ROW) return true;
    if (last_ != SQLITE_DONE) {
        engine::Log::Error(label_ + ": " + sqlite3_errmsg(sqlite3_db_handle(stmt_)));
    }
    return false;
}

bool SqliteDatabase::Statement::Run() {
    // Rows are stepped over and discarded; what matters is whether the steps end in SQLITE_DONE.
    while (Next()) {
    }
    const bool ok = last_ == SQLITE_DONE;
    // Resets at once so that the finished statement holds no lock or open read. The bindings stay
    // until Reset is called.
    if (stmt_ != nullptr) sqlite3_reset(stmt_);
    return ok;
}

int SqliteDatabase::Statement::ColumnType(int column) const {
    return stmt_ == nullptr ? SQLITE_NULL : sqlite3_column_type(stmt_, column);
}

std::int64_t SqliteDatabase::Statement::ColumnInt(int column) const {
    return stmt_ == nullptr ? 0 : sqlite3_column_int64(stmt_, column);
}

double SqliteDatabase::Statement::ColumnDouble(int column) const {
    return stmt_ == nullptr ? 0.0 : sqlite3_column_double(stmt_, column);
}

std::string SqliteDatabase::Statement::ColumnText(int column) const {
    if (stmt_ == nullptr) return {};
    // The text is fetched before its length, because fetching it may convert the value to UTF-8
    // and so change the byte count. Using the count keeps zero bytes inside the text.
    const auto* p = sqlite3_column_text(stmt_, column);
    const int n = sqlite3_column_bytes(stmt_, column);
    return p == nullptr ? std::string()
                        : std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));
}

std::vector<unsigned char> SqliteDatabase::Statement::ColumnBlob(int column) const {
    if (stmt_ == nullptr) return {};
    const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, column));
    const int n = sqlite3_column_bytes(stmt_, column);
    // SQLite returns a null pointer for a blob of length zero as well as for NULL, so both give an
    // empty vector. ColumnType can tell them apart.
    if (p == nullptr || n <= 0) return {};
    return std::vector<unsigned char>(p, p + n);
}

// ---- SqliteDatabase ----

SqliteDatabase::~SqliteDatabase() {
    Close();
}

void SqliteDatabase::Close() {
    if (db_ == nullptr) return;
    if (depth_ > 0) {
        engine::Log::Warning(label_ + ": closed inside a batch; the batch is committed");
        depth_ = 1;
        Commit();
    }
    begin_ = Statement();
    commit_ = Statement();
    rollback_ = Statement();
    // The _v2 close waits for statements still held by the store before it lets go.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    depth_ = 0;
}

std::string SqliteDatabase::LastError() const {
    return db_ == nullptr ? "not open" : sqlite3_errmsg(db_);
}

SqliteDatabase::OpenResult SqliteDatabase::TryOpen(const std::filesystem::path& file, const Setup& setup,
                                                   std::string& reason) {
    Close();
    // A store's connection is used by the main thread only (the save store's syncer opens its
    // own), so SQLite's per-call locking of it is not needed.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    // Made owner-only before SQLite creates it; its log and index files take the same mode.
    if (file != ":memory:") private_files::CreateFile(file);
    int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        reason = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        Close();
        return IsPassingFailure(rc) ? OpenResult::Failed : OpenResult::Unreadable;
    }
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, 200);

    auto fail = [&](int code) {
        reason = sqlite3_errmsg(db_);
        Close();
        return IsPassingFailure(code) ? OpenResult::Failed : OpenResult::Unreadable;
    };
    auto unreadable = [&](std::string why) {
        reason = std::move(why);
        Close();
        return OpenResult::Unreadable;
    };
    const bool onDisk = file != ":memory:";
    if (onDisk) {
        // Nothing may write to the file before it has passed its checks, so that a rejected file is
        // moved aside exactly as it was: no header change, and no checkpoint when it is closed.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
        // The whole-file check: unlike quick_check it also finds rows out of key order, whose keys
        // a lookup would then miss. The first read is also where a file of garbage shows itself.
        Statement check = Prepare("PRAGMA integrity_check(1)");
        if (!check.Valid()) return fail(sqlite3_errcode(db_));
        if (!check.Next()) return fail(check.LastResult());
        const std::string verdict = check.ColumnText(0);
        check = Statement();
        if (verdict != "ok") return unreadable("integrity check: " + verdict);
        // A header of a later format version, or a file opened without write access, can only be
        // read: every write would fail.
        if (sqlite3_db_readonly(db_, "main") == 1) return unreadable("the file can only be read");
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, static_cast<int*>(nullptr));
    }
    {
        Statement wal = Prepare("PRAGMA journal_mode=WAL");
        if (!wal.Valid()) return fail(sqlite3_errcode(db_));
        if (!wal.Next()) {
            // A file that refuses the log cannot be written durably; a lock or a full disk says
            // nothing about the file.
            const int code = wal.LastResult();
            return (code & 0xff) == SQLITE_READONLY ? unreadable(sqlite3_errmsg(db_)) : fail(code);
        }
        const std::string mode = wal.ColumnText(0);
        if (onDisk && mode != "wal") {
            reason = "the write-ahead log cannot be used (journal mode " + mode + ")";
            wal = Statement();
            Close();
            return OpenResult::Failed;
        }
    }
    // See SqliteSaveStore.h for what NORMAL costs at a power cut.
    rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    if (!setup(*this)) return fail(sqlite3_errcode(db_));
    return OpenResult::Ok;
}

bool SqliteDatabase::Open(const std::filesystem::path& file, std::string_view label, const Setup& setup) {
    label_ = std::string(label);
    file_ = file;
    movedAside_.clear();
    inMemory_ = false;

    std::string reason;
    OpenResult r = TryOpen(file, setup, reason);
    if (r == OpenResult::Ok) return true;
    // A passing failure skips this block, so a file that is merely locked is not moved and can be
    // used again in a later run.
    if (r == OpenResult::Unreadable) {
        std::filesystem::path aside = MoveAside(file);
        if (!aside.empty()) {
            movedAside_ = aside;
            engine::Log::Error(label_ + " file " + file.string() + " cannot be read (" + reason +
                               "); moved to " + aside.string() + " and a fresh store started");
            // The old name is free now, so this attempt creates a new file. If it fails too, the
            // file is not moved a second time and memory takes over.
            r = TryOpen(file, setup, reason);
            if (r == OpenResult::Ok) return true;
        } else {
            engine::Log::Error(label_ + " file " + file.string() + " cannot be read (" + reason +
                               ") and cannot be moved aside");
        }
    }
    engine::Log::Error(label_ + " file " + file.string() + " cannot be opened (" + reason +
                       "); this run keeps the store in memory only");
    inMemory_ = true;
    std::string memoryReason;
    // The fallback goes through the same setup, so the store finds its tables and statements as
    // usual. Open still returns false, because nothing will reach the disk.
    if (TryOpen(":memory:", setup, memoryReason) != OpenResult::Ok) {
        engine::Log::Error(label_ + ": no store at all (" + memoryReason + ")");
    }
    return false;
}

bool SqliteDatabase::OpenInMemory(std::string_view label, const Setup& setup) {
    label_ = std::string(label);
    file_.clear();
    movedAside_.clear();
    inMemory_ = true;
    std::string reason;
    if (TryOpen(":memory:", setup, reason) == OpenResult::Ok) return true;
    engine::Log::Error(label_ + ": no store at all (" + reason + ")");
    return false;
}

bool SqliteDatabase::Exec(std::string_view sql) {
    if (db_ == nullptr) return false;
    // sqlite3_exec needs text ending in a zero, which a string_view does not promise.
    const std::string text(sql);
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        engine::Log::Error(label_ + ": " + text + ": " + (message != nullptr ? message : sqlite3_errstr(rc)));
        // SQLite allocated the message, so it has to be released by sqlite3_free, which accepts
        // null.
        sqlite3_free(message);
        return false;
    }
    return true;
}

SqliteDatabase::Statement SqliteDatabase::Prepare(std::string_view sql) {
    if (db_ == nullptr) return {};
    sqlite3_stmt* stmt = nullptr;
    // The length is passed, so the SQL needs no final zero. The persistent flag tells SQLite that
    // the statement will be kept for long and reused.
    const int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        engine::Log::Error(label_ + ": cannot prepare " + std::string(sql) + ": " + sqlite3_errmsg(db_));
        if (stmt != nullptr) sqlite3_finalize(stmt);
        return {};
    }
    return Statement(stmt, label_);
}

bool SqliteDatabase::RunKept(Statement& kept, std::string_view sql) {
    if (!kept.Valid()) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                               &stmt, nullptr) != SQLITE_OK) {
            if (stmt != nullptr) sqlite3_finalize(stmt);
            // Exec parses it again and logs why it failed.
            return Exec(sql);
        }
        kept = Statement(stmt, label_);
    }
    const int rc = sqlite3_step(kept.stmt_);
    // Reset at once: a kept statement must not hold the transaction's state.
    sqlite3_reset(kept.stmt_);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    engine::Log::Error(label_ + ": " + std::string(sql) + ": " + sqlite3_errmsg(db_));
    return false;
}

bool SqliteDatabase::Begin() {
    if (db_ == nullptr) return false;
    if (depth_ == 0 && !RunKept(begin_, "BEGIN IMMEDIATE")) return false;
    ++depth_;
    return true;
}

bool SqliteDatabase::Rollback() {
    if (db_ == nullptr || depth_ == 0) return false;
    depth_ = 0;
    return RunKept(rollback_, "ROLLBACK");
}

bool SqliteDatabase::Commit() {
    if (db_ == nullptr || depth_ == 0) return false;
    if (--depth_ > 0) return true;
    if (RunKept(commit_, "COMMIT")) return true;
    RunKept(rollback_, "ROLLBACK");
    return false;
}

std::filesystem::path SqliteDatabase::MoveAside(const std::filesystem::path& file) {
    std::error_code ec;
    const std::string base = file.string() + ".broken-" + UtcStamp();
    std::filesystem::path aside = base;
    // A name also counts as taken when only a log with that name exists, since the log moved below
    // would land on it. The second file moved within one second gets "-2".
    for (int n = 2;
         std::filesystem::exists(aside, ec) || std::filesystem::exists(aside.string() + "-wal", ec); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    // The database itself goes first. If that fails, its companions have not been touched and the
    // set is still together under the old name.
    std::filesystem::rename(file, aside, ec);
    if (ec) return {};
    // A log or shared-memory file beside it belongs to the old content, not to the fresh store.
    for (const char* companion : {"-wal", "-shm"}) {
        const std::filesystem::path from = file.string() + companion;
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, aside.string() + companion, ec);
    }
    return aside;
}

}  // namespace services
