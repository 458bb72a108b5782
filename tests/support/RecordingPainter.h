#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/ui/Painter.h"

namespace testing_support {

// A painter that draws nothing and keeps what it was asked to draw, in order. Texts measure as
// monospaced: each byte is pixelSize / 2 wide, each line pixelSize high (times the spacing).
class RecordingPainter : public engine::Painter {
public:
    struct Item {
        enum class Kind { Picture, Fill, Text, Line };
        Kind kind;
        std::string name;  // the picture's name or the text
        engine::Quad quad;
        engine::Color color;
        int pixelSize = 0;  // texts
    };

    void BeginFrame(engine::Color clear) override;
    void DrawPicture(const engine::Picture* picture, const engine::Quad& quad, engine::Color color) override;
    engine::TextImage PrepareText(std::string_view text, const engine::TextStyle& style) override;
    engine::Vec2 MeasureText(std::string_view text, const engine::TextStyle& style) override;
    void DrawText(const engine::TextImage& image, const engine::Quad& quad, float alpha) override;
    void DrawLine(engine::Vec2 a, engine::Vec2 b, float widthA, float widthB, engine::Color colorA,
                  engine::Color colorB) override;
    void EndFrame() override { ++frames; }

    // The names of the drawn items in order (pictures by name, fills as "fill", texts by text).
    std::vector<std::string> Names() const;
    const Item* Find(const std::string& name) const;

    std::vector<Item> items;
    engine::Color clearColor;
    int frames = 0;

private:
    struct Prepared {
        std::string text;
        engine::TextStyle style;
    };
    std::deque<Prepared> prepared_;  // handles point into it
};

}  // namespace testing_support
