#include <algorithm>

#include "battle/Character.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "flow/GameManager.h"

namespace game {
namespace {

constexpr float kLastHitSlowMotion = 0.5f;

}  // namespace

// The battle operations of the game manager that the game flow calls; the battle road fills in
// the leave question, the rewards and the next dungeon floor.
void GameManager::Restart() {}

int GameManager::GetEmptyCount() const {
    return static_cast<int>(std::count(DungeonCharacters.begin(), DungeonCharacters.end(), true));
}

// Until the rewards exist an outcome only ends the battle: the decision, the slow motion and the
// winner's hop.
engine::Routine GameManager::StartSuccess(int index) {
    if (isBattleEnded) co_return;
    GotSuccess = true;
    isBattleEnded = true;
    const engine::Ref<GameManager> self = this;
    engine::Time::SetTimeScale(kLastHitSlowMotion);
    co_await engine::WaitSeconds(1.0);
    engine::Time::SetTimeScale(1.0f);
    if (!self) co_return;
    if (index >= 0 && index < Character::kSlots) {
        if (Character* winner = Party[static_cast<std::size_t>(index)].get()) winner->GotLastHit = true;
    }
}

engine::Routine GameManager::StartFail(int index) {
    if (isBattleEnded) co_return;
    GotSuccess = false;
    isBattleEnded = true;
    const engine::Ref<GameManager> self = this;
    engine::Time::SetTimeScale(kLastHitSlowMotion);
    co_await engine::WaitSeconds(1.0);
    engine::Time::SetTimeScale(1.0f);
    if (!self) co_return;
    if (index >= 0 && index < Character::kSlots) {
        if (Character* loser = Party[static_cast<std::size_t>(index)].get()) loser->GotLastHit = true;
    }
}

void GameManager::GameOver() {
    if (isBattleEnded) return;
    GotSuccess = false;
    isBattleEnded = true;
}

}  // namespace game
