#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Painter.h"

namespace engine {

class Camera;

// Something drawn in the world through the camera: sprites, world texts, lines, particles. The
// world is drawn before the canvases, in the order of sortingOrder, then farther (larger z) first,
// then of enabling. Subclasses that override OnEnable or OnDisable call these.
class WorldRenderer : public Component {
public:
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    virtual void Draw(Painter& painter, const Camera& camera) = 0;

    // The live renderers in drawing order.
    static std::vector<WorldRenderer*> Sorted();

protected:
    void OnEnable() override;
    void OnDisable() override;

    // A rectangle of the object's local space onto the screen.
    static Quad LocalToScreen(const Transform& t, const Camera& camera, Vec2 min, Vec2 max);

private:
    int sortingOrder_ = 0;
    std::uint64_t sequence_ = 0;
    float depth_ = 0.0f;  // world z, taken once a frame for sorting
};

}  // namespace engine
