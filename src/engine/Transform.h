#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/MathTypes.h"

namespace engine {

class Object;

// Placement of an object: local position, rotation about z in degrees and scale, under an
// optional parent. Children are ordered; the order is the drawing order of canvas elements.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Moved();
    }
    float localRotation() const { return localRotation_; }  // degrees about z
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        Moved();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Moved();
    }

    Vec3 position() const {  // world position; a kept one is read without a call
        if (parent_ == nullptr) return localPosition_;
        if ((kept_ & kPositionKept) != 0) return world_;
        return WorkOutPosition();
    }
    void SetPosition(Vec3 world);
    float rotation() const;  // world rotation in degrees
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const;  // world scale, ignoring skew

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    // Moves this transform under `newParent` (null: a root). With `worldPositionStays` the world
    // position, rotation and scale are kept; otherwise the local values are.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t index) const;  // null when out of range
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;       // true for itself and its descendants
    Transform* Find(std::string_view childPath) const;  // "a/b" by names, direct children first

private:
    friend class Runtime;
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
        float z = 0, sz = 1;
    };
    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    static Affine Multiply(const Affine& parent, const Affine& child);
    void DetachFromParent();
    // The world position and the world matrix are kept once worked out, until this transform or
    // one above it moves or changes parent. Every change of a local value, of the parent or of the
    // parent's chain calls Moved (or ForgetWorld) before either is read again.
    void Moved() {
        if (kept_ != 0) ForgetWorld();
    }
    void ForgetWorld();
    void MarkKeptBelow() const;
    Vec3 WorkOutPosition() const;

    Object* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    bool pruneChildren_ = false;  // finalized children are being removed
    Vec3 localPosition_{};
    float localRotation_ = 0.0f;
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    static constexpr unsigned char kPositionKept = 1;  // world_ holds position()
    static constexpr unsigned char kMatrixKept = 2;    // worldMatrix_ holds WorldMatrix()
    static constexpr unsigned char kKeptBelow = 4;     // some transform below may keep one of them
    mutable unsigned char kept_ = 0;
    mutable Vec3 world_{};
    mutable Affine worldMatrix_{};
};

}  // namespace engine
