#pragma once

#include <array>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class DungeonMenu;
class MissionMenu;

// Lays out the campaign screen or the special-mission screen inside its panel's content and links
// the rows and read-outs to its menu.
void BuildMissionScreen(engine::Object& content, MissionMenu& menu, int rowCount);
// Lays out the dungeon screen: the best floor, score and rank over the party.
void BuildDungeonScreen(engine::Object& content, DungeonMenu& menu);
// The party by battle order at the foot of a screen.
void BuildPartyStrip(engine::Object& content, std::array<engine::Ref<engine::Image>, 4>& icons,
                     std::array<engine::Ref<engine::Text>, 4>& names);

}  // namespace game
