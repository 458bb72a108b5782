/*
 * Fits a canvas of a fixed shape into an output of any size and maps output points onto it, while
 * the canvas size the game sees is shared state that SetSize replaces.
 */
#include "engine/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;

}  // namespace

ScreenFit ScreenFit::Inside(int outputWidth, int outputHeight, int referenceWidth, int referenceHeight) {
    ScreenFit f;
    f.outputWidth = std::max(1, outputWidth);
    f.outputHeight = std::max(1, outputHeight);
    const double rw = std::max(1, referenceWidth);
    const double rh = std::max(1, referenceHeight);
    // The tighter side decides: 540 x 960 in a 1920 x 1080 output scales by 1.125, so the width
    // 607.5 rounds to 608 and x becomes 656.
    const double scale = std::min(f.outputWidth / rw, f.outputHeight / rh);
    f.width = std::clamp(static_cast<int>(std::lround(rw * scale)), 1, f.outputWidth);
    f.height = std::clamp(static_cast<int>(std::lround(rh * scale)), 1, f.outputHeight);
    f.x = (f.outputWidth - f.width) / 2;
    f.y = (f.outputHeight - f.height) / 2;
    return f;
}

Vec2 ScreenFit::OutputToCanvas(float outputX, float outputY) const {
    const float cx = std::clamp(outputX - static_cast<float>(x), 0.0f, static_cast<float>(width));
    const float cy = std::clamp(outputY - static_cast<float>(y), 0.0f, static_cast<float>(height));
    // After the clamp, a point in the bottom margin gives 0 and one in the top margin gives
    // height.
    return {cx, static_cast<float>(height) - cy};
}

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}

void Screen::SetSize(int width, int height) {
    g_width = width < 1 ? 1 : width;
    g_height = height < 1 ? 1 : height;
}

}  // namespace engine
