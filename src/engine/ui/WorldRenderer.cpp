#include "engine/ui/WorldRenderer.h"

#include <algorithm>
#include <cstddef>

#include "engine/ui/Camera.h"

namespace engine {
namespace {

std::vector<WorldRenderer*>& Registry() {
    static std::vector<WorldRenderer*> renderers;
    return renderers;
}

std::uint64_t g_sequence = 0;

}  // namespace

void WorldRenderer::OnEnable() {
    sequence_ = ++g_sequence;
    Registry().push_back(this);
}

void WorldRenderer::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

std::vector<WorldRenderer*> WorldRenderer::Sorted() {
    // The registry is kept in the last frame's drawing order, so that the insertion sort over it
    // costs about one pass when little has changed.
    auto& r = Registry();
    for (WorldRenderer* w : r)
        w->depth_ = w->transform().position().z;
    auto before = [](const WorldRenderer* a, const WorldRenderer* b) {
        if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
        if (a->depth_ != b->depth_) return a->depth_ > b->depth_;
        return a->sequence_ < b->sequence_;
    };
    for (std::size_t i = 1; i < r.size(); ++i) {
        WorldRenderer* w = r[i];
        std::size_t j = i;
        while (j > 0 && before(w, r[j - 1])) {
            r[j] = r[j - 1];
            --j;
        }
        r[j] = w;
    }
    return r;
}

Quad WorldRenderer::LocalToScreen(const Transform& t, const Camera& camera, Vec2 min, Vec2 max) {
    // The object's axes once, then the corners by hand: cheaper than four full transforms.
    const Vec3 o = t.TransformPoint({0.0f, 0.0f, 0.0f});
    const Vec3 ex = t.TransformPoint({1.0f, 0.0f, 0.0f}) - o;
    const Vec3 ey = t.TransformPoint({0.0f, 1.0f, 0.0f}) - o;
    const Vec2 origin = camera.WorldToScreenPoint(o).xy();
    const float k = camera.pixelsPerUnit();
    auto corner = [&](float x, float y) {
        return Vec2{origin.x + (ex.x * x + ey.x * y) * k, origin.y + (ex.y * x + ey.y * y) * k};
    };
    Quad q;
    q.p[0] = corner(min.x, min.y);
    q.p[1] = corner(max.x, min.y);
    q.p[2] = corner(max.x, max.y);
    q.p[3] = corner(min.x, max.y);
    return q;
}

}  // namespace engine
