#include "engine/ui/WorldText.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Camera.h"

namespace engine {

void WorldText::Draw(Painter& painter, const Camera& camera) {
    drawnSize_ = {};
    if (text_.empty() || characterSize_ <= 0.0f) return;
    // Drawn at the size the camera shows it unscaled, so that the object's scale (a balloon popping
    // up) stretches one cached image instead of making a new one each frame.
    const float unitsHigh = static_cast<float>(fontSize_) * characterSize_ * kUnitsPerFontPixel;
    const int pixels = std::clamp(static_cast<int>(std::lround(unitsHigh * camera.pixelsPerUnit())), 1, 512);
    const TextStyle style{font_, pixels,     lineSpacing_,
                          0,     alignment_, Color{color_.r, color_.g, color_.b, 1.0f}};
    const TextImage image = painter.PrepareText(text_, style);
    if (image.handle == nullptr) return;
    const float unitsPerPixel = unitsHigh / static_cast<float>(pixels);
    const Vec2 block{image.width * unitsPerPixel, image.height * unitsPerPixel};
    drawnSize_ = block;
    const Vec2 lo{-block.x * HorizontalFractionOf(anchor_), -block.y * VerticalFractionOf(anchor_)};
    painter.DrawText(image, LocalToScreen(transform(), camera, lo, lo + block), color_.a);
}

}  // namespace engine
