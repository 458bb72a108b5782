#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/Transform.h"

namespace game {

// The point of a battle background at which the fighters' root rides.
class BattleAnchor : public engine::Component {
public:
    engine::Ref<engine::Object> Achor;
};

// One battle background at a time, chosen by the battle's kind; the fighters' root rides on it.
class ChangeBattleBack : public engine::Component {
public:
    engine::Ref<engine::Object> CharacterRoot;
    std::vector<engine::Template> BackSet;
    engine::Ref<engine::Object> myBack;

    // Index -1 takes entry 0; an index past the list takes entry 1.
    void SetBack(int index);
    void DeleteBack();
};

}  // namespace game
