// Saving and loading the whole progress record: a full Save pass and a Load of every key, on a
// record of 60 hero classes, 100 guild members and 60 monsters, signed in so that every write is
// also queued for the cloud. Over the in-memory store of the tests and over the SQLite store in a
// temporary folder. Each must stay under 5 ms, well inside a frame. The full save over SQLite must
// also stay within 1.5 times BM_RawSqliteSameKeys, which writes the same keys with texts of the same
// sizes straight through the SQLite C API, and under 0.35 ms.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Runtime.h"
#include "engine/TextUtil.h"
#include "progress/PlayerData.h"
#include "services/MemorySaveStore.h"
#include "services/Services.h"
#include "services/Settings.h"
#include "services/SqliteSaveStore.h"
#include "support/FakeDeviceInfo.h"
#include "support/FakeSaveStore.h"
#include "support/TempFolder.h"

namespace {

// A back-end that takes every batch and never answers: the cloud's cost is not measured here.
class SilentBackend final : public services::BackendService {
public:
    void SetTitleId(std::string) override {}
    void SignInWithDevice(std::string, bool, SignInCallback) override {}
    void RegisterWithEmail(std::string, std::string, std::optional<std::string>, RegisterCallback) override {}
    void SignInWithEmail(std::string, std::string, SignInCallback) override {}
    void SendRecoveryMail(std::string, StatusCallback) override {}
    void UpdateDisplayName(std::string, DisplayNameCallback) override {}
    void ReadUserData(UserDataCallback) override {}
    void WriteUserData(std::map<std::string, std::string> batch, StatusCallback) override {
        keys += batch.size();
    }
    std::optional<std::string> SignedInPlayer() const override { return "BENCH"; }
    std::size_t keys = 0;
};

// A store that passes everything to an in-memory one and notes the keys and text sizes written.
class KeyRecorder final : public services::SaveStore {
public:
    // Key and size in bytes as the file keeps it (16-bit units), in the order written.
    std::vector<std::pair<std::string, std::size_t>> texts;

    bool Save(std::string_view key, std::string_view text) override {
        texts.emplace_back(std::string(key), engine::text::ToUtf16(text).size() * 2);
        return inner_.Save(key, text);
    }
    std::optional<std::string> Load(std::string_view key) override { return inner_.Load(key); }
    bool Exists(std::string_view key) override { return inner_.Exists(key); }
    bool Delete(std::string_view key) override { return inner_.Delete(key); }
    bool SaveInt(std::string_view key, int value) override { return inner_.SaveInt(key, value); }
    bool SaveBool(std::string_view key, bool value) override { return inner_.SaveBool(key, value); }
    bool SaveDateTime(std::string_view key, engine::DateTime value) override {
        return inner_.SaveDateTime(key, value);
    }
    std::optional<int> LoadInt(std::string_view key) override { return inner_.LoadInt(key); }
    std::optional<bool> LoadBool(std::string_view key) override { return inner_.LoadBool(key); }
    std::optional<engine::DateTime> LoadDateTime(std::string_view key) override {
        return inner_.LoadDateTime(key);
    }
    void BeginBatch() override { inner_.BeginBatch(); }
    bool CommitBatch() override { return inner_.CommitBatch(); }

private:
    services::FakeSaveStore inner_;
};

enum class StoreKind { Fake, Sqlite, Recorder };

class Bench {
public:
    explicit Bench(StoreKind kind) {
        engine::Log::SetPrintLevel(engine::LogLevel::Error);
        if (kind == StoreKind::Fake) {
            saves_ = std::make_shared<services::FakeSaveStore>();
        } else if (kind == StoreKind::Recorder) {
            saves_ = std::make_shared<KeyRecorder>();
        } else {
            saves_ =
                std::make_shared<services::SqliteSaveStore>(folder_ / services::SqliteSaveStore::kFileName);
        }
        services::ServiceSet set;
        set.settings = std::make_shared<services::Settings>();
        set.saves = saves_;
        set.device = std::make_shared<services::FakeDeviceInfo>();
        set.backend = backend_;
        services::Services::Install(set);

        record_ = &runtime_.CreateObject("PlayerData").AddComponent<game::PlayerData>();
        record_->TableSource = [] {
            game::ProgressTables tables;
            tables.heroClassRows = 60;
            tables.memberRows = 100;
            tables.monsterRows = 60;
            tables.achievementTotal = 40;
            for (int row = 0; row < 100; ++row)
                tables.members.push_back({row % 3 == 0 ? 1 : 0, 1 + row % 7, row * 3});
            tables.defaultName = "Guild Master";
            return tables;
        };
        record_->SetListLengths(4, 30, 10);
        record_->BackendId = "BENCH";
        record_->useCloudSave = 2;
        record_->Initialize();
        Fill();
        record_->Save(true, true, true, false);
    }
    ~Bench() {
        engine::MainThread::Clear();
        services::Services::Clear();
    }

    game::PlayerData& record() { return *record_; }
    services::SaveStore& saves() { return *saves_; }

    // The cloud copy of everything stored, as a fetch would bring it.
    void FetchCloudCopy() {
        std::map<std::string, std::string> copy;
        record_->OnlineData.reset();
        for (int c = 0; c < 60; ++c)
            Copy(copy, "nClassLv_" + std::to_string(c));
        for (int row = 0; row < 100; ++row)
            Copy(copy, "nNPC_" + std::to_string(row));
        for (int row = 0; row < 60; ++row)
            Copy(copy, "nMob_" + std::to_string(row));
        for (const char* key :
             {"nGold", "nClass", "nSmite", "ntimeUpdateGuild", "ntimeRefillSmite", "nmyName"})
            Copy(copy, key);
        record_->OnlineData = std::move(copy);
    }

private:
    void Fill() {
        game::PlayerData& r = *record_;
        for (int c = 0; c < 60; ++c) {
            r.ClassOpen[c] = c % 2 == 0;
            r.ClassLevel[c] = 1 + c * 3;
            r.ClassExp[c] = c * 41;
        }
        for (int row = 0; row < 100; ++row) {
            r.AllGuildJoin[row] = row % 2;
            r.AllGuildLevel[row] = 1 + row;
            r.AllGuildFaction[row] = row * 17 - 400;
        }
        for (int row = 0; row < 60; ++row)
            r.AllMobKilled[row] = row;
        for (int s = 1; s < 10; ++s) {
            r.GuildBox[s] = s * 7;
            r.GuildStamina[s] = 50 + s;
        }
        r.Gold = 123456;
    }
    void Copy(std::map<std::string, std::string>& copy, const std::string& key) {
        // The cloud keeps the plain value with the local stamp.
        const std::string text = *saves_->Load(key);
        const std::size_t sep = text.find("[/]");
        const std::string stamp = text.substr(1, sep - 1);
        record_->OnlineData.reset();
        copy[key] = "!" + stamp + "[/]" + record_->getValue(key);
    }

    TempFolder folder_;
    std::shared_ptr<services::SaveStore> saves_;
    std::shared_ptr<SilentBackend> backend_ = std::make_shared<SilentBackend>();
    engine::Runtime runtime_;
    game::PlayerData* record_ = nullptr;
};

void BM_SaveWholeRecord(benchmark::State& state) {
    Bench bench(static_cast<StoreKind>(state.range(0)));
    for (auto _ : state)
        bench.record().Save(true, true, true, false);
    state.SetLabel(state.range(0) == 0 ? "FakeSaveStore" : "SqliteSaveStore");
}
BENCHMARK(BM_SaveWholeRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What a full save writes: its keys and the sizes of their stored texts.
std::vector<std::pair<std::string, std::size_t>> FullSaveTexts() {
    Bench bench(StoreKind::Recorder);
    auto& recorder = static_cast<KeyRecorder&>(bench.saves());
    recorder.texts.clear();
    bench.record().Save(true, true, true, false);
    return recorder.texts;
}

void Check(int rc, sqlite3* db, const char* what) {
    if (rc == SQLITE_OK || rc == SQLITE_DONE) return;
    std::fprintf(stderr, "%s: %s\n", what, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    std::abort();
}

// The floor for BM_SaveWholeRecord/1: the same keys with blobs of the same sizes, upserted in one
// transaction over a write-ahead-log file with the store's table and settings.
void BM_RawSqliteSameKeys(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    const std::vector<std::pair<std::string, std::size_t>> texts = FullSaveTexts();
    std::vector<std::string> blobs;
    for (const auto& [key, size] : texts)
        blobs.emplace_back(size, 'a');
    TempFolder folder;
    const std::string file = (folder / "raw.db").string();
    sqlite3* db = nullptr;
    Check(sqlite3_open(file.c_str(), &db), db, "open");
    Check(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), db, "wal");
    Check(sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr), db, "synchronous");
    Check(sqlite3_exec(db,
                       "CREATE TABLE save_values (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                       " text BLOB, number INTEGER) WITHOUT ROWID",
                       nullptr, nullptr, nullptr),
          db, "create");
    sqlite3_stmt* put = nullptr;
    const char* sql = "INSERT OR REPLACE INTO save_values (key, kind, text, number) VALUES (?1, ?2, ?3, ?4)";
    Check(sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &put, nullptr), db, "prepare");
    for (auto _ : state) {
        Check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db, "begin");
        for (std::size_t i = 0; i < texts.size(); ++i) {
            sqlite3_reset(put);
            sqlite3_bind_text(put, 1, texts[i].first.data(), static_cast<int>(texts[i].first.size()),
                              SQLITE_STATIC);
            sqlite3_bind_int64(put, 2, 0);
            sqlite3_bind_blob(put, 3, blobs[i].data(), static_cast<int>(blobs[i].size()), SQLITE_STATIC);
            sqlite3_bind_int64(put, 4, 0);
            Check(sqlite3_step(put), db, "upsert");
        }
        Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
    std::size_t bytes = 0;
    for (const auto& text : texts)
        bytes += text.second;
    state.counters["keys"] = static_cast<double>(texts.size());
    state.counters["bytes_per_key"] = texts.empty() ? 0.0 : static_cast<double>(bytes) / texts.size();
}
BENCHMARK(BM_RawSqliteSameKeys)->Unit(benchmark::kMillisecond);

void BM_LoadWholeRecord(benchmark::State& state) {
    Bench bench(static_cast<StoreKind>(state.range(0)));
    for (auto _ : state)
        bench.record().Load();
    state.SetLabel(state.range(0) == 0 ? "FakeSaveStore, no cloud copy" : "SqliteSaveStore, no cloud copy");
}
BENCHMARK(BM_LoadWholeRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// After a fetch: every key is merged with its cloud copy, and the keys the cloud lacks are queued.
void BM_LoadWholeRecordMerged(benchmark::State& state) {
    Bench bench(static_cast<StoreKind>(state.range(0)));
    bench.FetchCloudCopy();
    for (auto _ : state)
        bench.record().Load();
    state.SetLabel(state.range(0) == 0 ? "FakeSaveStore, with cloud copy"
                                       : "SqliteSaveStore, with cloud copy");
}
BENCHMARK(BM_LoadWholeRecordMerged)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A fresh profile's first start, as every headless battle on a throwaway profile makes it: the
// defaults written to an empty store kept in memory, then the whole record loaded, offline.
void BM_FreshRecordStart(benchmark::State& state) {
    Bench bench(StoreKind::Fake);
    game::PlayerData& record = bench.record();
    record.BackendId.clear();
    for (auto _ : state) {
        state.PauseTiming();
        services::ServiceSet set;
        set.settings = std::make_shared<services::Settings>();
        set.saves = std::make_shared<services::MemorySaveStore>();
        set.device = std::make_shared<services::FakeDeviceInfo>();
        services::Services::Install(set);
        state.ResumeTiming();
        record.Initialize();
    }
    state.SetLabel("MemorySaveStore, offline");
}
BENCHMARK(BM_FreshRecordStart)->Unit(benchmark::kMicrosecond);

}  // namespace
