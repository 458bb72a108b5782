#pragma once

#include "engine/MathTypes.h"

namespace engine {

// The size of the drawing surface in pixels. Screen positions have their origin at the bottom left.
// The window (or the headless surface) sets it; layouts and the camera read it every frame.
class Screen {
public:
    static int width();
    static int height();
    static Vec2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
    // Sizes below 1 pixel are raised to 1.
    static void SetSize(int width, int height);

    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
};

}  // namespace engine
