#pragma once

#include "engine/ui/Collider2D.h"

namespace engine {

// A rectangle round the object's origin (plus the offset), turned and scaled with the object.
class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s) { size_ = s; }
    bool OverlapPoint(Vec2 world) const override;

private:
    Vec2 size_{1.0f, 1.0f};
};

}  // namespace engine
