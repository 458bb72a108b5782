// Save store write, read and open costs: 300 keys of 200-byte texts, the size of a full progress
// save (a new game holds about 70 keys), and ten times that to see how the open check grows.
// BM_OutcomeBatch and BM_UsageEvent are the store work of a battle's outcome frame: a batch of
// three values and one usage event, on a file under /dev/shm as the battle runner keeps it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "services/FileAnalytics.h"
#include "services/SqliteSaveStore.h"

namespace {

constexpr int kKeys = 300;

class BenchFolder {
public:
    explicit BenchFolder(const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
        std::string pattern = (parent / "guildhall-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i)
        keys.push_back("nKey_" + std::to_string(i));
    return keys;
}

// A stamped value's shape, 200 bytes.
std::string Text(int i) {
    std::string text = "!2024-05-01 12:30:00[/]" + std::to_string(i) + ":";
    while (text.size() < 200)
        text.push_back(static_cast<char>('a' + (text.size() * 7 + i) % 26));
    return text;
}

std::vector<std::string> Texts(int round) {
    std::vector<std::string> texts;
    for (int i = 0; i < kKeys; ++i)
        texts.push_back(Text(i + round));
    return texts;
}

// A fresh store and the values to write, made before timing; two sets of texts are used in turn so
// each round writes values that differ.
struct Bench {
    BenchFolder folder;
    services::SqliteSaveStore store{folder.Path() / "save.db"};
    const std::vector<std::string> keys = Keys();
    const std::vector<std::string> texts[2] = {Texts(0), Texts(1)};

    void SaveRound(int round) {
        for (int i = 0; i < kKeys; ++i)
            store.Save(keys[i], texts[round % 2][i]);
    }
};

void BM_WriteOneByOne(benchmark::State& state) {
    Bench bench;
    int round = 0;
    for (auto _ : state) {
        bench.SaveRound(round);
        ++round;
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_WriteOneByOne)->Unit(benchmark::kMillisecond);

void BM_WriteBatch(benchmark::State& state) {
    Bench bench;
    int round = 0;
    for (auto _ : state) {
        services::SaveStore::Batch batch(bench.store);
        bench.SaveRound(round);
        if (!batch.Commit()) state.SkipWithError("batch not committed");
        ++round;
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_WriteBatch)->Unit(benchmark::kMillisecond);

void BM_ReadAll(benchmark::State& state) {
    Bench bench;
    {
        services::SaveStore::Batch batch(bench.store);
        bench.SaveRound(0);
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& key : bench.keys) {
            auto text = bench.store.Load(key);
            if (!text) {
                state.SkipWithError("key missing");
                break;
            }
            bytes += text->size();
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_ReadAll)->Unit(benchmark::kMillisecond);

// A closed save file of `keys` keys, as a run leaves it.
void WriteFile(const std::filesystem::path& file, int keys) {
    services::SqliteSaveStore store(file);
    services::SaveStore::Batch batch(store);
    for (int i = 0; i < keys; ++i)
        store.Save("nKey_" + std::to_string(i), Text(i));
}

// Opening runs the whole-file check before the store is used; it must stay well under 20 ms.
void BM_OpenFullFile(benchmark::State& state) {
    BenchFolder folder;
    const std::filesystem::path file = folder.Path() / "save.db";
    WriteFile(file, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        services::SqliteSaveStore store(file);
        if (!store.OnDisk() || !store.MovedAside().empty()) {
            state.SkipWithError("the file was not opened as it is");
            break;
        }
        benchmark::DoNotOptimize(store.Exists("nKey_0"));
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_OpenFullFile)->Arg(kKeys)->Arg(kKeys * 10)->Unit(benchmark::kMillisecond);

// The two checks alone on an open file: what the whole-file check adds over the quick one.
void BM_Check(benchmark::State& state, const char* pragma) {
    BenchFolder folder;
    const std::filesystem::path file = folder.Path() / "save.db";
    WriteFile(file, static_cast<int>(state.range(0)));
    services::SqliteDatabase db;
    db.Open(file, "bench", [](services::SqliteDatabase&) { return true; });
    services::SqliteDatabase::Statement check = db.Prepare(pragma);
    for (auto _ : state) {
        check.Reset();
        if (!check.Next() || check.ColumnText(0) != "ok") {
            state.SkipWithError("check failed");
            break;
        }
    }
}
BENCHMARK_CAPTURE(BM_Check, integrity, "PRAGMA integrity_check(1)")
    ->Arg(kKeys)
    ->Arg(kKeys * 10)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Check, quick, "PRAGMA quick_check")
    ->Arg(kKeys)
    ->Arg(kKeys * 10)
    ->Unit(benchmark::kMicrosecond);

std::filesystem::path MemoryFolder() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                         : std::filesystem::temp_directory_path();
}

// A battle outcome's batch: three changed values committed as one.
void BM_OutcomeBatch(benchmark::State& state) {
    BenchFolder folder(MemoryFolder());
    services::SqliteSaveStore store(folder.Path() / "save.db");
    const std::string keys[3] = {"nGold", "nExp_0", "nStage_0"};
    const std::vector<std::string> texts[2] = {Texts(0), Texts(1)};
    int round = 0;
    for (auto _ : state) {
        services::SaveStore::Batch batch(store);
        for (int i = 0; i < 3; ++i)
            store.Save(keys[i], texts[round % 2][i]);
        if (!batch.Commit()) state.SkipWithError("batch not committed");
        ++round;
    }
}
BENCHMARK(BM_OutcomeBatch)->Unit(benchmark::kMicrosecond);

// One outcome's usage event appended to the events' file.
void BM_UsageEvent(benchmark::State& state) {
    BenchFolder folder(MemoryFolder());
    services::FileAnalytics events(folder.Path() / services::FileAnalytics::kFileName);
    long long n = 0;
    for (auto _ : state) {
        events.SendEvent(
            "StageClear",
            {{"MaxLevel", 30}, {"LevelSum", 120}, {"GuildSum", 90}, {"myLevel", 30}, {"Area", ++n % 100}});
    }
}
BENCHMARK(BM_UsageEvent)->Unit(benchmark::kMicrosecond);

}  // namespace
