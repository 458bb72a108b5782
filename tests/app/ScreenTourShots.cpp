/*
 * Takes pictures of the town screens by running the whole program once per screen, language and
 * size. Each run starts on an emptied profile, waits until frame 120, fills in some progress,
 * forces the guild state and opens one screen through the game manager. The run then goes on to
 * its frame limit, and the picture is written to a path built from screen, language and size.
 * Apart from the folder setting and the exit code nothing is checked.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/DesktopApp.h"
#include "app/ProgramScenes.h"
#include "app/ProgramServices.h"
#include "flow/GameManager.h"
#include "progress/PlayerData.h"
#include "screens/HeroMenu.h"

namespace fs = std::filesystem;

namespace {

// Pictures of the town screens for a person to look at: run with --gtest_also_run_disabled_tests
// and SCREEN_SHOTS set to a folder. Each shot is a headless run of the program that opens one
// screen through its navigation operation.
struct Shot {
    // Used both in the picture's file name and as the word looked for in SCREEN_SHOTS_ONLY.
    const char* name;
    std::function<void(game::GameManager&)> open;
};

// Some of what a player would have by then, so the lists show their cells.
void GiveProgress() {
    game::PlayerData* player = game::PlayerData::one.get();
    // With no record the lists simply stay empty; the screen is still opened.
    if (player == nullptr) return;
    for (std::size_t i = 0; i < player->ClassOpen.size(); ++i)
        player->ClassOpen[i] = true;
    for (std::size_t i = 0; i < player->AllGuildJoin.size(); ++i)
        player->AllGuildJoin[i] = 1;
    for (std::size_t i = 0; i < player->AllMobKilled.size(); ++i)
        player->AllMobKilled[i] = 3;
}

TEST(ScreenTourShots, DISABLED_TownScreens) {
    const char* folder = std::getenv("SCREEN_SHOTS");
    ASSERT_NE(folder, nullptr);
    const std::vector<Shot> shots = {
        {"mission", [](game::GameManager& gm) { gm.OnMissionButton(); }},
        {"special", [](game::GameManager& gm) { gm.OnSpecialMissionButton(); }},
        {"dungeon", [](game::GameManager& gm) { gm.OnDungeonMenuButton(); }},
        {"shop", [](game::GameManager& gm) { gm.OnShopButton(); }},
        {"smite", [](game::GameManager& gm) { gm.OnSmiteUpgadeButton(); }},
        {"heroes", [](game::GameManager& gm) { gm.OnHeroButton(); }},
        {"members", [](game::GameManager& gm) { gm.OnNPCButton(); }},
        {"monsters", [](game::GameManager& gm) { gm.OnMobButton(); }},
        {"popup",
         [](game::GameManager& gm) {
             // The hero screen is opened first, and the cursor moves to entry 1 before the info
             // box is opened for it.
             gm.OnHeroButton();
             if (gm.myHeroMenu) {
                 gm.myHeroMenu->SetCursor(1);
                 gm.myHeroMenu->OpenInfo();
             }
         }},
        {"achievements", [](game::GameManager& gm) { gm.OnAchievementButton(); }},
        {"options", [](game::GameManager& gm) { gm.OnOptionButton(); }},
        {"reveal", [](game::GameManager& gm) { gm.NewCharaNum = 1; }},
    };
    const char* only = std::getenv("SCREEN_SHOTS_ONLY");
    for (const char* language : {"Korean", "English", "Japanese"}) {
        for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 2400}}) {
            for (const Shot& shot : shots) {
                // The shot's name is looked for inside the variable's text, so "shop,smite" takes
                // those two and any separator will do. Unset means every shot.
                if (only != nullptr && std::string(only).find(shot.name) == std::string::npos) continue;
                // The large size is taken in English only: 12 shots in three languages at 540x960
                // and once more at 1080x2400 make 48 runs.
                if (w > 540 && std::string(language) != "English") continue;
                const fs::path profile =
                    fs::temp_directory_path() / ("guildhall-shots-" + std::string(language));
                // The path is shared by all shots of a language, so the folder is removed first;
                // otherwise a run would load what the previous one saved.
                fs::remove_all(profile);
                app::AppOptions o;
                o.headless = true;
                // The screen opens at frame 120, which leaves about 70 frames for it to build and
                // settle before the run ends.
                o.frames = 190;
                o.width = w;
                o.height = h;
                o.profile = profile.string();
                o.settings = {{"device.language", language}, {"device.reachability", "none"}};
                // For example shop-English-540x960.png in the chosen folder.
                o.screenshot = (fs::path(folder) / (std::string(shot.name) + "-" + language + "-" +
                                                    std::to_string(w) + "x" + std::to_string(h) + ".png"))
                                   .string();
                app::ProgramServices programServices(o);
                app::DesktopApp desktop(o);
                desktop.SetStart(app::StartProgram);
                // Captured by reference below, so it has to live until Run returns.
                int frame = 0;
                const auto open = shot.open;
                desktop.SetQuitCheck([&frame, open] {
                    // The counter goes up before the comparison, so this happens exactly once, on
                    // the 120th call.
                    if (++frame == 120) {
                        if (game::GameManager* gm = game::GameManager::one.get()) {
                            GiveProgress();
                            // The guild state is set and the panels refreshed before the screen is
                            // opened on top, as its operation may depend on them.
                            gm->GameState = game::GS::Guild;
                            gm->UpdateUIPanel();
                            open(*gm);
                        }
                    }
                    // The check is used only as a hook on each frame; it never asks to quit, so
                    // the frame limit ends the run.
                    return false;
                });
                EXPECT_EQ(desktop.Run(), 0);
            }
        }
    }
}

}  // namespace
