#include "services/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include "engine/Log.h"

namespace services {
namespace {

// These numbers are stored in the kind column, so renumbering them would misread existing files.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(const std::filesystem::path& file) {
    db_.Open(file, "preference store", [this](SqliteDatabase& db) { return Prepare(db); });
}

SqlitePreferenceStore::SqlitePreferenceStore(InMemory) {
    db_.OpenInMemory("preference store", [this](SqliteDatabase& db) { return Prepare(db); });
}

bool SqlitePreferenceStore::Prepare(SqliteDatabase& db) {
    if (!db.Exec("CREATE TABLE IF NOT EXISTS preferences ("
                 " key TEXT PRIMARY KEY NOT NULL,"
                 " kind INTEGER NOT NULL,"
                 " value) WITHOUT ROWID")) {
        return false;
    }
    put_ = db.Prepare("INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)");
    delete_ = db.Prepare("DELETE FROM preferences WHERE key = ?1");
    deleteAll_ = db.Prepare("DELETE FROM preferences");
    SqliteDatabase::Statement all = db.Prepare("SELECT key, kind, value FROM preferences");
    if (!put_.Valid() || !delete_.Valid() || !deleteAll_.Valid() || !all.Valid()) return false;
    values_.clear();
    while (all.Next()) {
        std::string key = all.ColumnText(0);
        switch (all.ColumnInt(1)) {
            case kInt:
                values_[key] = static_cast<int>(all.ColumnInt(2));
                break;
            case kFloat:
                values_[key] = static_cast<float>(all.ColumnDouble(2));
                break;
            case kString:
                values_[key] = all.ColumnText(2);
                break;
            default:
                engine::Log::Warning("preference " + key + " has an unknown kind; ignored");
                break;
        }
    }
    return all.LastResult() == SQLITE_DONE;
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    Save();
    // SQLite counts a connection as busy while it has prepared statements, so they are released
    // before Close.
    put_ = {};
    delete_ = {};
    deleteAll_ = {};
    db_.Close();
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int SqlitePreferenceStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // The kinds are not converted: a key stored as the float 2.0 gives GetInt's fallback, not 2.
    const int* v = std::get_if<int>(&it->second);
    return v != nullptr ? *v : fallback;
}

float SqlitePreferenceStore::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v != nullptr ? *v : fallback;
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v != nullptr ? *v : std::string(fallback);
}

void SqlitePreferenceStore::Write(std::string_view key, const Value& value) {
    values_.insert_or_assign(std::string(key), value);
    put_.Reset();
    put_.BindText(1, key);
    if (const int* i = std::get_if<int>(&value)) {
        put_.BindInt(2, kInt);
        put_.BindInt(3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        put_.BindInt(2, kFloat);
        // A finite float widens to double exactly, so the cast at loading gives back the same
        // value.
        put_.BindDouble(3, *f);
    } else {
        put_.BindInt(2, kString);
        put_.BindText(3, std::get<std::string>(value));
    }
    if (!put_.Run())
        engine::Log::Error("preference " + std::string(key) + " not stored; kept for this run only");
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value) {
    Write(key, value);
}

void SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
    Write(key, value);
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    // Runs even when the map lacks the key, so a row skipped at loading for its unknown kind can
    // be deleted too.
    delete_.Reset();
    delete_.BindText(1, key);
    if (!delete_.Run()) engine::Log::Error("preference " + std::string(key) + " not deleted from the file");
}

void SqlitePreferenceStore::DeleteAll() {
    values_.clear();
    deleteAll_.Reset();
    if (!deleteAll_.Run()) engine::Log::Error("preferences not deleted from the file");
}

void SqlitePreferenceStore::Save() {
    // A passive checkpoint copies what it can without waiting for other users of the file; what it
    // leaves stays in the log.
    if (OnDisk()) db_.Exec("PRAGMA wal_checkpoint(PASSIVE)");
}

}  // namespace services
