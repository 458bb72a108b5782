#pragma once

#include <filesystem>
#include <map>
#include <variant>

#include "services/PreferenceStore.h"
#include "services/SqliteDatabase.h"

namespace services {

// The preference store in an SQLite file in the profile, normally <profile>/preferences.db.
// Values are read from memory (the game reads some every frame); every change is written through
// at once, so a crash loses nothing, and Save checkpoints the write-ahead log into the file.
class SqlitePreferenceStore : public PreferenceStore {
public:
    explicit SqlitePreferenceStore(const std::filesystem::path& file);
    // A store for a run that keeps nothing: the same table, in memory only.
    struct InMemory {};
    explicit SqlitePreferenceStore(InMemory);
    ~SqlitePreferenceStore() override;

    static constexpr const char* kFileName = "preferences.db";

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    float GetFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override;

    bool OnDisk() const { return db_.IsOpen() && !db_.InMemory(); }

private:
    using Value = std::variant<int, float, std::string>;
    void Write(std::string_view key, const Value& value);
    // Creates the table, prepares the statements and reads what is stored.
    bool Prepare(SqliteDatabase& db);

    SqliteDatabase db_;
    SqliteDatabase::Statement put_;
    SqliteDatabase::Statement delete_;
    SqliteDatabase::Statement deleteAll_;
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace services
