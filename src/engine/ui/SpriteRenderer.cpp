/*
 * Sizes a picture in world units, centres it on the object's origin and hands its screen corners
 * to the painter.
 */
#include "engine/ui/SpriteRenderer.h"

#include <utility>

namespace engine {

Vec2 SpriteRenderer::localSize() const {
    if (!picture_) return {};
    return picture_->size() / picture_->pixelsPerUnit();
}

void SpriteRenderer::Draw(Painter& painter, const Camera& camera) {
    if (!picture_) return;
    const Vec2 half = localSize() * 0.5f;
    // Flipping swaps the signs on an axis, which mirrors the picture about its centre.
    const Vec2 lo{flipX_ ? half.x : -half.x, flipY_ ? half.y : -half.y};
    const Vec2 hi{flipX_ ? -half.x : half.x, flipY_ ? -half.y : half.y};
    painter.DrawPicture(picture_.get(), LocalToScreen(transform(), camera, lo, hi), color_);
}

}  // namespace engine
