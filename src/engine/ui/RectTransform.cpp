/*
 * Places interface rectangles relative to their parents. Sizes are worked out on demand by
 * climbing the parents up to the root canvas, while positions are stored in the transform and must
 * be corrected when a parent's size changes. For that, each element remembers the anchor reference
 * and parent it was last placed against; Layout compares them with the current ones and shifts the
 * element. Drawing and hit tests then take the local rectangle through the transform, whose world
 * units are screen pixels.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"

namespace engine {
namespace {

Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

}  // namespace

void RectTransform::SetAnchorMin(Vec2 v) {
    SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(Vec2 v) {
    SetAnchors(anchorMin_, v);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    // The offset is read under the old anchors and applied under the new, so the element moves to
    // the same offset from its new reference. The size delta is untouched, so a different anchor
    // spread changes the size.
    const Vec2 keep = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    SetAnchoredPosition(keep);
}

void RectTransform::SetAnchors(AnchorPreset preset) {
    Vec2 a{0.5f, 0.5f};
    switch (preset) {
        case AnchorPreset::Center:
            break;
        case AnchorPreset::Top:
            a = {0.5f, 1.0f};
            break;
        case AnchorPreset::Bottom:
            a = {0.5f, 0.0f};
            break;
        case AnchorPreset::Left:
            a = {0.0f, 0.5f};
            break;
        case AnchorPreset::Right:
            a = {1.0f, 0.5f};
            break;
        case AnchorPreset::TopLeft:
            a = {0.0f, 1.0f};
            break;
        case AnchorPreset::TopRight:
            a = {1.0f, 1.0f};
            break;
        case AnchorPreset::BottomLeft:
            a = {0.0f, 0.0f};
            break;
        case AnchorPreset::BottomRight:
            a = {1.0f, 0.0f};
            break;
        case AnchorPreset::Stretch:
            pivot_ = {0.5f, 0.5f};
            SetAnchors(Vec2{0.0f, 0.0f}, Vec2{1.0f, 1.0f});
            return;
    }
    // Pivot and anchor share the same fraction, so at offset zero a TopLeft element has its own
    // top-left corner on its parent's.
    pivot_ = a;
    SetAnchors(a, a);
}

void RectTransform::SetPivot(Vec2 v) {
    const Vec2 keep = anchoredPosition();
    pivot_ = v;
    SetAnchoredPosition(keep);
}

Vec2 RectTransform::size() const {
    const Rect parent = ParentRect();
    return Mul(parent.size, anchorMax_ - anchorMin_) + sizeDelta_;
}

// Solves size() for the delta, so the size holds for the parent's present size; a stretched
// element still grows with its parent later.
void RectTransform::SetSize(Vec2 s) {
    const Rect parent = ParentRect();
    sizeDelta_ = s - Mul(parent.size, anchorMax_ - anchorMin_);
}

// The point in the parent's space that offsets are measured from. For a parent spanning -200 to
// 200 with anchors 0.25 and 0.75, the anchors lie at -100 and 100; pivot 0.5 picks 0 and pivot 0
// picks -100.
Vec2 RectTransform::AnchorReference(const Rect& parent) const {
    const Vec2 lo = parent.min + Mul(parent.size, anchorMin_);
    const Vec2 hi = parent.min + Mul(parent.size, anchorMax_);
    return Lerp(lo, hi, pivot_);
}

Vec2 RectTransform::anchoredPosition() const {
    const Vec2 local = transform().localPosition().xy();
    // The stored position still belongs to the last reference if the parent was resized since, so
    // a fresh one would give a wrong offset until Layout runs. After a change of parent the old
    // reference means nothing.
    if (placed_ && lastParent_ == transform().parent()) return local - lastReference_;
    return local - AnchorReference(ParentRect());
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    const Vec2 ref = AnchorReference(ParentRect());
    const Vec3 local = transform().localPosition();
    transform().SetLocalPosition({ref.x + p.x, ref.y + p.y, local.z});
    lastReference_ = ref;
    lastParent_ = transform().parent();
    placed_ = true;
}

void RectTransform::Layout() {
    const Vec2 ref = AnchorReference(ParentRect());
    const Transform* parent = transform().parent();
    // A first layout or a new parent only records the reference and leaves the element where it
    // is. Otherwise the element follows its anchor: if the reference moves from 200 to 300, it
    // shifts by 100 and its offset stays the same.
    if (placed_ && parent == lastParent_ && !(ref == lastReference_)) {
        const Vec3 local = transform().localPosition();
        const Vec2 shift = ref - lastReference_;
        transform().SetLocalPosition({local.x + shift.x, local.y + shift.y, local.z});
    }
    lastReference_ = ref;
    lastParent_ = parent;
    placed_ = true;
}

// The origin is the pivot: a 100 x 40 element with pivot (0, 1) spans x 0 to 100 and y -40 to 0.
Rect RectTransform::rect() const {
    const Vec2 s = size();
    return {{-pivot_.x * s.x, -pivot_.y * s.y}, s};
}

Rect RectTransform::ParentRect() const {
    const Transform* p = transform().parent();
    if (p == nullptr) return {};
    return RectOf(p->object());
}

Rect RectTransform::RectOf(const Object& object) {
    // Checked before the RectTransform, so a root canvas uses its own size, centred on its origin;
    // a nested canvas is treated like any other element.
    if (const Canvas* c = object.GetComponent<Canvas>(); c != nullptr && c->isRootCanvas()) {
        const Vec2 s = c->size();
        return {s * -0.5f, s};
    }
    if (const RectTransform* r = object.GetComponent<RectTransform>()) return r->rect();
    // With an empty parent rectangle the anchors have no effect: offsets count from the parent's
    // origin and the size is the delta alone.
    return {};
}

Quad RectTransform::ToScreen(const Transform& t, const Rect& local) {
    const Vec2 lo = local.min;
    const Vec2 hi = local.max();
    Quad q;
    q.p[0] = t.TransformPoint({lo.x, lo.y, 0.0f}).xy();
    q.p[1] = t.TransformPoint({hi.x, lo.y, 0.0f}).xy();
    q.p[2] = t.TransformPoint({hi.x, hi.y, 0.0f}).xy();
    q.p[3] = t.TransformPoint({lo.x, hi.y, 0.0f}).xy();
    return q;
}

// Takes the point back into local space instead of testing the screen quad, so rotated and
// mirrored elements need no special case. The element's own z is used so that the point lies in
// its plane.
bool RectTransform::QuadContains(const Transform& t, const Rect& local, Vec2 screen) {
    const Vec3 scale = t.lossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f) return false;  // a collapsed element covers nothing
    const Vec3 p = t.InverseTransformPoint({screen.x, screen.y, t.position().z});
    return local.Contains(p.xy());
}

Quad RectTransform::ScreenQuad() const {
    return ToScreen(transform(), rect());
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    return QuadContains(transform(), rect(), screen);
}

}  // namespace engine
