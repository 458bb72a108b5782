#include "screens/MissionMenu.h"

namespace game {

// Filled by the town screens subsystem.
void MissionMenu::ResetMissionItems() {}
void MissionMenu::ResetSpecialMissionItems() {}
void MissionMenu::SetPartyIcons() {}

}  // namespace game
