#pragma once

#include "engine/MathTypes.h"
#include "engine/ui/WorldRenderer.h"

namespace engine {

// A straight band between two points, its width (world units) and colour blended from start to end.
// The points are world positions, or local to the object without useWorldSpace.
class Line : public WorldRenderer {
public:
    Vec3 position(int index) const { return points_[index == 0 ? 0 : 1]; }
    void SetPosition(int index, Vec3 p) { points_[index == 0 ? 0 : 1] = p; }
    void SetPositions(Vec3 start, Vec3 end) {
        points_[0] = start;
        points_[1] = end;
    }
    bool useWorldSpace() const { return worldSpace_; }
    void SetUseWorldSpace(bool on) { worldSpace_ = on; }
    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void SetWidths(float start, float end) {
        startWidth_ = start;
        endWidth_ = end;
    }
    Color startColor() const { return startColor_; }
    Color endColor() const { return endColor_; }
    void SetColors(Color start, Color end) {
        startColor_ = start;
        endColor_ = end;
    }

    void Draw(Painter& painter, const Camera& camera) override;

private:
    Vec3 points_[2]{};
    bool worldSpace_ = true;
    float startWidth_ = 0.1f;
    float endWidth_ = 0.1f;
    Color startColor_ = Color::White();
    Color endColor_ = Color::White();
};

}  // namespace engine
