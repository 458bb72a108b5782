#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The temple of class changes: the guild master changes class along the class tree for 5000 gold,
// or is reborn as the first class for 50000 gold, which raises the level cap by 10. Masteries open
// further branches. No game state leads here; the scene sets it up and binds its buttons.
class TempleMenu : public engine::Component {
public:
    static constexpr int kSlots = 9;
    static constexpr int kChangePrice = 5000;
    static constexpr int kRebirthPrice = 50000;
    static constexpr int kRebirthLevels = 10;
    // Texts of the screen.
    static constexpr int kSmiteLevelUpText = 231;
    static constexpr int kSmiteLevelUpDescText = 232;
    static constexpr int kSmiteOfferingText = 239;
    static constexpr int kSmiteStockUpDescText = 233;
    static constexpr int kCurrentClassText = 234;
    static constexpr int kSmiteStockUpText = 235;
    static constexpr int kRebirthText = 236;
    static constexpr int kRebirthDescText = 238;
    static constexpr int kGoldText = 211;

    std::array<engine::Ref<engine::Object>, kSlots> ClassButton;
    std::array<engine::Ref<engine::Text>, kSlots> ClassName;
    std::array<engine::Ref<engine::Text>, kSlots> ClassCost;
    std::array<engine::Ref<engine::Image>, kSlots> ClassImage;
    std::array<int, kSlots> NextClassIndex{};
    int LevelNeeded = 0;
    engine::Ref<engine::Text> SmiteLevelUp;
    engine::Ref<engine::Text> SmiteLevelUpCost;
    engine::Ref<engine::Text> SmiteLevelUpDescription;
    engine::Ref<engine::Text> SmiteStockUpCost;
    engine::Ref<engine::Text> SmiteStockUpDescription;
    engine::Ref<engine::Text> RebirthCost;
    engine::Ref<engine::Text> SmiteStockUp;
    engine::Ref<engine::Text> Rebirth;
    engine::Ref<engine::Text> RebirthDescription;

    // Computes the slots and LevelNeeded for the current class and records a mastery.
    void SetNextClass();
    void UpdateUI();
    void ButtonClassChage(int index);
    void SetClass(int index);
    void ButtonRebirth(int index);

protected:
    void Awake() override;
};

}  // namespace game
