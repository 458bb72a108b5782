#pragma once

#include "engine/Component.h"
#include "engine/MathTypes.h"

namespace game {

// The town background, which follows the device's tilt while the tilt setting is on. On a screen
// that is not 9:16 it is scaled up and moves only up and down.
class BackgroundControl : public engine::Component {
public:
    float Speed = 1.0f;
    engine::Vec2 nowTilt{};
    engine::Vec2 scroll{};
    engine::Vec3 defaultPosition{};
    bool tiltHorizontal = true;

    // The acceleration read each frame; the device's sensor unless a test sets its own.
    engine::Vec3 (*acceleration)() = nullptr;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
