#pragma once

#include <string>
#include <utility>

#include "engine/ui/Font.h"
#include "engine/ui/WorldRenderer.h"

namespace engine {

// A text in the world (a name tag, a speech balloon). One line is fontSize x characterSize / 100
// world units high before the object's scale; the anchor says which point of the text block sits
// on the object's position, the alignment how lines line up with each other.
class WorldText : public WorldRenderer {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    Font font() const { return font_; }
    void SetFont(Font f) { font_ = f; }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s) { fontSize_ = s < 1 ? 1 : s; }
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float s) { characterSize_ = s; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    TextAnchor anchor() const { return anchor_; }
    void SetAnchor(TextAnchor a) { anchor_ = a; }
    HorizontalAlign alignment() const { return alignment_; }
    void SetAlignment(HorizontalAlign a) { alignment_ = a; }

    // The text block's size in local units (before the object's scale) at its last drawing; zero
    // before the first and while the text is empty.
    Vec2 drawnSize() const { return drawnSize_; }

    static constexpr float kUnitsPerFontPixel = 0.01f;

    void Draw(Painter& painter, const Camera& camera) override;

private:
    std::string text_;
    Font font_;
    int fontSize_ = 30;
    float characterSize_ = 1.0f;
    float lineSpacing_ = 1.0f;
    Color color_ = Color::White();
    TextAnchor anchor_ = TextAnchor::MiddleCenter;
    HorizontalAlign alignment_ = HorizontalAlign::Center;
    Vec2 drawnSize_{};
};

}  // namespace engine
