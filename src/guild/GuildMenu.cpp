#include "guild/GuildMenu.h"

namespace game {

void GuildMenu::UpdateGuildHeroText(int /*index*/) {}

}  // namespace game
