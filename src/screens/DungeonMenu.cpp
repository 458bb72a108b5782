#include "screens/DungeonMenu.h"

namespace game {

// Filled by the town screens subsystem.
void DungeonMenu::LoadLeaderBoard() {}
void DungeonMenu::SetPartyIcons() {}

}  // namespace game
