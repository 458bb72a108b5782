/*
 * Hit-tests in the object's local space, where the box stays axis-aligned however the object is
 * turned.
 */
#include "engine/ui/BoxCollider2D.h"

#include <cmath>

namespace engine {

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    const Vec3 scale = transform().lossyScale();
    // A box scaled to nothing has no area and no inverse to map the point through.
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    const Vec2 local =
        transform().InverseTransformPoint({world.x, world.y, transform().position().z}).xy() - offset();
    return std::fabs(local.x) <= size_.x * 0.5f && std::fabs(local.y) <= size_.y * 0.5f;
}

}  // namespace engine
