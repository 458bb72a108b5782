/*
 * Draws a picture or a plain coloured box over the element's rectangle.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <utility>

namespace engine {

void Image::SetNativeSize() {
    if (!picture_) return;
    if (RectTransform* r = GetComponent<RectTransform>()) r->SetSize(picture_->size());
}

void Image::Draw(Painter& painter, float /*canvasScale*/) {
    Rect r = rect();
    if (preserveAspect_ && picture_ && r.size.x > 0.0f && r.size.y > 0.0f) {
        // The smaller ratio makes both sides fit: a 200 x 100 picture in a 100 x 100 rectangle
        // gets scale 0.5 and is drawn 100 x 50.
        const float scale = std::min(r.size.x / picture_->size().x, r.size.y / picture_->size().y);
        const Vec2 s = picture_->size() * scale;
        r = {r.center() - s * 0.5f, s};
    }
    painter.DrawPicture(picture_.get(), RectTransform::ToScreen(transform(), r), drawColor());
}

}  // namespace engine
