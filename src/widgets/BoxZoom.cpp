#include "widgets/BoxZoom.h"

#include <cmath>
#include <numbers>

namespace game {

bool BoxZoom::Step(engine::Transform& box) {
    // The first frame of a phase is its time 0, whatever the clock reads.
    const float t = started_ ? clock_.Elapsed() : 0.0f;
    started_ = true;
    if (t >= seconds_) {
        // The bounce curve is back at 1 here; end there rather than just above it.
        if (phase_ == Phase::Bounce) SetScale(box, 1.0f);
        return false;
    }
    switch (phase_) {
        case Phase::Grow:
            SetScale(box, rate_ * t);
            break;
        case Phase::Bounce:
            SetScale(box, 1.0f + 0.2f * std::sin(5.0f * std::numbers::pi_v<float> * t));
            break;
        case Phase::Shrink:
            SetScale(box, 1.0f - rate_ * t);
            break;
    }
    return true;
}

}  // namespace game
