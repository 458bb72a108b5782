#include "guild/GuildMasterMenu.h"

namespace game {

// Filled by the guild subsystem.
void GuildMasterMenu::SetPriceList() {}

}  // namespace game
