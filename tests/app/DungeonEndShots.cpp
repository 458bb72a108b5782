#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/AppOptions.h"
#include "app/DesktopApp.h"
#include "app/ProgramScenes.h"
#include "app/ProgramServices.h"
#include "battle/Character.h"
#include "engine/DateTime.h"
#include "engine/WallClock.h"
#include "engine/sdl/SdlRenderer.h"
#include "flow/GameManager.h"
#include "guild/GuildMenu.h"
#include "progress/PlayerData.h"
#include "support/SkipOpening.h"

namespace fs = std::filesystem;

namespace {

// Pictures of the dungeon end panel after the guild master fell while the next floor faded in,
// for a person to look at: run with --gtest_also_run_disabled_tests and DUNGEON_SHOTS set to a
// folder.
TEST(DungeonEndShots, DISABLED_FallDuringTheFloorFade) {
    const char* folder = std::getenv("DUNGEON_SHOTS");
    ASSERT_NE(folder, nullptr);
    for (const char* language : {"Korean", "English", "Japanese"}) {
        for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 2400}}) {
            const fs::path profile =
                fs::temp_directory_path() / ("guildhall-dungeon-shots-" + std::string(language));
            fs::remove_all(profile);
            app::AppOptions o;
            o.headless = true;
            o.width = w;
            o.height = h;
            o.profile = profile.string();
            o.settings = {{"device.language", language}, {"device.reachability", "none"}};
            const std::string file =
                (fs::path(folder) / ("dungeon-end-" + std::string(language) + "-" + std::to_string(w) + "x" +
                                     std::to_string(h) + ".png"))
                    .string();
            app::ProgramServices programServices(o);
            app::DesktopApp desktop(o);
            desktop.SetStart(app::StartProgram);
            int frame = 0;
            int phase = 0;
            int mark = 0;
            bool saved = false;
            desktop.SetAfterFrame([&](engine::Runtime&, engine::sdl::SdlRenderer* renderer) {
                ++frame;
                game::GameManager* gm = game::GameManager::one.get();
                if (gm == nullptr) return frame < 6000;
                switch (phase) {
                    case 0: {
                        if (testing_support::SkipOpening(*gm, frame)) return frame < 6000;
                        const game::GuildMenu* hall = gm->myGuildMenu.get();
                        if (frame < 120 || hall == nullptr || !hall->initialized ||
                            gm->GameState != game::GS::Guild)
                            return frame < 6000;
                        gm->OnDungeonButton();
                        phase = 1;
                        return true;
                    }
                    case 1:
                        if (!gm->isBattleStarted) return frame < 6000;
                        for (const engine::Ref<game::Character>& enemy : gm->BossMob)
                            if (enemy && enemy->isValid()) enemy->Die(0);
                        phase = 2;
                        return true;
                    case 2:
                        if (!gm->floorFadeRoutine.IsRunning()) return frame < 6000;
                        mark = frame;
                        phase = 3;
                        return true;
                    case 3:
                        // Most of the way to black.
                        if (frame < mark + 45) return true;
                        if (game::Character* master = gm->Party[0].get()) master->Die(0);
                        mark = frame;
                        phase = 4;
                        return true;
                    default:
                        if (frame < mark + 180) return true;
                        saved = renderer != nullptr && renderer->SaveScreenshot(file);
                        return false;
                }
            });
            EXPECT_EQ(desktop.Run(), 0);
            EXPECT_TRUE(saved) << file;
        }
    }
}

// The guild hall's smite bars with a stock of 2 of 5 and the refill time 400 days ahead (a device
// clock set back), the same way; SMITE_SHOTS names the folder.
TEST(DungeonEndShots, DISABLED_SmiteBarsWithTheRefillFarAhead) {
    const char* folder = std::getenv("SMITE_SHOTS");
    ASSERT_NE(folder, nullptr);
    for (const char* language : {"Korean", "English", "Japanese"}) {
        for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 2400}}) {
            const fs::path profile =
                fs::temp_directory_path() / ("guildhall-smite-shots-" + std::string(language));
            fs::remove_all(profile);
            app::AppOptions o;
            o.headless = true;
            o.width = w;
            o.height = h;
            o.profile = profile.string();
            o.settings = {{"device.language", language}, {"device.reachability", "none"}};
            const std::string file =
                (fs::path(folder) / ("smite-bars-" + std::string(language) + "-" + std::to_string(w) + "x" +
                                     std::to_string(h) + ".png"))
                    .string();
            app::ProgramServices programServices(o);
            app::DesktopApp desktop(o);
            desktop.SetStart(app::StartProgram);
            int frame = 0;
            int mark = 0;
            bool saved = false;
            desktop.SetAfterFrame([&](engine::Runtime&, engine::sdl::SdlRenderer* renderer) {
                ++frame;
                game::GameManager* gm = game::GameManager::one.get();
                if (gm == nullptr) return frame < 6000;
                if (mark == 0) {
                    if (testing_support::SkipOpening(*gm, frame)) return frame < 6000;
                    const game::GuildMenu* hall = gm->myGuildMenu.get();
                    if (frame < 120 || hall == nullptr || !hall->initialized ||
                        gm->GameState != game::GS::Guild)
                        return frame < 6000;
                    game::PlayerData& player = *game::PlayerData::one;
                    player.maxSmite = 5;
                    player.nowSmite = 2;
                    player.timeToRefillSmite = engine::Clock::Now().AddMinutes(400.0 * 24.0 * 60.0);
                    mark = frame;
                    return true;
                }
                if (frame < mark + 60) return true;
                saved = renderer != nullptr && renderer->SaveScreenshot(file);
                return false;
            });
            EXPECT_EQ(desktop.Run(), 0);
            EXPECT_TRUE(saved) << file;
        }
    }
}

}  // namespace
