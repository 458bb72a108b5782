#pragma once

#include "engine/Runtime.h"
#include "engine/ui/Painter.h"

namespace engine {

// Draws each frame after LateUpdate: the world through the main camera (cleared to its background
// colour; black without a camera), then every root canvas over it in hierarchy order, and last the
// entry field of an open on-screen keyboard. Attached to a runtime for its lifetime, which must end
// before the runtime's.
class DrawSystem : public FrameSystem {
public:
    DrawSystem(Runtime& runtime, Painter& painter);
    ~DrawSystem() override;
    DrawSystem(const DrawSystem&) = delete;
    DrawSystem& operator=(const DrawSystem&) = delete;

    void OnDraw() override { DrawFrame(); }
    // One frame's drawing, also outside the runtime's frame (a benchmark, a test).
    void DrawFrame();

private:
    Runtime& runtime_;
    Painter& painter_;
};

}  // namespace engine
