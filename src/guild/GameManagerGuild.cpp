#include "flow/GameManager.h"

namespace game {

// The guild operations of the game manager that the game flow calls; the guild subsystem fills
// them in.
void GameManager::Kicked() {}
void GameManager::TrainingResult() {}
void GameManager::CancelGift() {}

}  // namespace game
