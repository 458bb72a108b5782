#include "screens/SmiteMenu.h"

namespace game {

// Filled by the town screens subsystem.
void SmiteMenu::SetPriceList() {}

}  // namespace game
