#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class Character;

// One of the four battle buttons: [0] leave, [1] and [2] the guild master's skills, [3] the
// smite. Here only its labels; the gauges come with the battle read-outs.
class SkillButtons : public engine::Component {
public:
    engine::Ref<engine::Text> myLabel;
    engine::Ref<engine::Text> myMana;
    engine::Ref<engine::Image> myGuage;
    engine::Ref<engine::Image> myIcon;
    engine::Color myColor;
    int myNumber = -1;
    engine::Ref<Character> myHero;

    // The label becomes text; the mana text becomes mana only when mana is not empty.
    void SetLabelText(std::string text, std::string mana);
};

}  // namespace game
