/*
 * Compares colours by luminance, after clamping their channels and turning them from sRGB to
 * linear light. Ratio ignores alpha, so a translucent colour has to go through Over first.
 */
#include "engine/ui/Contrast.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Linear(float channel) {
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

float Contrast::Luminance(Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float Contrast::Ratio(Color a, Color b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color Contrast::Over(Color top, Color below) {
    const float t = std::clamp(top.a, 0.0f, 1.0f);
    // Moves each channel from below towards top by the alpha: 0.2 under 1.0 at alpha 0.5 gives
    // 0.6.
    return {below.r + (top.r - below.r) * t, below.g + (top.g - below.g) * t, below.b + (top.b - below.b) * t,
            1.0f};
}

}  // namespace engine
