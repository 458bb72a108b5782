#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Line.h"

namespace game {

// A fading line between two fighters: the lightning strike and the buff line.
class Thunder : public engine::Component {
public:
    engine::Ref<engine::Object> Owner;
    engine::Ref<engine::Object> Target;
    engine::Ref<engine::Line> myLine;

    // Starts the line's routine.
    void Go();
    engine::Routine Play();

    static constexpr float kLifeTime = 0.5f;
};

}  // namespace game
