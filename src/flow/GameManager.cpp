#include "flow/GameManager.h"

namespace game {

engine::Ref<GameManager> GameManager::one;

// The sound table and the status texts come with the flow subsystem's screens; until the main
// scene has them there is nothing to play or to refresh.
void GameManager::PlaySound(int /*num*/) {}
void GameManager::UpdatePlayerIssue() {}
// The state panels likewise come with the flow subsystem.
void GameManager::UpdateUIPanel() {}

}  // namespace game
