#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// One roster slot of the guild hall: what it shows and the stamina it holds. The element links are
// bound from the slot object's children (0 portrait, 1 name, 2 class line, 5 highlight, 6 party
// marker) every time the slot is set.
struct GuildCharacter {
    int index = 0;     // the slot number
    int setIndex = 0;  // slot 0: the hero class; other slots: the member's guild-member row
    engine::Ref<engine::Object> HighLight;
    engine::Ref<engine::Image> myImage;
    engine::Ref<engine::Text> myName;
    engine::Ref<engine::Text> myClass;
    engine::Ref<engine::Object> PartyText;
    std::string Skill1Name;
    std::string Skill2Name;
    int Stamina = 0;  // the guild master's slot is always 100; members 0 to their row's maxStamina
};

}  // namespace game
