#pragma once

#include <string_view>

#include "engine/MathTypes.h"
#include "engine/ui/Font.h"
#include "engine/ui/Picture.h"

namespace engine {

// Four corners in screen pixels (origin bottom left), in the order of the picture's own bottom-left,
// bottom-right, top-right and top-left corners. Rotation, scale and mirroring are all in the corners.
struct Quad {
    Vec2 p[4];
};

// How a text is laid out in pixels.
struct TextStyle {
    Font font;
    int pixelSize = 14;
    float lineSpacing = 1.0f;
    int wrapWidth = 0;  // pixels; 0 keeps every line of the text whole
    HorizontalAlign align = HorizontalAlign::Left;
    Color color = Color::White();  // red, green and blue; alpha is given at drawing

    bool operator==(const TextStyle&) const = default;
};

// A laid-out text ready to draw, valid until the end of the frame.
struct TextImage {
    int width = 0;
    int height = 0;
    const void* handle = nullptr;  // the back-end's; null for an empty text
};

// What the drawing systems draw through: the SDL renderer, or a recorder in tests.
class Painter {
public:
    virtual ~Painter() = default;

    virtual void BeginFrame(Color clear) = 0;
    // A picture stretched over the quad, multiplied by `color`. Null draws the quad in `color`; a
    // missing picture draws as a framed box with its name.
    virtual void DrawPicture(const Picture* picture, const Quad& quad, Color color) = 0;
    virtual TextImage PrepareText(std::string_view text, const TextStyle& style) = 0;
    // The size PrepareText would give, without making the image.
    virtual Vec2 MeasureText(std::string_view text, const TextStyle& style) = 0;
    virtual void DrawText(const TextImage& image, const Quad& quad, float alpha) = 0;
    // A band from a to b, widths and colours blended along it; widths in pixels.
    virtual void DrawLine(Vec2 a, Vec2 b, float widthA, float widthB, Color colorA, Color colorB) = 0;
    // What is drawn so far is the screen's backdrop: the margins round the fitted canvas (where the
    // output has another shape) are filled from it at the end of the frame. The last call of a frame
    // counts; without one the margins keep the clear colour.
    virtual void CaptureBackdrop() {}
    virtual void EndFrame() = 0;
};

}  // namespace engine
