/*
 * Records draw calls as items and measures text by plain arithmetic, so results do not depend on
 * fonts. PrepareText stores text and style in prepared_ and passes a pointer to them as the
 * image's handle, which DrawText reads back. BeginFrame empties both lists, so a text has to be
 * prepared again in the frame that draws it.
 */
#include "support/RecordingPainter.h"

#include <algorithm>
#include <cmath>

namespace testing_support {

void RecordingPainter::BeginFrame(engine::Color clear) {
    items.clear();
    prepared_.clear();
    clearColor = clear;
}

void RecordingPainter::DrawPicture(const engine::Picture* picture, const engine::Quad& quad,
                                   engine::Color color) {
    if (picture == nullptr) {
        items.push_back({Item::Kind::Fill, "fill", quad, color});
    } else {
        items.push_back({Item::Kind::Picture, picture->name(), quad, color});
    }
}

engine::Vec2 RecordingPainter::MeasureText(std::string_view text, const engine::TextStyle& style) {
    const float charWidth = style.pixelSize * 0.5f;
    float widest = 0.0f;
    float lines = 0.0f;
    std::size_t start = 0;
    // With "<=" an empty text still counts as one line, and "a\n" as two.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        float w = static_cast<float>(end - start) * charWidth;
        if (style.wrapWidth > 0 && w > static_cast<float>(style.wrapWidth)) {
            // Wraps by character count, not at words. At pixel size 20 and wrap width 100, 25
            // characters of width 10 go 10 to a line and make 3 lines. The minimum of 1 avoids
            // dividing by zero when the width is below one character.
            const float perLine = std::max(1.0f, std::floor(style.wrapWidth / charWidth));
            const float count = static_cast<float>(end - start);
            lines += std::ceil(count / perLine);
            w = perLine * charWidth;
        } else {
            lines += 1.0f;
        }
        widest = std::max(widest, w);
        start = end + 1;
    }
    // The first line has no spacing: 3 lines of size 20 at spacing 1.5 are 20 * (1 + 2 * 1.5) = 80
    // high.
    return {widest, style.pixelSize * (1.0f + (lines - 1.0f) * style.lineSpacing)};
}

engine::TextImage RecordingPainter::PrepareText(std::string_view text, const engine::TextStyle& style) {
    if (text.empty()) return {};
    const engine::Vec2 size = MeasureText(text, style);
    // A deque keeps its elements in place when it grows at the end, so earlier handles stay valid.
    prepared_.push_back({std::string(text), style});
    return {static_cast<int>(size.x), static_cast<int>(size.y), &prepared_.back()};
}

void RecordingPainter::DrawText(const engine::TextImage& image, const engine::Quad& quad, float alpha) {
    const auto* p = static_cast<const Prepared*>(image.handle);
    engine::Color c = p->style.color;
    // Replaces the alpha of the style's colour rather than multiplying it.
    c.a = alpha;
    items.push_back({Item::Kind::Text, p->text, quad, c, p->style.pixelSize});
}

void RecordingPainter::DrawLine(engine::Vec2 a, engine::Vec2 b, float widthA, float /*widthB*/,
                                engine::Color colorA, engine::Color /*colorB*/) {
    // The quad has no area and just carries the two end points. Of the widths only the first is
    // kept, cut to a whole number in pixelSize.
    engine::Quad q;
    q.p[0] = a;
    q.p[1] = b;
    q.p[2] = b;
    q.p[3] = a;
    items.push_back({Item::Kind::Line, "line", q, colorA, static_cast<int>(widthA)});
}

std::vector<std::string> RecordingPainter::Names() const {
    std::vector<std::string> out;
    for (const Item& i : items)
        out.push_back(i.name);
    return out;
}

// The first match in drawing order, of whatever kind. The pointer goes into items, so further
// drawing may invalidate it.
const RecordingPainter::Item* RecordingPainter::Find(const std::string& name) const {
    for (const Item& i : items) {
        if (i.name == name) return &i;
    }
    return nullptr;
}

}  // namespace testing_support
