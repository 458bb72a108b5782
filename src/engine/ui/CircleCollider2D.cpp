/*
 * Compares a world-space distance with one scaled radius, so the area stays a circle under uneven
 * scale, and mirroring does not turn the radius negative.
 */
#include "engine/ui/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
    const Vec3 scale = transform().lossyScale();
    const float r = radius_ * std::max(std::fabs(scale.x), std::fabs(scale.y));
    const Vec2 centre = transform().TransformPoint({offset().x, offset().y, 0.0f}).xy();
    return (world - centre).Length() <= r;
}

}  // namespace engine
