#pragma once

#include "engine/Transform.h"
#include "widgets/PhaseClock.h"

namespace game {

// The scale curve of a pop-up box, shared by the message box and the town pop-ups: a straight
// growth from nothing to full size, a small bounce that settles at full size, and a straight shrink
// back to nothing. A phase is timed from its making; the box's routine calls Step once a frame and
// waits a frame while it is true:
//     BoxZoom zoom = BoxZoom::Grow();
//     while (zoom.Step(transform())) {
//         co_await engine::NextFrame();
//     }
class BoxZoom {
public:
    static constexpr float kGrowSeconds = 0.2f;
    static constexpr float kBounceSeconds = 0.2f;

    static BoxZoom Grow() { return BoxZoom(Phase::Grow, kGrowSeconds); }
    static BoxZoom Bounce() { return BoxZoom(Phase::Bounce, kBounceSeconds); }
    static BoxZoom Shrink(float seconds) { return BoxZoom(Phase::Shrink, seconds); }

    // Gives the box its scale for this frame of the phase; false once the phase is over. The bounce
    // ends with the box at full size.
    bool Step(engine::Transform& box);

    static void SetScale(engine::Transform& box, float s) { box.SetLocalScale({s, s, s}); }

private:
    enum class Phase { Grow, Bounce, Shrink };

    BoxZoom(Phase phase, float seconds) : phase_(phase), seconds_(seconds), rate_(1.0f / seconds) {}

    Phase phase_;
    float seconds_;
    // Scale per second of the straight phases.
    float rate_;
    PhaseClock clock_;
    bool started_ = false;
};

}  // namespace game
