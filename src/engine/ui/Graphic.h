#pragma once

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/ui/Painter.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;

// An interface element that draws something: an image or a text. It is drawn while it is enabled
// on an active object below a canvas, in its rectangle (the RectTransform on its object; a
// 100 x 100 box round its origin when there is none). With raycastTarget it takes pointer events.
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    // A second colour multiplied in, owned by the control on the element (a button's pressed look),
    // so that code changing the colour and the control do not undo each other.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    Color drawColor() const;
    // A screen's backdrop art: once it is drawn, the margins round the fitted canvas continue it
    // (Painter::CaptureBackdrop).
    bool backdrop() const { return backdrop_; }
    void SetBackdrop(bool on) { backdrop_ = on; }

    Rect rect() const;
    Quad ScreenQuad() const;
    bool ContainsScreenPoint(Vec2 screen) const;
    // The root canvas this element is drawn on, or null.
    Canvas* canvas() const;

    // `canvasScale` is the root canvas's screen pixels per canvas unit.
    virtual void Draw(Painter& painter, float canvasScale) = 0;

    static constexpr float kDefaultSize = 100.0f;

protected:
    explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_;
    bool backdrop_ = false;
};

}  // namespace engine
