#include "screens/AchievementMenu.h"

namespace game {

// Filled by the town screens subsystem.
void AchievementMenu::GetAchievements(bool /*checkBefore*/) {}

}  // namespace game
