#include "screens/HeroMenu.h"

namespace game {

// Filled by the town screens subsystem.
void HeroMenu::SetIcons() {}

}  // namespace game
