// Saving and loading the whole progress record: a full Save pass and a Load of every key, on a
// record of 60 hero classes, 100 guild members and 60 monsters, signed in so that every write is
// also queued for the cloud. Over the in-memory store of the tests and over the SQLite store in a
// temporary folder. Each must stay under 5 ms, well inside a frame.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Runtime.h"
#include "progress/PlayerData.h"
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

enum class StoreKind { Fake, Sqlite };

class Bench {
public:
    explicit Bench(StoreKind kind) {
        engine::Log::SetPrintLevel(engine::LogLevel::Error);
        if (kind == StoreKind::Fake) {
            saves_ = std::make_shared<services::FakeSaveStore>();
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

}  // namespace
