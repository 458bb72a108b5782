#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Object.h"
#include "engine/Template.h"

namespace game {

// The numbered list of effect templates (EffectNumber) that fighters and the guild's scenes spawn.
class EffectManager : public engine::Component {
public:
    std::vector<engine::Template> EffectSet;

    // Makes effect num at a world position under parent (mirrored by the local scale (-1, 1, 1)
    // when asked) and activates it. Numbers of 0 and below, past the list's end and empty entries
    // make nothing (null).
    engine::Object* Spawn(int num, engine::Vec3 worldPosition, bool mirrored,
                          engine::Object* parent = nullptr);
};

}  // namespace game
