/*
 * Draws the band by projecting both ends to the screen.
 */
#include "engine/ui/Line.h"

#include "engine/ui/Camera.h"

namespace engine {

void Line::Draw(Painter& painter, const Camera& camera) {
    Vec3 a = points_[0];
    Vec3 b = points_[1];
    if (!worldSpace_) {
        a = transform().TransformPoint(a);
        b = transform().TransformPoint(b);
    }
    // Widths are in world units and scale with the camera alone; the object's own scale moves
    // local points but never thickens the band.
    const float k = camera.pixelsPerUnit();
    painter.DrawLine(camera.WorldToScreenPoint(a).xy(), camera.WorldToScreenPoint(b).xy(), startWidth_ * k,
                     endWidth_ * k, startColor_, endColor_);
}

}  // namespace engine
