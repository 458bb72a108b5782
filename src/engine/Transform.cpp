#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"

namespace engine {
namespace {

float SafeDivide(float a, float b) {
    // A zero divisor returns the value unchanged, which keeps infinities and NaN from a zero scale
    // out of the stored values.
    return b == 0.0f ? a : a / b;
}

}  // namespace

Transform::Affine Transform::LocalMatrix() const {
    // Most transforms are not turned: cos and sin of a zero angle are 1 and the zero itself (its
    // sign kept), exactly what the library would give. A float angle is zero exactly when its
    // radians in double are (the smallest float stays far above the smallest double), so the
    // conversion and its division wait for an angle that needs them.
    float cs = 1.0f;
    float sn = localRotation_;
    if (localRotation_ != 0.0f) {
        const double rad = static_cast<double>(localRotation_) * std::numbers::pi / 180.0;
        cs = static_cast<float>(std::cos(rad));
        sn = static_cast<float>(std::sin(rad));
    }
    Affine m;
    m.a = cs * localScale_.x;
    m.b = sn * localScale_.x;
    m.c = -sn * localScale_.y;
    m.d = cs * localScale_.y;
    m.tx = localPosition_.x;
    m.ty = localPosition_.y;
    m.z = localPosition_.z;
    m.sz = localScale_.z;
    return m;
}

// The result applies c first and then p, so the parent has to be the left argument. For z, a
// parent at 1 with scale 2 puts a child at 3 on 1 + 2 * 3 = 7.
Transform::Affine Transform::Multiply(const Affine& p, const Affine& c) {
    Affine m;
    m.a = p.a * c.a + p.c * c.b;
    m.b = p.b * c.a + p.d * c.b;
    m.c = p.a * c.c + p.c * c.d;
    m.d = p.b * c.c + p.d * c.d;
    m.tx = p.a * c.tx + p.c * c.ty + p.tx;
    m.ty = p.b * c.tx + p.d * c.ty + p.ty;
    m.z = p.z + p.sz * c.z;
    m.sz = p.sz * c.sz;
    return m;
}

Transform::Affine Transform::WorldMatrix() const {
    if ((kept_ & kMatrixKept) != 0) return worldMatrix_;
    Affine m = LocalMatrix();
    for (const Transform* p = parent_; p != nullptr; p = p->parent_)
        m = Multiply(p->LocalMatrix(), m);
    worldMatrix_ = m;
    kept_ |= kMatrixKept;
    MarkKeptBelow();
    return m;
}

void Transform::MarkKeptBelow() const {
    // The marks above a marked transform are already there.
    for (Transform* p = parent_; p != nullptr && (p->kept_ & kKeptBelow) == 0; p = p->parent_)
        p->kept_ |= kKeptBelow;
}

Vec3 Transform::WorkOutPosition() const {
    // The translation part of WorldMatrix, with the very same operations: a point needs neither
    // this transform's own turn and scale nor the product's linear part.
    float tx = localPosition_.x;
    float ty = localPosition_.y;
    float z = localPosition_.z;
    for (const Transform* p = parent_; p != nullptr; p = p->parent_) {
        const Affine m = p->LocalMatrix();
        const float x = m.a * tx + m.c * ty + m.tx;
        ty = m.b * tx + m.d * ty + m.ty;
        tx = x;
        z = m.z + m.sz * z;
    }
    world_ = {tx, ty, z};
    kept_ |= kPositionKept;
    MarkKeptBelow();
    return world_;
}

void Transform::ForgetWorld() {
    const bool below = (kept_ & kKeptBelow) != 0;
    kept_ = 0;
    if (!below) return;
    for (Transform* child : children_)
        child->Moved();
}

void Transform::SetPosition(Vec3 world) {
    localPosition_ = parent_ == nullptr ? world : parent_->InverseTransformPoint(world);
    Moved();
}

float Transform::rotation() const {
    float r = localRotation_;
    for (const Transform* p = parent_; p != nullptr; p = p->parent_)
        r += p->localRotation_;
    // The sum is not wrapped: 200 degrees under a parent at 200 reads as 400.
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    localRotation_ = parent_ == nullptr ? worldDegrees : worldDegrees - parent_->rotation();
    Moved();
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent_; p != nullptr; p = p->parent_) {
        s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    }
    return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    const Affine m = WorldMatrix();
    return {m.a * local.x + m.c * local.y + m.tx, m.b * local.x + m.d * local.y + m.ty, m.z + m.sz * local.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Affine m = WorldMatrix();
    // This equals the product of the x and y scales along the whole chain, so one zero among them
    // makes the matrix impossible to invert.
    const float det = m.a * m.d - m.b * m.c;
    const float dx = world.x - m.tx;
    const float dy = world.y - m.ty;
    if (det == 0.0f) {
        Log::Once(LogLevel::Warning, "transform-singular",
                  "Transform '" + owner_->name() + "' has a zero scale; its points cannot be mapped back");
        return {dx, dy, world.z - m.z};
    }
    // Undoes the offset, then the 2x2 part, then z by itself. With scale 2 and the origin at x =
    // 10, world x 14 maps back to 2.
    return {(m.d * dx - m.c * dy) / det, (-m.b * dx + m.a * dy) / det, SafeDivide(world.z - m.z, m.sz)};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent != nullptr && newParent->IsChildOf(*this)) {
        Log::Error("Transform '" + owner_->name() + "' cannot become a child of its own descendant '" +
                   newParent->owner_->name() + "'");
        return;
    }
    if (newParent != nullptr && &newParent->object().runtime() != &owner_->runtime()) {
        Log::Error("Transform '" + owner_->name() + "' cannot move to another runtime");
        return;
    }
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    // Forgotten before the move: whatever runs inside it (activation callbacks, a destroy) sees the
    // new chain already.
    Moved();
    owner_->runtime().Reparent(*owner_, newParent);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        if (parent_ == nullptr) {
            localScale_ = worldScale;
        } else {
            const Vec3 ps = parent_->lossyScale();
            localScale_ = {SafeDivide(worldScale.x, ps.x), SafeDivide(worldScale.y, ps.y),
                           SafeDivide(worldScale.z, ps.z)};
        }
        Moved();
    }
}

void Transform::DetachFromParent() {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    // Searched from the end, where the latest child is.
    auto it = std::find(siblings.rbegin(), siblings.rend(), this);
    if (it != siblings.rend()) siblings.erase(std::next(it).base());
    parent_ = nullptr;
}

Transform* Transform::GetChild(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

std::size_t Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) {
        const auto& roots = owner_->runtime().roots();
        auto it = std::find(roots.begin(), roots.end(), owner_);
        // An object that is not in the list gives the list's size.
        return static_cast<std::size_t>(it - roots.begin());
    }
    const auto& siblings = parent_->children_;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        // Erasing first means that index counts places among the others: moving A to 2 in A, B, C
        // gives B, C, A. A larger index is cut to the end.
        list.erase(it);
        const std::size_t at = std::min(index, list.size());
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
    };
    if (parent_ == nullptr) {
        move(owner_->runtime().roots_, owner_);
    } else {
        move(parent_->children_, this);
    }
}

void Transform::SetAsLastSibling() {
    const std::size_t count =
        parent_ == nullptr ? owner_->runtime().roots().size() : parent_->children_.size();
    // The count is one past the last place, which SetSiblingIndex cuts back to the end.
    SetSiblingIndex(count);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

// Follows names separated by '/' one level at a time; an empty path gives this transform. The
// first child with a matching name is taken without turning back, so a later sibling of the same
// name is not tried even if the rest of the path exists only there.
Transform* Transform::Find(std::string_view childPath) const {
    const Transform* at = this;
    while (!childPath.empty()) {
        const std::size_t slash = childPath.find('/');
        const std::string_view part = childPath.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : at->children_) {
            if (c->owner_->name() == part) {
                next = c;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        at = next;
        childPath = slash == std::string_view::npos ? std::string_view() : childPath.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

}  // namespace engine
