#pragma once

#include "data/AchievementData.h"
#include "data/ContentFile.h"
#include "data/StringStore_Google.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "progress/PlayerData.h"
#include "progress/StampedValue.h"
#include "progress/g1.h"
#include "scenes/MainScene.h"
#include "services/Services.h"
#include "services/Settings.h"
#include "support/FakeServices.h"
#include "support/HeadlessDriver.h"

namespace bench_scene {

// The delivered main scene over fake, offline services, built as the start scene leaves the game:
// the interface texts, the achievements and the progress record loaded, the opening seen (in the
// save store installed, the fake's unless a caller put another in its place).
inline void BuildMainScene(testing_support::FakeServices& services, testing_support::HeadlessDriver& driver) {
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    engine::Screen::SetSize(1080, 1920);
    services.settings().OverlayFile(services::Settings::ContentFile());
    services.settings().SetText("ads.game_id", "bench");
    services.device().reachability = services::NetworkReachability::NotReachable;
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
    services::Services::saves().Save(
        "nTutorialOpen_0", game::StampedValue::Compose(stamp, game::Vavevuroz::g1::Encrypt("True", stamp)));
    game::BuildMainScene(rt);
}

}  // namespace bench_scene
