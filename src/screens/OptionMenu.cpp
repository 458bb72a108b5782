#include "screens/OptionMenu.h"

namespace game {

// Filled by the town screens subsystem.
void OptionMenu::Set() {}

}  // namespace game
