// Save store write and read costs: 300 keys of 200-byte texts, the size of a full progress save.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "services/SqliteSaveStore.h"

namespace {

constexpr int kKeys = 300;

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "guildhall-bench-XXXXXX").string();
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

}  // namespace
