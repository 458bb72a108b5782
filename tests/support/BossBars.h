// The battle screen's enemy bars as the battle reads them, for fixtures without the main scene.
#pragma once

#include <string>

#include "battle/BossUI.h"
#include "engine/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace testing_support {

// Four bars and the big boss's under `parent`; a bar's children are 0 fill, 1 back, 2 name, 3 HP and
// 4 highlight.
inline game::BossUI& BuildBossBars(engine::Runtime& rt, engine::Object& parent) {
    engine::Object& barsObject = rt.CreateObject("BossUI", &parent);
    auto& bars = barsObject.AddComponent<game::BossUI>();
    for (int i = 0; i < 5; ++i) {
        engine::Object& bar = rt.CreateObject("Bar" + std::to_string(i), &barsObject);
        rt.CreateObject("Fill", &bar).AddComponent<engine::Image>();
        rt.CreateObject("Back", &bar);
        rt.CreateObject("Name", &bar).AddComponent<engine::Text>();
        rt.CreateObject("HP", &bar).AddComponent<engine::Text>();
        rt.CreateObject("Highlight", &bar).AddComponent<engine::Image>();
        if (i < 4)
            bars.BossHPUIs.emplace_back(&bar);
        else
            bars.bigBossHPUI = &bar;
    }
    return bars;
}

}  // namespace testing_support
