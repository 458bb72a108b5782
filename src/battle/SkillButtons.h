#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class Character;

// One of the four battle buttons: [0] leave, [1] and [2] the guild master's skills, [3] the
// smite. myNumber below 0 has no gauge (leave), 0 and 1 are the skills, 2 or more the smite. Each
// frame the gauge fills from the bottom as the skill or smite recharges and takes the colour of its
// state: ready, charging or unusable.
class SkillButtons : public engine::Component {
public:
    engine::Ref<engine::Text> myLabel;
    engine::Ref<engine::Text> myMana;
    engine::Ref<engine::Image> myGuage;
    engine::Ref<engine::Image> myIcon;
    engine::Color myColor;
    int myNumber = -1;
    engine::Ref<Character> myHero;

    static constexpr engine::Color kChargingGauge{1.0f, 0.0f, 0.0f, 0.5f};
    static constexpr engine::Color kUnusableGauge{0.2f, 0.2f, 0.2f, 0.5f};
    static constexpr engine::Color kReadyLabel{1.0f, 1.0f, 1.0f, 1.0f};
    // Opaque light grey: dimmer than a ready label, yet readable on the red and grey gauges.
    static constexpr engine::Color kWaitingLabel{0.75f, 0.75f, 0.75f, 1.0f};

    // The label becomes text; the mana text becomes mana only when mana is not empty.
    void SetLabelText(std::string text, std::string mana);

protected:
    void Update() override;

private:
    void Show(bool usable, float fill);
};

}  // namespace game
