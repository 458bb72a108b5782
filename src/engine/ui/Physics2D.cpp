/*
 * Finds the 2D colliders under a point by testing every live one and sorting the hits. The
 * single-result queries take the front of that same list, so they agree with it on which collider
 * is topmost.
 */
#include "engine/ui/Physics2D.h"

#include <algorithm>

#include "engine/ui/Camera.h"
#include "engine/ui/Collider2D.h"

namespace engine {

std::vector<Collider2D*> Physics2D::RaycastAll(Vec2 worldPoint) {
    std::vector<Collider2D*> hits;
    for (Collider2D* c : Collider2D::All()) {
        if (c->isActiveAndEnabled() && c->OverlapPoint(worldPoint)) hits.push_back(c);
    }
    std::sort(hits.begin(), hits.end(), [](const Collider2D* a, const Collider2D* b) {
        const float za = a->transform().position().z;
        const float zb = b->transform().position().z;
        // Equal depths fall back to the higher sequence number; std::sort alone would leave their
        // order unspecified.
        if (za != zb) return za < zb;
        return a->sequence() > b->sequence();
    });
    return hits;
}

Collider2D* Physics2D::Raycast(Vec2 worldPoint) {
    const std::vector<Collider2D*> hits = RaycastAll(worldPoint);
    return hits.empty() ? nullptr : hits.front();
}

Collider2D* Physics2D::RaycastScreen(Vec2 screenPoint) {
    const Camera* camera = Camera::main();
    if (camera == nullptr) return nullptr;
    return Raycast(camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f}).xy());
}

}  // namespace engine
