#pragma once

#include "engine/MathTypes.h"

namespace engine {

// Readability figures for text colours, as the usual accessibility rules define them.
class Contrast {
public:
    // Relative luminance of an sRGB colour, 0 (black) to 1 (white); alpha is ignored.
    static float Luminance(Color c);
    // (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
    static float Ratio(Color a, Color b);
    // `top` (with its alpha) blended over an opaque `below`, as the renderer blends.
    static Color Over(Color top, Color below);

    // The least ratio for text to read well.
    static constexpr float kReadable = 4.5f;
};

}  // namespace engine
