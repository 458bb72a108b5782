#pragma once

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/ui/Painter.h"

namespace engine {

// An axis-aligned rectangle in some local space.
struct Rect {
    Vec2 min;
    Vec2 size;

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    bool operator==(const Rect&) const = default;
};

// Where the common anchors sit on the parent's rectangle.
enum class AnchorPreset {
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    Stretch  // the element follows the parent's whole rectangle
};

// Placement of an interface element inside its parent's rectangle, in canvas units.
//
// Anchors (0 to 1 on each axis of the parent's rectangle) give the reference point and, when
// min and max differ, stretch the element with the parent. The element's pivot (0 to 1 on its own
// rectangle) sits at the object's local position, so the Transform stays the one truth about where
// the element is: code may move elements through the Transform as it likes. The anchored position
// is the pivot's offset from the anchor reference point; when the parent's rectangle changes (a new
// screen size), the element moves with its anchors.
class RectTransform final : public Component {
public:
    static constexpr ComponentKind kKind = ComponentKind::RectTransform;
    RectTransform() : Component(kKind) {}

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    // Anchor and pivot changes keep the anchored position.
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetAnchors(AnchorPreset preset);  // also puts the pivot on the anchor
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }

    // The element's size: the anchors' span of the parent plus sizeDelta.
    Vec2 size() const;
    // Sets sizeDelta so that the element gets this size with its current anchors.
    void SetSize(Vec2 size);
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);

    // The element's rectangle in its own local space (the pivot at the origin).
    Rect rect() const;
    // Its corners on the screen, in pixels.
    Quad ScreenQuad() const;
    bool ContainsScreenPoint(Vec2 screen) const;

    // The rectangle of an object's element: its RectTransform's, the screen's for a root canvas, a
    // point at its origin otherwise.
    static Rect RectOf(const Object& object);
    // A rectangle of local space through an object's transform onto the screen.
    static Quad ToScreen(const Transform& transform, const Rect& local);
    static bool QuadContains(const Transform& transform, const Rect& local, Vec2 screen);

    // Follows a change of the parent's rectangle; run by the canvas before input and drawing.
    void Layout();

private:
    Rect ParentRect() const;
    Vec2 AnchorReference(const Rect& parent) const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};
    // The anchor reference that the local position was last made consistent with.
    Vec2 lastReference_{};
    const Transform* lastParent_ = nullptr;
    bool placed_ = false;
};

}  // namespace engine
