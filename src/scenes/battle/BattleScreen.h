#pragma once

#include "engine/Object.h"

namespace game {

class GameManager;

// The battle screen: the fighters' parent and the backgrounds in the battle set; on the battle
// panel the party boxes' parent and template, the four battle buttons and the speed button, the
// enemy bars, the stage banner, the result banners, the dungeon read-outs and end panel; and the
// battle buttons of the mission, special-mission and dungeon screens.
void AddBattleScreen(engine::Object& battleSet, engine::Object& battlePanel, GameManager& gm);
void AddBattleButtons(engine::Object& missionPanel, engine::Object& specialPanel,
                      engine::Object& dungeonPanel, GameManager& gm);

}  // namespace game
