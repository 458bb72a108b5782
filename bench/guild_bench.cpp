// One frame of game logic in the guild state: the game manager's clocks, the guild hall with its
// roster icons and party boxes, the town walkers, sky and drifting layer (the limit is 0.1 ms per
// frame). Drawing and interface event delivery are not part of it.
#include <benchmark/benchmark.h>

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
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    engine::Screen::SetSize(1080, 1920);
    testing_support::FakeServices services;
    services.settings().OverlayFile(services::Settings::ContentFile());
    services.settings().SetText("ads.game_id", "bench");
    services.device().reachability = services::NetworkReachability::NotReachable;
    testing_support::HeadlessDriver driver(1.0 / 60.0);
    engine::Runtime& rt = driver.runtime();

    rt.CreateObject("StringStore_Google")
        .AddComponent<game::StringStore_Google>()
        .LoadContent(game::ContentFile::TextData);
    auto& achievements = rt.CreateObject("AchievementData").AddComponent<game::AchievementData>();
    achievements.autoUpdate = false;
    achievements.LoadContent(game::ContentFile::Achievements);
    rt.CreateObject("PlayerData").AddComponent<game::PlayerData>();
    driver.Step();
    const std::string stamp = driver.clock().Now().ToString();
    services.saves().Save("nTutorialOpen_0",
                          game::StampedValue::Compose(stamp, game::Vavevuroz::g1::Encrypt("True", stamp)));
    game::BuildMainScene(rt);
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
