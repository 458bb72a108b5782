#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/MathTypes.h"

namespace engine {

// The root of an interface layer drawn over the world. A root canvas places its object so that its
// world units are screen pixels (origin at the bottom left), and scales its contents from the
// reference resolution to the screen. Its elements are drawn depth first in hierarchy and sibling
// order; root canvases in the order of sortingOrder, then of enabling. A canvas below another canvas
// is an ordinary part of the outer one.
class Canvas final : public Component {
public:
    static constexpr ComponentKind kKind = ComponentKind::Canvas;
    Canvas() : Component(kKind) {}

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    Vec2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 r) { referenceResolution_ = r; }
    // 0 scales by the width ratio, 1 by the height ratio, in between a geometric blend.
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = m; }

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The screen in canvas units.
    Vec2 size() const;
    bool isRootCanvas() const;
    // Screen pixels to the canvas object's local units (centre origin) and back.
    Vec2 ScreenToCanvas(Vec2 screen) const;

    // Places every root canvas and lays out its elements.
    static void LayoutAll();
    // The live root canvases in drawing order.
    static std::vector<Canvas*> RootCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Place();

    int sortingOrder_ = 0;
    Vec2 referenceResolution_{1080.0f, 1920.0f};
    float match_ = 1.0f;
    std::uint64_t sequence_ = 0;
};

}  // namespace engine
