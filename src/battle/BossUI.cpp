/*
 * Chooses which enemy health bars show and turns a tap on one into the game manager's main target.
 */
#include "battle/BossUI.h"

#include "flow/GameManager.h"

namespace game {
namespace {

constexpr int kSelectSound = 10;

}  // namespace

void BossUI::SetBossUI(int BossCount) {
    if (engine::Object* big = bigBossHPUI.get()) big->SetActive(BossCount < 2);
    for (std::size_t i = 0; i < BossHPUIs.size(); ++i) {
        // With 3 enemies bars 0 to 2 show; with 1 they are all hidden.
        if (engine::Object* bar = BossHPUIs[i].get())
            bar->SetActive(BossCount >= 2 && static_cast<int>(i) < BossCount);
    }
}

void BossUI::ClickTarget(int index) {
    GameManager* gm = GameManager::one.get();
    if (gm == nullptr || index < 0 || index >= static_cast<int>(gm->BossMob.size())) return;
    // MainTargetCode: an enemy slot is written as slot + 10.
    const int code = index + 10;
    // Slot 2 gives code 12; a second tap finds 12 already set and writes -1, no target.
    gm->mainTarget = gm->mainTarget == code ? -1 : code;
    gm->PlaySound(kSelectSound);
}

}  // namespace game
