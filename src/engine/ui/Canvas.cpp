/*
 * Fits root canvases to the screen. Enabled canvases register in a shared list; LayoutAll takes
 * the active roots from it in drawing order, places each one, then lays out its tree. Placing,
 * sizing and point conversion share scaleFactor, which is worked out afresh from the screen size
 * on each call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

std::uint64_t g_sequence = 0;

// Lays out a parent before its children; an inactive object ends the walk for its whole subtree.
void LayoutTree(Object& o) {
    if (!o.activeInHierarchy()) return;
    if (RectTransform* r = o.GetComponent<RectTransform>()) r->Layout();
    for (Transform* child : o.transform().children())
        LayoutTree(child->object());
}

}  // namespace

float Canvas::scaleFactor() const {
    const float w = static_cast<float>(Screen::width()) / std::max(1.0f, referenceResolution_.x);
    const float h = static_cast<float>(Screen::height()) / std::max(1.0f, referenceResolution_.y);
    const float m = std::clamp(match_, 0.0f, 1.0f);
    if (m <= 0.0f) return w;
    if (m >= 1.0f) return h;
    // Blending logarithms makes opposite ratios cancel: width ratio 0.5 and height ratio 2 at
    // match 0.5 give 2^(-0.5 + 0.5) = 1, where a plain average would give 1.25.
    return std::exp2(std::log2(w) * (1.0f - m) + std::log2(h) * m);
}

Vec2 Canvas::size() const {
    return Screen::size() / scaleFactor();
}

bool Canvas::isRootCanvas() const {
    for (const Transform* p = transform().parent(); p != nullptr; p = p->parent()) {
        if (p->object().GetComponent<Canvas>() != nullptr) return false;
    }
    return true;
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    return (screen - Screen::size() * 0.5f) / scaleFactor();
}

void Canvas::OnEnable() {
    sequence_ = ++g_sequence;
    Registry().push_back(this);
}

void Canvas::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Canvas::Place() {
    const float s = scaleFactor();
    Transform& t = transform();
    t.SetPosition({Screen::size().x * 0.5f, Screen::size().y * 0.5f, t.position().z});
    t.SetRotation(0.0f);
    Vec3 parentScale = Vec3::One();
    if (const Transform* p = t.parent()) parentScale = p->lossyScale();
    // A zero parent scale cannot be cancelled, so the wanted scale is then used as it is.
    auto divide = [](float a, float b) { return b == 0.0f ? a : a / b; };
    // Cancels the parent's world scale: a factor of 2 under a parent scaled by 4 needs a local
    // scale of 0.5.
    t.SetLocalScale({divide(s, parentScale.x), divide(s, parentScale.y), t.localScale().z});
}

void Canvas::LayoutAll() {
    for (Canvas* c : RootCanvases()) {
        c->Place();
        LayoutTree(c->object());
    }
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry()) {
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
        return a->sequence_ < b->sequence_;
    });
    return out;
}

}  // namespace engine
