#include "flow/GameManager.h"

namespace game {

// The battle operations of the game manager that the game flow calls; the battle subsystem fills
// them in.
void GameManager::Restart() {}

}  // namespace game
