#pragma once

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Routine.h"

namespace game {

// A pop-in with an overshoot: grows from nothing past its target scale while moving to its target
// place, then settles. Its clock runs on the fixed step, so the time scale does not change it.
class UIMoveScale : public engine::Component {
public:
    engine::Vec3 TargetPos{};
    engine::Vec3 TargetScale{1.0f, 1.0f, 1.0f};
    engine::Vec3 StartPos{};
    float Delay = 0.0f;
    float Duration = 0.3f;
    float BounceRate = 1.2f;
    bool Rotate = false;

    engine::Routine Play();

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace game
