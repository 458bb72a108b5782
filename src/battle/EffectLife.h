#pragma once

#include "engine/Component.h"

namespace game {

// Removes its object after LifeTime seconds of game time: the end of a short effect.
class EffectLife : public engine::Component {
public:
    float LifeTime = 0.5f;

protected:
    void Update() override;

private:
    float age_ = 0.0f;
};

}  // namespace game
