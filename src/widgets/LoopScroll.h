#pragma once

#include "engine/Component.h"
#include "engine/MathTypes.h"

namespace game {

// A decorative layer (clouds and the like) that drifts and wraps around between X_Limit and
// -X_Limit.
class LoopScroll : public engine::Component {
public:
    engine::Vec3 move{-0.2f, 0.0f, 0.0f};
    float X_Limit = -6.0f;

protected:
    void Update() override;
};

}  // namespace game
