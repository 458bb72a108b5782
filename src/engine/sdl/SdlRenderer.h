#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
// (CaptureBackdrop), mirrored at the canvas's edges and shaded; without one, the clear colour.
// Pictures become textures on first use.
// On the software renderer a picture drawn at another size is scaled once and kept at that size,
// since scaling while blending is what that renderer is slowest at. A picture whose scaled size is
// larger than the canvas is scaled only where it shows: at rest, the visible part is scaled as the
// whole picture would be and kept; while it moves (a zoom), each frame scales just that part again,
// to the nearest pixel of placement, into one reused buffer.
// Scaled copies live within a byte budget, the least recently drawn going first; every texture
// unused for a while is dropped at the end of a frame.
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
    // The bytes the scaled copies may take, and take now.
    void SetScaledBudget(std::size_t bytes);
    std::size_t scaledBudget() const { return scaledBudget_; }
    std::size_t scaledBytes() const { return scaledBytes_; }
    // How many times a picture has been scaled into a copy or a cut.
    std::int64_t scaleCount() const { return scaleCount_; }
    static constexpr std::size_t kDefaultScaledBudget = std::size_t{64} << 20;
    std::int64_t frame() const { return frame_; }

private:
    SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface, SDL_Texture* target,
                const ScreenFit& fit, bool software);

    // A scaled copy: the whole picture at one size, or (cut) the part of it inside the canvas when
    // drawn at one size and place.
    struct Scaled {
        SDL_Texture* texture = nullptr;
        int width = 0;  // the size the picture is drawn at
        int height = 0;
        bool cut = false;
        int x = 0;  // cut: where the picture is drawn, and the canvas rectangle the texture holds
        int y = 0;
        int partX = 0;
        int partY = 0;
        int partWidth = 0;
        int partHeight = 0;
        std::int64_t lastUsed = 0;
    };
    struct PictureTextures {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::int64_t lastUsed = 0;
        std::vector<Scaled> scaled;
        // The last place a large picture was drawn, to tell a resting picture from a moving one.
        std::int64_t placedFrame = -1;
        int placedX = 0;
        int placedY = 0;
        int placedWidth = 0;
        int placedHeight = 0;
    };
    struct Cut;  // a part scaled into the reused buffer

    PictureTextures* TexturesOf(const Picture& picture);
    SDL_Texture* ScaledTexture(const Picture& picture, PictureTextures& t, int w, int h);
    // Draws a large picture scaled to the canvas rectangle (x, y, w, h), top-left origin, by the part
    // that shows. False when it could not.
    bool DrawCut(const Picture& picture, PictureTextures& t, int x, int y, int w, int h, Color color);
    bool ScaleCut(const Picture& picture, int x, int y, int w, int h, bool exact, Cut& cut,
                  SDL_Surface** into);
    SDL_Texture* KeepCut(const Picture& picture, PictureTextures& t, int x, int y, int w, int h);
    // Keeps a scaled copy (`texture`, of `bytes`) among the picture's; returns the texture.
    SDL_Texture* KeepScaled(PictureTextures& t, SDL_Texture* texture, Scaled entry, std::size_t bytes);
    bool MakeRoom(std::size_t bytes);
    void DropScaled(Scaled& s);
    void DrawTexture(SDL_Texture* texture, int texWidth, int texHeight, const Quad& quad, Color color,
                     const Picture* scalable, PictureTextures* textures);
    void FillQuad(const Quad& quad, Color color);
    void DrawPlaceholder(const Picture& picture, const Quad& quad, Color color);
    void Evict();
    // The margins filled from the captured backdrop, mirrored at the canvas's edges.
    bool HasMargins() const;
    void FillMarginsHeadless();
    void FillMarginsWindowed(const SDL_Rect& box, int outW, int outH);
    void ShadeMargins(const SDL_Rect& canvas, int top, int bottom, int left, int right);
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
    std::size_t scaledBudget_ = kDefaultScaledBudget;
    std::size_t scaledBytes_ = 0;
    std::int64_t scaleCount_ = 0;
    SDL_Texture* cutBuffer_ = nullptr;  // streaming, a little larger than the canvas
    int cutBufferWidth_ = 0;
    int cutBufferHeight_ = 0;
    TextCache texts_;
};

}  // namespace engine::sdl
