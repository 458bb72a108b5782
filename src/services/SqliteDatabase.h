#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace services {

// One SQLite connection for the profile's stores. Statements are prepared once and take outside
// values (keys, texts) only as bound parameters. A file that is not a readable database is moved
// aside under a new name, never deleted, and a fresh file takes its place.
class SqliteDatabase {
public:
    // A prepared statement; reset after every Run/Step cycle by the caller's next Bind.
    class Statement {
    public:
        Statement() = default;
        ~Statement();
        Statement(Statement&& other) noexcept;
        Statement& operator=(Statement&& other) noexcept;
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        bool Valid() const { return stmt_ != nullptr; }
        // Clears earlier bindings and results; call before binding a new set.
        void Reset();
        // Parameters count from 1.
        void BindText(int index, std::string_view text);
        void BindBlob(int index, const void* data, std::size_t size);
        // Bound without a copy: the caller keeps the bytes until the statement is reset.
        void BindTextInPlace(int index, std::string_view text);
        void BindBlobInPlace(int index, const void* data, std::size_t size);
        void BindInt(int index, std::int64_t value);
        void BindDouble(int index, double value);
        // Steps once: true while a row is there. Errors are logged and end the steps.
        bool Next();
        // Steps to the end; true on success.
        bool Run();
        int ColumnType(int column) const;  // SQLITE_INTEGER, SQLITE_BLOB, ...
        std::int64_t ColumnInt(int column) const;
        double ColumnDouble(int column) const;
        std::string ColumnText(int column) const;
        std::vector<unsigned char> ColumnBlob(int column) const;
        // The result code of the last step (SQLITE_ROW, SQLITE_DONE or an error).
        int LastResult() const { return last_; }

    private:
        friend class SqliteDatabase;
        Statement(sqlite3_stmt* stmt, std::string label) : stmt_(stmt), label_(std::move(label)) {}
        sqlite3_stmt* stmt_ = nullptr;
        std::string label_;
        int last_ = 0;
    };

    // Creates the tables and prepares the statements of a store; false when the file does not hold
    // what the store needs (it then counts as unreadable).
    using Setup = std::function<bool(SqliteDatabase&)>;

    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens or creates `file` in write-ahead-log mode. A file that fails the whole-file integrity
    // check, or that can only be read, is moved aside before anything writes to it (see MoveAside)
    // and a fresh one made. When even that fails (no folder, no permission, locked),
    // the store runs on a database in memory for this run, with an error in the log.
    // `label` names the store in log lines. True when the file on disk is in use.
    bool Open(const std::filesystem::path& file, std::string_view label, const Setup& setup);
    // A database in memory from the start, for a run that keeps nothing; InMemory() is true.
    bool OpenInMemory(std::string_view label, const Setup& setup);
    void Close();

    bool IsOpen() const { return db_ != nullptr; }
    bool InMemory() const { return inMemory_; }
    const std::filesystem::path& File() const { return file_; }
    // Where the last unreadable file was moved; empty when none was.
    const std::filesystem::path& MovedAside() const { return movedAside_; }

    // Fixed SQL only (no outside values); errors are logged.
    bool Exec(std::string_view sql);
    // Empty statement, with a log line, when the SQL does not prepare.
    Statement Prepare(std::string_view sql);

    // Transactions; a nested Begin only counts, the outermost Commit writes.
    bool Begin();
    bool Commit();
    // Drops the whole transaction, however deep.
    bool Rollback();
    int Depth() const { return depth_; }

    std::string LastError() const;

    // Renames `file` (and its -wal and -shm companions) to "<file>.broken-<UTC yyyyMMdd-HHmmss>",
    // with "-2", "-3" ... added when that name is taken. Returns the new name, empty on failure.
    static std::filesystem::path MoveAside(const std::filesystem::path& file);

private:
    enum class OpenResult { Ok, Unreadable, Failed };
    OpenResult TryOpen(const std::filesystem::path& file, const Setup& setup, std::string& reason);
    // Runs one of the transaction statements, prepared at its first use and kept: a batch then
    // parses no SQL. Errors are logged as Exec logs them.
    bool RunKept(Statement& kept, std::string_view sql);

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    std::string label_;
    bool inMemory_ = false;
    int depth_ = 0;
    Statement begin_;
    Statement commit_;
    Statement rollback_;
};

}  // namespace services
