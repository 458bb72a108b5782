#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/MathTypes.h"
#include "engine/Screen.h"
#include "engine/sdl/TextCache.h"
#include "engine/ui/Painter.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Rect;

namespace engine::sdl {

// The painter on SDL's renderer. It draws the canvas (the screen the game sees) fitted inside the
// output: headless, SDL's software renderer draws into a surface of the output's size, the canvas
// in its fitted rectangle; in a window, it draws into a texture of the canvas's size that is shown
// letter-boxed in the window (which may have any size). The margins continue the screen's backdrop
// (CaptureBackdrop), mirrored at the canvas's edges and shaded; without one, the clear colour. Pictures
// become textures on first use; on the software renderer a picture drawn at another size is scaled once and
// kept at that size, since scaling while blending is what that renderer is slowest at. Textures unused for a
// while are dropped at the end of a frame.
class SdlRenderer : public Painter {
public:
    // A canvas filling the whole surface.
    static std::unique_ptr<SdlRenderer> CreateHeadless(int width, int height);
    static std::unique_ptr<SdlRenderer> CreateHeadless(const ScreenFit& fit);
    // A window of the fit's output size. Null when no window can be opened (logged).
    static std::unique_ptr<SdlRenderer> CreateWindow(const std::string& title, const ScreenFit& fit);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void BeginFrame(Color clear) override;
    void DrawPicture(const Picture* picture, const Quad& quad, Color color) override;
    TextImage PrepareText(std::string_view text, const TextStyle& style) override;
    Vec2 MeasureText(std::string_view text, const TextStyle& style) override;
    void DrawText(const TextImage& image, const Quad& quad, float alpha) override;
    void DrawLine(Vec2 a, Vec2 b, float widthA, float widthB, Color colorA, Color colorB) override;
    void CaptureBackdrop() override;
    void EndFrame() override;

    // The canvas in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    const ScreenFit& fit() const { return fit_; }
    bool headless() const { return window_ == nullptr; }
    bool software() const { return software_; }
    SDL_Window* window() const { return window_; }
    // The last frame as a PNG file (headless: the whole output, margins too); false (logged) when
    // it cannot be written.
    bool SaveScreenshot(const std::string& path);
    // The colour of a pixel of the canvas in the last frame, counted from the canvas's bottom left.
    Color PixelAt(int x, int y);
    // The colour of a pixel of the whole headless output, margins included, from its top left.
    Color OutputPixelAt(int x, int y);
    // How much the backdrop continued into the margins is darkened, so the canvas stands out.
    static constexpr float kMarginShade = 0.45f;
    // A window point (SDL's: window coordinates, top-left origin) in canvas pixels, clamped to the
    // canvas's letter box.
    Vec2 WindowToScreen(int windowX, int windowY) const;

    TextCache& texts() { return texts_; }
    std::size_t textureCount() const;
    std::int64_t frame() const { return frame_; }

private:
    SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface, SDL_Texture* target,
                const ScreenFit& fit, bool software);

    struct Scaled {
        SDL_Texture* texture = nullptr;
        std::int64_t lastUsed = 0;
    };
    struct PictureTextures {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::int64_t lastUsed = 0;
        std::unordered_map<std::uint64_t, Scaled> scaled;  // by (width << 32 | height)
    };

    PictureTextures* TexturesOf(const Picture& picture);
    SDL_Texture* ScaledTexture(const Picture& picture, PictureTextures& t, int w, int h);
    void DrawTexture(SDL_Texture* texture, int texWidth, int texHeight, const Quad& quad, Color color,
                     const Picture* scalable, PictureTextures* textures);
    void FillQuad(const Quad& quad, Color color);
    void DrawPlaceholder(const Picture& picture, const Quad& quad, Color color);
    void Evict();
    // The margins filled from the captured backdrop, mirrored at the canvas's edges.
    bool HasMargins() const;
    void FillMarginsHeadless();
    void FillMarginsWindowed(const SDL_Rect& box, int outW, int outH);
    SDL_Surface* ReadFrame();  // the last frame as a new surface; the caller frees it

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Surface* surface_;  // headless target
    SDL_Texture* target_;   // windowed target
    ScreenFit fit_;
    int width_;
    int height_;
    bool software_;
    Color clear_ = Color::Black();
    bool backdropCaptured_ = false;
    SDL_Surface* backdrop_ = nullptr;         // headless: a copy of the canvas at the capture
    SDL_Texture* backdropTexture_ = nullptr;  // windowed: the same
    std::int64_t frame_ = 0;
    std::unordered_map<std::uint64_t, PictureTextures> pictures_;
    TextCache texts_;
};

}  // namespace engine::sdl
