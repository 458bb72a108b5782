#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/AppOptions.h"
#include "app/DesktopApp.h"
#include "app/ProgramScenes.h"
#include "app/ProgramServices.h"
#include "flow/GameManager.h"

namespace fs = std::filesystem;

namespace {

// Pictures of the town screens for a person to look at: run with --gtest_also_run_disabled_tests
// and SCREEN_SHOTS set to a folder. Each shot is a headless run of the program that opens one
// screen through its navigation operation.
struct Shot {
    const char* name;
    void (game::GameManager::*open)();
};

TEST(ScreenTourShots, DISABLED_TownScreens) {
    const char* folder = std::getenv("SCREEN_SHOTS");
    ASSERT_NE(folder, nullptr);
    const Shot shots[] = {{"mission", &game::GameManager::OnMissionButton},
                          {"special", &game::GameManager::OnSpecialMissionButton}};
    for (const char* language : {"Korean", "English", "Japanese"}) {
        for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 2400}}) {
            for (const Shot& shot : shots) {
                const fs::path profile =
                    fs::temp_directory_path() / ("guildhall-shots-" + std::string(language));
                fs::remove_all(profile);
                app::AppOptions o;
                o.headless = true;
                o.frames = 200;
                o.width = w;
                o.height = h;
                o.profile = profile.string();
                o.settings = {{"device.language", language}, {"network.reachability", "none"}};
                o.screenshot = (fs::path(folder) / (std::string(shot.name) + "-" + language + "-" +
                                                    std::to_string(w) + "x" + std::to_string(h) + ".png"))
                                   .string();
                app::ProgramServices programServices(o);
                app::DesktopApp desktop(o);
                desktop.SetStart(app::StartProgram);
                int frame = 0;
                const auto open = shot.open;
                desktop.SetQuitCheck([&frame, open] {
                    if (++frame == 120) {
                        if (game::GameManager* gm = game::GameManager::one.get()) {
                            gm->GameState = game::GS::Guild;
                            gm->UpdateUIPanel();
                            (gm->*open)();
                        }
                    }
                    return false;
                });
                EXPECT_EQ(desktop.Run(), 0);
            }
        }
    }
}

}  // namespace
