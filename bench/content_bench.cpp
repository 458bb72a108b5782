// Reading every delivered table file (texts, tables, sprite lists, stages, story scripts) as rows,
// as a start-up does. The files are read into memory first: only the parse is measured.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/ContentFile.h"
#include "engine/Log.h"
#include "services/JsonRows.h"

namespace {

std::vector<std::string> DeliveredTables() {
    std::vector<std::string> texts;
    for (const char* folder : {"texts", "tables", "sprites"}) {
        for (const auto& entry : std::filesystem::directory_iterator(game::ContentFile::Folder() / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            texts.push_back(text.str());
        }
    }
    return texts;
}

void BM_ParseDeliveredTables(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    const std::vector<std::string> texts = DeliveredTables();
    std::size_t bytes = 0;
    for (const std::string& t : texts)
        bytes += t.size();
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const std::string& t : texts) {
            const services::JsonRows::Result result = services::JsonRows::Parse(t);
            rows += result.rows.size();
        }
        benchmark::DoNotOptimize(rows);
    }
    state.counters["files"] = static_cast<double>(texts.size());
    state.counters["rows"] = static_cast<double>(rows);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ParseDeliveredTables)->Unit(benchmark::kMillisecond);

}  // namespace
