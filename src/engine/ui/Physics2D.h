#pragma once

#include <vector>

#include "engine/MathTypes.h"

namespace engine {

class Collider2D;

// Ray casts into the screen against the live 2D colliders. Where colliders overlap, the topmost is
// the one nearest the camera (the smallest world z), and among equals the one enabled last.
class Physics2D {
public:
    // The topmost collider at a world point, or null.
    static Collider2D* Raycast(Vec2 worldPoint);
    // Every collider at a world point, topmost first.
    static std::vector<Collider2D*> RaycastAll(Vec2 worldPoint);
    // The topmost collider under a screen point seen through the main camera, or null (also when
    // there is no camera).
    static Collider2D* RaycastScreen(Vec2 screenPoint);
};

}  // namespace engine
