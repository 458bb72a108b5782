#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace game {

// The enemy health bars: one per enemy slot and a large one for a lone enemy. Each bar object has
// as children 0 the fill image, 2 the name text, 3 the HP text and 4 the highlight image.
class BossUI : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> BossHPUIs;
    engine::Ref<engine::Object> bigBossHPUI;

    // Below 2 enemies the large bar shows alone; otherwise bar i shows exactly when i < BossCount.
    void SetBossUI(int BossCount);
    // The tap on the bar of enemy slot index (the large bar is slot 0): makes that enemy the main
    // target, or clears the main target when it already is.
    void ClickTarget(int index);
};

}  // namespace game
