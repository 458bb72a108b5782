#pragma once

#include "engine/ui/Collider2D.h"

namespace engine {

// A circle round the object's origin (plus the offset); its radius grows with the larger of the
// object's x and y scales.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; }
    bool OverlapPoint(Vec2 world) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
