// One frame of game logic in the guild state: the game manager's clocks, the guild hall with its
// roster icons and party boxes, the town walkers, sky and drifting layer (the limit is 0.1 ms per
// frame). Drawing and interface event delivery are not part of it.
#include <benchmark/benchmark.h>

#include "MainSceneBench.h"
#include "data/AchievementData.h"
#include "data/ContentFile.h"
#include "data/StringStore_Google.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "flow/GameManager.h"
#include "progress/PlayerData.h"
#include "progress/StampedValue.h"
#include "progress/g1.h"
#include "scenes/MainScene.h"
#include "support/FakeServices.h"
#include "support/HeadlessDriver.h"

namespace {

void BM_GuildStateFrame(benchmark::State& state) {
    testing_support::FakeServices services;
    testing_support::HeadlessDriver driver(1.0 / 60.0);
    bench_scene::BuildMainScene(services, driver);
    driver.Step(120);
    // A busy town: a spawn attempt every frame until every walker is out.
    game::PlayerData::one->SumGuild = 60;
    driver.Step(30);

    for (auto _ : state)
        driver.Step();
    state.counters["state"] = static_cast<double>(game::GameManager::one->GameState);
}
BENCHMARK(BM_GuildStateFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
