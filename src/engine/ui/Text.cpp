#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

int RasterSize(int size, float scale) {
    return std::max(Text::kMinPixelSize, static_cast<int>(std::lround(size * scale)));
}

}  // namespace

int Text::FitSize(Painter& painter, float scale, const Rect& r) {
    // The setters do not keep the two bounds in order, so they are sorted here.
    const int lo = std::min(bestFitMin_, bestFitMax_);
    const int hi = std::max(bestFitMin_, bestFitMax_);
    FitKey key{text_, font_, lo, hi, lineSpacing_, wrap_, r.size, scale};
    if (fitSize_ > 0 && key == fitKey_) return fitSize_;
    const Vec2 box = r.size * scale;
    auto fits = [&](int size) {
        TextStyle style{font_, RasterSize(size, scale), lineSpacing_,
                        wrap_ ? std::max(1, static_cast<int>(box.x)) : 0, HorizontalOf(alignment_)};
        const Vec2 m = painter.MeasureText(text_, style);
        return m.x <= box.x + 0.5f && m.y <= box.y + 0.5f;
    };
    // The largest size that fits; the smallest one when none does.
    int a = lo;
    int b = hi;
    while (a < b) {
        // Rounding up keeps the search moving: with a = 10 and b = 11, mid is 11 and either branch
        // ends the loop.
        const int mid = (a + b + 1) / 2;
        if (fits(mid)) {
            a = mid;
        } else {
            b = mid - 1;
        }
    }
    fitKey_ = std::move(key);
    fitSize_ = a;
    return a;
}

void Text::Draw(Painter& painter, float canvasScale) {
    const float scale = canvasScale > 0.0f ? canvasScale : 1.0f;
    Rect r = rect();
    r.min = r.min + padding_;
    r.size = {std::max(0.0f, r.size.x - 2.0f * padding_.x), std::max(0.0f, r.size.y - 2.0f * padding_.y)};
    shownSize_ = bestFit_ ? FitSize(painter, scale, r) : fontSize_;
    if (text_.empty()) return;
    const Color c = drawColor();
    TextStyle style{font_,
                    RasterSize(shownSize_, scale),
                    lineSpacing_,
                    wrap_ ? std::max(1, static_cast<int>(r.size.x * scale)) : 0,
                    HorizontalOf(alignment_),
                    Color{c.r, c.g, c.b, 1.0f}};
    const TextImage image = painter.PrepareText(text_, style);
    if (image.handle == nullptr) return;
    const Vec2 block{image.width / scale, image.height / scale};
    const float fx = HorizontalFractionOf(alignment_);
    const float fy = VerticalFractionOf(alignment_);
    const Vec2 origin{r.min.x + (r.size.x - block.x) * fx, r.min.y + (r.size.y - block.y) * fy};
    shownQuad_ = RectTransform::ToScreen(transform(), Rect{origin, block});
    shownPixels_ = style.pixelSize;
    painter.DrawText(image, shownQuad_, c.a);
}

}  // namespace engine
