#pragma once

#include "engine/MathTypes.h"

namespace engine {

// Where a canvas of a fixed shape sits inside an output (a window or a screenshot) of any shape:
// scaled by the smaller of the two ratios, centred, so nothing is cut; the rest of the output is
// margin. Positions in pixels, counted from the output's top left.
struct ScreenFit {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
    int outputWidth = 1;
    int outputHeight = 1;

    // The largest rectangle of the shape referenceWidth x referenceHeight inside the output.
    static ScreenFit Inside(int outputWidth, int outputHeight, int referenceWidth, int referenceHeight);
    // An output point (top-left origin) as a canvas point (bottom-left origin, the game's screen
    // pixels), clamped to the canvas.
    Vec2 OutputToCanvas(float outputX, float outputY) const;
};

// The size of the drawing surface the game sees, in pixels: the fitted canvas, not the window.
// Screen positions have their origin at the canvas's bottom left. The window (or the headless
// surface) sets it; layouts and the camera read it every frame.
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
