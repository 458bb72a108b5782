/*
 * Runs the whole program headless once for each mix of two stages, three languages and two screen
 * sizes, and saves twelve pictures of battles. The work happens in the after-frame callback: it
 * gets past the opening, waits for the guild hall, fills the party, starts the battle and takes
 * the picture some frames later. Its return value decides whether the run goes on, and frame,
 * started and saved hold its progress between calls.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/AppOptions.h"
#include "app/DesktopApp.h"
#include "app/ProgramScenes.h"
#include "app/ProgramServices.h"
#include "data/StageManager.h"
#include "engine/sdl/SdlRenderer.h"
#include "flow/GameManager.h"
#include "guild/GuildMenu.h"
#include "guild/PartyUIBox.h"
#include "progress/PlayerData.h"
#include "support/SkipOpening.h"

namespace fs = std::filesystem;

namespace {

// Pictures of a battle with a full party of four, for a person to look at: run with
// --gtest_also_run_disabled_tests and BATTLE_SHOTS set to a folder.
TEST(BattleBoxesShots, DISABLED_FullParty) {
    const char* folder = std::getenv("BATTLE_SHOTS");
    // Ends the test before the null pointer could be used to build a path.
    ASSERT_NE(folder, nullptr);
    // Stage 0 has one enemy, stage 23 four.
    for (const auto& [stageRow, shotName] : {std::pair{0, "battle"}, std::pair{23, "battle4"}}) {
        const int stage = stageRow;
        const std::string shot = shotName;
        for (const char* language : {"Korean", "English", "Japanese"}) {
            for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
                const fs::path profile =
                    fs::temp_directory_path() / ("guildhall-battle-shots-" + std::string(language));
                // The folder name holds only the language, so the runs for both stages and both
                // sizes share it; without this a run would begin with the progress of the one
                // before.
                fs::remove_all(profile);
                app::AppOptions o;
                o.headless = true;
                o.width = w;
                o.height = h;
                o.profile = profile.string();
                o.settings = {{"device.language", language}, {"device.reachability", "none"}};
                const std::string file =
                    (fs::path(folder) /
                     (shot + "-" + language + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png"))
                        .string();
                // Declared before the app, so the services are destroyed after it.
                app::ProgramServices programServices(o);
                app::DesktopApp desktop(o);
                desktop.SetStart(app::StartProgram);
                int frame = 0;
                int started = 0;
                bool saved = false;
                desktop.SetAfterFrame([&](engine::Runtime&, engine::sdl::SdlRenderer* renderer) {
                    ++frame;
                    game::GameManager* gm = game::GameManager::one.get();
                    // Until the battle starts, each waiting branch gives up at frame 4000; saved
                    // then stays false and the check after the run fails.
                    if (gm == nullptr) return frame < 4000;
                    if (started == 0) {
                        if (testing_support::SkipOpening(*gm, frame)) return frame < 4000;
                        game::GuildMenu* hall = gm->myGuildMenu.get();
                        if (frame < 120 || hall == nullptr || !hall->initialized ||
                            gm->GameState != game::GS::Guild)
                            return frame < 4000;
                        // Slot 0 is left as it is; slots 1, 2 and 3 of a party of four take data
                        // rows 1, 2 and 3.
                        for (std::size_t k = 1; k < hall->Party.size(); ++k)
                            hall->Party[k]->dataIndex = static_cast<int>(k);
                        gm->nowArea = 0;
                        gm->nowStage = stage;
                        // The stage has to be chosen before the battle button is handled below,
                        // since this run never picks one on a screen.
                        gm->currentStageData = gm->Stages->AreaTable(0)->Stage(stage);
                        gm->OnBattleButton();
                        started = frame;
                        return true;
                    }
                    // The banner gone and the fighters a moment into the fight.
                    if (frame < started + 300) return true;
                    // With the battle started at frame 500 this is reached at frame 800. A missing
                    // renderer counts as a failed picture.
                    saved = renderer != nullptr && renderer->SaveScreenshot(file);
                    return false;
                });
                EXPECT_EQ(desktop.Run(), 0);
                EXPECT_TRUE(saved) << file;
            }
        }
    }
}

}  // namespace
