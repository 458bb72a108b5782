// The services of one start on a throwaway profile, as a headless battle makes and drops them:
// the settings' layers, then every service with its stores kept in memory, then the teardown.
// The profile folder is never made, so the loop leaves nothing behind.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/Log.h"
#include "services/DesktopServices.h"
#include "support/TempFolder.h"

namespace {

void BM_ThrowawayServices(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    const TempFolder folder;
    const services::Profile profile(folder / "throwaway");
    for (auto _ : state) {
        auto settings = std::make_shared<services::Settings>();
        settings->LoadLayers(services::Settings::ContentFile(), profile.Folder() / "settings.json",
                             {"device.reachability=none"});
        services::ServiceSet set =
            services::DesktopServices::Create(profile, settings, services::StoreKeeping::InMemory);
        benchmark::DoNotOptimize(set.saves.get());
    }
}
BENCHMARK(BM_ThrowawayServices)->Unit(benchmark::kMicrosecond);

}  // namespace
