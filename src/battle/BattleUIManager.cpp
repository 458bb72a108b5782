/*
 * Marks the battle screen's manager as initialized on start and, on request, moves the party's
 * boxes straight to their target positions.
 */
#include "battle/BattleUIManager.h"

#include "battle/Character.h"
#include "battle/CharacterUIBox.h"
#include "flow/GameManager.h"

namespace game {

void BattleUIManager::Start() {
    Initialize();
}

void BattleUIManager::Initialize() {
    initialized = true;
}

void BattleUIManager::ResetPartyUIPosition() {
    const GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return;
    for (const engine::Ref<Character>& fighter : gm->Party) {
        if (fighter == nullptr) continue;
        // The boxes are reached through the game manager's fighters, not through PartyBox; a
        // fighter without a box is passed over.
        if (CharacterUIBox* box = fighter->myUI.get()) box->transform().SetPosition(box->TargetPosition);
    }
}

}  // namespace game
