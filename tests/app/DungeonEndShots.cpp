#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/GuildShots.h"
#include "battle/Character.h"
#include "engine/DateTime.h"
#include "engine/WallClock.h"
#include "progress/PlayerData.h"

namespace {

// Pictures of the dungeon end panel after the guild master fell while the next floor faded in,
// for a person to look at: run with --gtest_also_run_disabled_tests and DUNGEON_SHOTS set to a
// folder.
TEST(DungeonEndShots, DISABLED_FallDuringTheFloorFade) {
    const char* folder = std::getenv("DUNGEON_SHOTS");
    ASSERT_NE(folder, nullptr);
    int phase = 0;
    int mark = 0;
    guild_shots::FromTheGuild(folder, "dungeon-end", {{540, 960}, {1080, 2400}},
                              [&](game::GameManager& gm, int sinceGuild, engine::sdl::SdlRenderer* renderer,
                                  const std::string& file, bool& saved) {
                                  if (sinceGuild == 0) phase = 0;
                                  switch (phase) {
                                      case 0:
                                          gm.OnDungeonButton();
                                          phase = 1;
                                          return true;
                                      case 1:
                                          if (!gm.isBattleStarted) return true;
                                          for (const engine::Ref<game::Character>& enemy : gm.BossMob)
                                              if (enemy && enemy->isValid()) enemy->Die(0);
                                          phase = 2;
                                          return true;
                                      case 2:
                                          if (!gm.floorFadeRoutine.IsRunning()) return true;
                                          mark = sinceGuild;
                                          phase = 3;
                                          return true;
                                      case 3:
                                          // Most of the way to black.
                                          if (sinceGuild < mark + 45) return true;
                                          if (game::Character* master = gm.Party[0].get()) master->Die(0);
                                          mark = sinceGuild;
                                          phase = 4;
                                          return true;
                                      default:
                                          if (sinceGuild < mark + 180) return true;
                                          return guild_shots::Save(renderer, file, saved);
                                  }
                              });
}

// The guild hall's smite bars with a stock of 2 of 5 and the refill time 400 days ahead (a device
// clock set back), the same way; SMITE_SHOTS names the folder.
TEST(DungeonEndShots, DISABLED_SmiteBarsWithTheRefillFarAhead) {
    const char* folder = std::getenv("SMITE_SHOTS");
    ASSERT_NE(folder, nullptr);
    guild_shots::FromTheGuild(folder, "smite-bars", {{540, 960}, {1080, 2400}},
                              [&](game::GameManager&, int sinceGuild, engine::sdl::SdlRenderer* renderer,
                                  const std::string& file, bool& saved) {
                                  if (sinceGuild == 0) {
                                      game::PlayerData& player = *game::PlayerData::one;
                                      player.maxSmite = 5;
                                      player.nowSmite = 2;
                                      player.timeToRefillSmite =
                                          engine::Clock::Now().AddMinutes(400.0 * 24.0 * 60.0);
                                      return true;
                                  }
                                  if (sinceGuild < 60) return true;
                                  return guild_shots::Save(renderer, file, saved);
                              });
}

}  // namespace
