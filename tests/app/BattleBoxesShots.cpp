#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/GuildShots.h"
#include "data/StageManager.h"
#include "guild/PartyUIBox.h"

namespace {

// Pictures of a battle with a full party of four, for a person to look at: run with
// --gtest_also_run_disabled_tests and BATTLE_SHOTS set to a folder.
TEST(BattleBoxesShots, DISABLED_FullParty) {
    const char* folder = std::getenv("BATTLE_SHOTS");
    ASSERT_NE(folder, nullptr);
    // Stage 0 has one enemy, stage 23 four.
    for (const auto& [stageRow, shotName] : {std::pair{0, "battle"}, std::pair{23, "battle4"}}) {
        const int stage = stageRow;
        guild_shots::FromTheGuild(
            folder, shotName, {{540, 960}, {1080, 1920}},
            [&](game::GameManager& gm, int sinceGuild, engine::sdl::SdlRenderer* renderer,
                const std::string& file, bool& saved) {
                if (sinceGuild == 0) {
                    game::GuildMenu* hall = gm.myGuildMenu.get();
                    for (std::size_t k = 1; k < hall->Party.size(); ++k)
                        hall->Party[k]->dataIndex = static_cast<int>(k);
                    gm.nowArea = 0;
                    gm.nowStage = stage;
                    gm.currentStageData = gm.Stages->AreaTable(0)->Stage(stage);
                    gm.OnBattleButton();
                    return true;
                }
                // The banner gone and the fighters a moment into the fight.
                if (sinceGuild < 300) return true;
                return guild_shots::Save(renderer, file, saved);
            },
            4000);
    }
}

}  // namespace
