#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

class Character;

// A skill object's link to its caster and target slot. Nothing reads it yet.
class CharacterSkill : public engine::Component {
public:
    engine::Ref<Character> Owner;
    int Target = 0;
};

}  // namespace game
