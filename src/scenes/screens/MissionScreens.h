#pragma once

#include "engine/Object.h"

namespace game {

class MissionMenu;

// Lays out the campaign screen or the special-mission screen inside its panel's content and links
// the rows and read-outs to its menu.
void BuildMissionScreen(engine::Object& content, MissionMenu& menu, int rowCount);

}  // namespace game
