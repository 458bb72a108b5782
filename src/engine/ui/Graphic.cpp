/*
 * Gives each interface element its final colour, its rectangle and its hit test. The rectangle is
 * in the element's local units; the transform then carries it to screen pixels.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"

namespace engine {

Color Graphic::drawColor() const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

Rect Graphic::rect() const {
    if (const RectTransform* r = GetComponent<RectTransform>()) return r->rect();
    return {{-kDefaultSize * 0.5f, -kDefaultSize * 0.5f}, {kDefaultSize, kDefaultSize}};
}

Quad Graphic::ScreenQuad() const {
    return RectTransform::ToScreen(transform(), rect());
}

bool Graphic::ContainsScreenPoint(Vec2 screen) const {
    return RectTransform::QuadContains(transform(), rect(), screen);
}

// Climbs to the top of the hierarchy without stopping at the first match, so with nested canvases
// the outermost wins.
Canvas* Graphic::canvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        if (Canvas* c = t->object().GetComponent<Canvas>()) found = c;
    }
    return found;
}

}  // namespace engine
