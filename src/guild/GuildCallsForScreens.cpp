// Stand-ins for guild operations that the town screens call, until the guild operations define
// them: the new-class draw draws nothing and the smite services sell nothing yet.
#include "flow/GameManager.h"

namespace game {

void GameManager::UpgradeSmiteLevel() {}
void GameManager::UpgradeSmiteStock() {}
void GameManager::RefillSmite() {}
void GameManager::RefillSmiteAD() {}

bool GameManager::NewCharacter(int /*bonus*/) {
    NewCharaNum = 0;
    return false;
}

}  // namespace game
