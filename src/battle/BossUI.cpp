#include "battle/BossUI.h"

namespace game {

void BossUI::SetBossUI(int BossCount) {
    if (engine::Object* big = bigBossHPUI.get()) big->SetActive(BossCount < 2);
    for (std::size_t i = 0; i < BossHPUIs.size(); ++i) {
        if (engine::Object* bar = BossHPUIs[i].get())
            bar->SetActive(BossCount >= 2 && static_cast<int>(i) < BossCount);
    }
}

}  // namespace game
