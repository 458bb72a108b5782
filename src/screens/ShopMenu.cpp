#include "screens/ShopMenu.h"

namespace game {

// Filled by the town screens subsystem.
void ShopMenu::SetPriceList() {}

}  // namespace game
