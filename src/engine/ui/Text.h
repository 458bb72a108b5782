#pragma once

#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Painter.h"

namespace engine {

// A text on the interface, laid out in its rectangle: wrapped at its width (unless wrapping is off),
// placed by its alignment, in canvas units. With best fit the size shrinks from bestFitMaxSize
// until the text fits the rectangle (not below bestFitMinSize). However small the screen, a text is
// never drawn below kMinPixelSize screen pixels, the least that reads. It takes no pointer events
// unless asked.
class Text : public Graphic {
public:
    Text() : Graphic(false) {}

    static constexpr int kMinPixelSize = 10;

    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    Font font() const { return font_; }
    void SetFont(Font f) { font_ = f; }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s) { fontSize_ = s < 1 ? 1 : s; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool wrap() const { return wrap_; }
    void SetWrap(bool on) { wrap_ = on; }
    // Room kept free inside the rectangle on the left and right (x) and at the top and bottom (y),
    // in canvas units, so that the words stand clear of a backing drawn over the whole rectangle.
    Vec2 padding() const { return padding_; }
    void SetPadding(Vec2 p) { padding_ = p; }
    bool bestFit() const { return bestFit_; }
    void SetBestFit(bool on) { bestFit_ = on; }
    int bestFitMinSize() const { return bestFitMin_; }
    void SetBestFitMinSize(int s) { bestFitMin_ = s < 1 ? 1 : s; }
    int bestFitMaxSize() const { return bestFitMax_; }
    void SetBestFitMaxSize(int s) { bestFitMax_ = s < 1 ? 1 : s; }

    // The size drawn at the last frame (the best fit's choice, or fontSize).
    int shownFontSize() const { return shownSize_; }
    // The laid-out text's corners in screen pixels at the last drawing, and its pixel size.
    const Quad& shownQuad() const { return shownQuad_; }
    int shownPixelSize() const { return shownPixels_; }

    void Draw(Painter& painter, float canvasScale) override;

private:
    int FitSize(Painter& painter, float canvasScale, const Rect& r);

    std::string text_;
    Font font_;
    int fontSize_ = 14;
    float lineSpacing_ = 1.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    bool bestFit_ = false;
    Vec2 padding_{0.0f, 0.0f};
    int bestFitMin_ = 10;
    int bestFitMax_ = 40;
    int shownSize_ = 14;
    Quad shownQuad_{};
    int shownPixels_ = 0;

    // The last best-fit search, kept while nothing it depends on changes.
    struct FitKey {
        std::string text;
        Font font;
        int minSize = 0;
        int maxSize = 0;
        float lineSpacing = 0.0f;
        bool wrap = false;
        Vec2 box;
        float scale = 0.0f;
        bool operator==(const FitKey&) const = default;
    };
    FitKey fitKey_;
    int fitSize_ = -1;
};

}  // namespace engine
