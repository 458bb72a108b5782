#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/sdl/SdlLibrary.h"
#include "engine/sdl/SdlRendererShared.h"

namespace engine::sdl {

using namespace renderer_shared;

namespace {

constexpr std::int64_t kPictureKeepFrames = 600;
constexpr std::int64_t kScaledKeepFrames = 60;
constexpr std::int64_t kEvictEvery = 30;
// In pixels; absorbs the rounding errors that transforms leave in edges meant to be straight.
constexpr float kAlignedEpsilon = 0.01f;

bool Near(float a, float b) {
    return std::fabs(a - b) <= kAlignedEpsilon;
}

// The box of a quad with its mirroring kept apart, so that left <= right and bottom <= top hold
// even for a flipped picture.
struct Aligned {
    float left, right, bottom, top;  // screen pixels, y up
    bool flipX, flipY;
};

// A quad whose edges run along the axes with the picture upright or mirrored.
bool AxisAligned(const Quad& q, Aligned& out) {
    // The corners go bottom left, bottom right, top right, top left. A quarter turn puts p[0] and
    // p[1] above one another and fails here, while a half turn passes as both flips.
    if (!(Near(q.p[0].y, q.p[1].y) && Near(q.p[2].y, q.p[3].y) && Near(q.p[0].x, q.p[3].x) &&
          Near(q.p[1].x, q.p[2].x))) {
        return false;
    }
    out.flipX = q.p[1].x < q.p[0].x;
    out.flipY = q.p[3].y < q.p[0].y;
    out.left = std::min(q.p[0].x, q.p[1].x);
    out.right = std::max(q.p[0].x, q.p[1].x);
    out.bottom = std::min(q.p[0].y, q.p[3].y);
    out.top = std::max(q.p[0].y, q.p[3].y);
    return true;
}

SDL_Rect Letterbox(int outW, int outH, int w, int h) {
    const ScreenFit f = ScreenFit::Inside(outW, outH, w, h);
    return {f.x, f.y, f.width, f.height};
}

std::string BaseName(const std::string& name) {
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

// width_ and height_ are the size of the canvas; the size of the output, margins included, stays
// in fit_.
SdlRenderer::SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface,
                         SDL_Texture* target, const ScreenFit& fit, bool software)
    : window_(window),
      renderer_(renderer),
      surface_(surface),
      target_(target),
      fit_(fit),
      width_(fit.width),
      height_(fit.height),
      software_(software),
      texts_(renderer) {}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateHeadless(int width, int height) {
    return CreateHeadless(ScreenFit::Inside(width, height, width, height));
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateHeadless(const ScreenFit& fit) {
    // This surface has the size of the whole output, so it holds the margins too. The target
    // texture made in CreateWindow has the size of the canvas alone.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, fit.outputWidth, fit.outputHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        Log::Error(std::string("No drawing surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        Log::Error(std::string("No software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(nullptr, renderer, surface, nullptr, fit, true));
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateWindow(const std::string& title, const ScreenFit& fit) {
    if (!SdlLibrary::InitVideo()) return nullptr;
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, fit.outputWidth,
                         fit.outputHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        Log::Error(std::string("No window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    // The fallback asks for software drawing alone, without vsync.
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        Log::Error(std::string("No renderer for the window: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // Asks what SDL really delivered, because software_ decides whether DrawTexture snaps to whole
    // pixels and uses copies scaled beforehand.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The canvas keeps its size whatever happens to the window: drawing goes into this texture and
    // EndFrame scales it, so a resize needs no new textures.
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                            fit.width, fit.height);
    if (target == nullptr) {
        Log::Error(std::string("No drawing target for the window: ") + SDL_GetError());
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
    Log::Info(std::string("Renderer: ") + (info.name != nullptr ? info.name : "?"));
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(window, renderer, nullptr, target, fit, software));
}

SdlRenderer::~SdlRenderer() {
    texts_.Clear();
    for (auto& [id, t] : pictures_) {
        for (Scaled& s : t.scaled)
            SDL_DestroyTexture(s.texture);
        SDL_DestroyTexture(t.texture);
    }
    pictures_.clear();
    if (cutBuffer_ != nullptr) SDL_DestroyTexture(cutBuffer_);
    if (target_ != nullptr) SDL_DestroyTexture(target_);
    if (backdropTexture_ != nullptr) SDL_DestroyTexture(backdropTexture_);
    if (backdrop_ != nullptr) SDL_FreeSurface(backdrop_);
    SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void SdlRenderer::BeginFrame(Color clear) {
    ++frame_;
    backdropCaptured_ = false;
    if (target_ != nullptr) SDL_SetRenderTarget(renderer_, target_);
    clear_ = clear;
    const SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    // Clearing ignores the viewport, so the margins take the background too.
    if (surface_ != nullptr) SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    if (surface_ != nullptr) {
        // Everything after draws in the canvas's rectangle, clipped to it.
        const SDL_Rect view{fit_.x, fit_.y, fit_.width, fit_.height};
        SDL_RenderSetViewport(renderer_, &view);
    }
}

// Uploads the picture on first use, under its id. A failed upload is not kept: it is tried again
// at the next draw but logged once.
SdlRenderer::PictureTextures* SdlRenderer::TexturesOf(const Picture& picture) {
    auto it = pictures_.find(picture.id());
    if (it == pictures_.end()) {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, picture.pixels());
        if (texture == nullptr) {
            Log::Once(LogLevel::Error, "picture.texture." + picture.name(),
                      "Picture could not be drawn: " + picture.name() + " (" + SDL_GetError() + ")");
            return nullptr;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        it = pictures_
                 .emplace(picture.id(), PictureTextures{texture, picture.width(), picture.height(), 0, {}})
                 .first;
    }
    // A new entry starts at 0 and would look idle to Evict without this stamp.
    it->second.lastUsed = frame_;
    return &it->second;
}

void SdlRenderer::DrawTexture(SDL_Texture* texture, int texWidth, int texHeight, const Quad& quad,
                              Color color, const Picture* scalable, PictureTextures* textures) {
    const SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    const auto H = static_cast<float>(height_);
    Aligned a{};
    if (AxisAligned(quad, a)) {
        SDL_FRect dst{a.left, H - a.top, a.right - a.left, a.top - a.bottom};
        if (dst.w < 0.5f || dst.h < 0.5f) return;
        if (software_) {
            // Whole pixels, so that an unscaled picture takes the renderer's fast copy.
            const int x0 = static_cast<int>(std::lround(dst.x));
            const int y0 = static_cast<int>(std::lround(dst.y));
            const int x1 = static_cast<int>(std::lround(dst.x + dst.w));
            const int y1 = static_cast<int>(std::lround(dst.y + dst.h));
            dst = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                   static_cast<float>(y1 - y0)};
            const int w = x1 - x0;
            const int h = y1 - y0;
            if (w <= 0 || h <= 0) return;
            const bool scaled =
                (w != texWidth || h != texHeight) && scalable != nullptr && textures != nullptr;
            // Larger than the canvas: only the part that shows is worth scaling.
            if (scaled && !a.flipX && !a.flipY &&
                static_cast<std::int64_t>(w) * h > static_cast<std::int64_t>(width_) * height_ &&
                DrawCut(*scalable, *textures, x0, y0, w, h, color)) {
                return;
            }
            if (scaled && static_cast<std::int64_t>(w) * h <= kMaxScaledPixels) {
                if (SDL_Texture* s = ScaledTexture(*scalable, *textures, w, h)) texture = s;
            }
        }
        if (!a.flipX && !a.flipY) {
            SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(texture, c.a);
            SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
            return;
        }
        // Mirrored: the corners with their texture coordinates swapped.
        const float l = a.flipX ? dst.x + dst.w : dst.x;
        const float r = a.flipX ? dst.x : dst.x + dst.w;
        const float t = a.flipY ? dst.y + dst.h : dst.y;
        const float b = a.flipY ? dst.y : dst.y + dst.h;
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        const SDL_Vertex v[4] = {
            {{l, b}, c, {0, 1}}, {{r, b}, c, {1, 1}}, {{r, t}, c, {1, 0}}, {{l, t}, c, {0, 0}}};
        const int index[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, texture, v, 4, index, 6);
        return;
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const SDL_Vertex v[4] = {{{quad.p[0].x, H - quad.p[0].y}, c, {0, 1}},
                             {{quad.p[1].x, H - quad.p[1].y}, c, {1, 1}},
                             {{quad.p[2].x, H - quad.p[2].y}, c, {1, 0}},
                             {{quad.p[3].x, H - quad.p[3].y}, c, {0, 0}}};
    const int index[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, index, 6);
}

void SdlRenderer::FillQuad(const Quad& quad, Color color) {
    const SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    const auto H = static_cast<float>(height_);
    Aligned a{};
    if (AxisAligned(quad, a)) {
        const SDL_FRect dst{a.left, H - a.top, a.right - a.left, a.top - a.bottom};
        // An opaque fill replaces what is below it, so blending would give the same pixels for
        // more work.
        SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {{quad.p[i].x, H - quad.p[i].y}, c, {0, 0}};
    const int index[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, index, 6);
}

// Shows a missing picture as a dark box in a magenta frame, with the file's name inside when there
// is room. The alpha asked for is applied to all three parts, so it fades like a real picture.
void SdlRenderer::DrawPlaceholder(const Picture& picture, const Quad& quad, Color color) {
    FillQuad(quad, {0.15f, 0.15f, 0.15f, 0.85f * color.a});
    const Color frame{1.0f, 0.0f, 1.0f, color.a};
    for (int i = 0; i < 4; ++i)
        DrawLine(quad.p[i], quad.p[(i + 1) % 4], 2.0f, 2.0f, frame, frame);
    // The label sits upright in the middle of the bounding box, even when the quad is turned.
    float minX = quad.p[0].x, maxX = quad.p[0].x, minY = quad.p[0].y, maxY = quad.p[0].y;
    for (const Vec2& p : quad.p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const float w = maxX - minX;
    const float h = maxY - minY;
    if (w < 16.0f || h < 10.0f) return;
    TextStyle style;
    // A quarter of the height, kept between 8 and 14: a box 40 high gets 10, one 100 high gets 14.
    style.pixelSize = std::clamp(static_cast<int>(h / 4.0f), 8, 14);
    // At least 12, as narrower boxes have already returned.
    style.wrapWidth = static_cast<int>(w - 4.0f);
    style.align = HorizontalAlign::Center;
    // Alpha stays 1 in the style and is applied by DrawText, so fading does not change the style
    // that the text is prepared with.
    style.color = {1.0f, 0.6f, 1.0f, 1.0f};
    const TextImage image = PrepareText(BaseName(picture.name()), style);
    if (image.handle == nullptr) return;
    const Vec2 centre{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f};
    // A label larger than the box is squeezed into it, not cut off.
    const float iw = static_cast<float>(std::min(image.width, static_cast<int>(w)));
    const float ih = static_cast<float>(std::min(image.height, static_cast<int>(h)));
    Quad q;
    q.p[0] = {centre.x - iw * 0.5f, centre.y - ih * 0.5f};
    q.p[1] = {centre.x + iw * 0.5f, centre.y - ih * 0.5f};
    q.p[2] = {centre.x + iw * 0.5f, centre.y + ih * 0.5f};
    q.p[3] = {centre.x - iw * 0.5f, centre.y + ih * 0.5f};
    DrawText(image, q, color.a);
}

void SdlRenderer::DrawPicture(const Picture* picture, const Quad& quad, Color color) {
    if (picture == nullptr) {
        FillQuad(quad, color);
        return;
    }
    if (picture->missing()) {
        DrawPlaceholder(*picture, quad, color);
        return;
    }
    PictureTextures* t = TexturesOf(*picture);
    if (t == nullptr) return;
    DrawTexture(t->texture, t->width, t->height, quad, color, picture, t);
}

// The handle points at the cache's own entry and is good while that entry stays cached. Prepare
// and draw within one frame, since EndFrame may evict.
TextImage SdlRenderer::PrepareText(std::string_view text, const TextStyle& style) {
    const TextCache::Entry* e = texts_.Get(text, style, frame_);
    if (e == nullptr) return {};
    return {e->width, e->height, e};
}

Vec2 SdlRenderer::MeasureText(std::string_view text, const TextStyle& style) {
    return texts_.Measure(text, style);
}

void SdlRenderer::DrawText(const TextImage& image, const Quad& quad, float alpha) {
    if (image.handle == nullptr) return;
    const auto* e = static_cast<const TextCache::Entry*>(image.handle);
    // White leaves the colours of the text as they are; alpha alone changes.
    DrawTexture(e->texture, e->width, e->height, quad, {1.0f, 1.0f, 1.0f, alpha}, nullptr, nullptr);
}

// Draws the line as a four-cornered shape, so that width and colour can change evenly from one end
// to the other.
void SdlRenderer::DrawLine(Vec2 a, Vec2 b, float widthA, float widthB, Color colorA, Color colorB) {
    const auto H = static_cast<float>(height_);
    const Vec2 sa{a.x, H - a.y};
    const Vec2 sb{b.x, H - b.y};
    const Vec2 d = sb - sa;
    const float len = d.Length();
    // A line without length has no direction, and the division below would be by zero.
    if (len <= 0.0f || (widthA <= 0.0f && widthB <= 0.0f)) return;
    // The direction turned by a quarter, with length 1. A line from (0, 0) to (10, 0) gives (0,
    // 1), and a width of 4 then puts corners 2 pixels to either side.
    const Vec2 n{-d.y / len, d.x / len};
    const SDL_Color ca = ToSdl(colorA);
    const SDL_Color cb = ToSdl(colorB);
    if (ca.a == 0 && cb.a == 0) return;
    // A negative width counts as 0, which brings that end to a point.
    const Vec2 oa = n * (std::max(0.0f, widthA) * 0.5f);
    const Vec2 ob = n * (std::max(0.0f, widthB) * 0.5f);
    const SDL_Vertex v[4] = {{{sa.x + oa.x, sa.y + oa.y}, ca, {0, 0}},
                             {{sb.x + ob.x, sb.y + ob.y}, cb, {0, 0}},
                             {{sb.x - ob.x, sb.y - ob.y}, cb, {0, 0}},
                             {{sa.x - oa.x, sa.y - oa.y}, ca, {0, 0}}};
    const int index[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, index, 6);
}

void SdlRenderer::Evict() {
    texts_.Evict(frame_);
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        PictureTextures& t = it->second;
        if (frame_ - t.lastUsed > kPictureKeepFrames) {
            for (Scaled& s : t.scaled)
                DropScaled(s);
            SDL_DestroyTexture(t.texture);
            it = pictures_.erase(it);
            continue;
        }
        std::erase_if(t.scaled, [this](Scaled& s) {
            if (frame_ - s.lastUsed <= kScaledKeepFrames) return false;
            DropScaled(s);
            return true;
        });
        ++it;
    }
}

void SdlRenderer::EndFrame() {
    if (frame_ % kEvictEvery == 0) Evict();
    if (window_ == nullptr) {
        if (backdropCaptured_ && backdrop_ != nullptr) FillMarginsHeadless();
        SDL_RenderFlush(renderer_);
        return;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    const SDL_Color c = ToSdl(clear_);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
    int ow = 0;
    int oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const SDL_Rect box = Letterbox(ow, oh, width_, height_);
    if (backdropCaptured_ && backdropTexture_ != nullptr) FillMarginsWindowed(box, ow, oh);
    SDL_RenderCopy(renderer_, target_, nullptr, &box);
    SDL_RenderPresent(renderer_);
}

// Counts pictures and their scaled copies, without texts and the canvas texture.
std::size_t SdlRenderer::textureCount() const {
    std::size_t n = 0;
    for (const auto& [id, t] : pictures_)
        n += 1 + t.scaled.size();
    return n;
}

// The caller frees the returned surface. Headless it covers the whole output with its margins,
// otherwise the canvas alone.
SDL_Surface* SdlRenderer::ReadFrame() {
    if (surface_ != nullptr) {
        SDL_RenderFlush(renderer_);
        return SDL_DuplicateSurface(surface_);
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) return nullptr;
    // EndFrame has switched to the window, so the canvas must be the target again to be read.
    SDL_SetRenderTarget(renderer_, target_);
    const int rc =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch);
    // The window is the target afterwards, so call this between EndFrame and the next BeginFrame;
    // later draws of an unfinished frame would miss the canvas.
    SDL_SetRenderTarget(renderer_, nullptr);
    if (rc != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

bool SdlRenderer::SaveScreenshot(const std::string& path) {
    SDL_Surface* frame = ReadFrame();
    if (frame == nullptr) {
        Log::Error("Screenshot failed: " + std::string(SDL_GetError()));
        return false;
    }
    // Opaque, as the screen shows it.
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(frame);
    SdlLibrary::InitImages();
    const int rc = opaque != nullptr ? IMG_SavePNG(opaque, path.c_str()) : -1;
    if (opaque != nullptr) SDL_FreeSurface(opaque);
    if (rc != 0) {
        Log::Error("Screenshot could not be written to " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

// Takes canvas coordinates with y up, and gives Color::Clear outside them. With a window each call
// reads back the whole frame, which makes it costly in a loop.
Color SdlRenderer::PixelAt(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    SDL_Surface* owned = nullptr;
    SDL_Surface* s = surface_;
    if (s != nullptr) {
        SDL_RenderFlush(renderer_);
    } else {
        owned = ReadFrame();
        s = owned;
        if (s == nullptr) return Color::Clear();
    }
    // The headless surface holds the margins too; the window's target is the canvas alone.
    const int ox = surface_ != nullptr ? fit_.x : 0;
    const int oy = surface_ != nullptr ? fit_.y : 0;
    // Rows count from the top: on a canvas 600 high without margins, y 0 is row 599. The step is
    // taken in bytes, since a row's pitch can be more than its pixels need.
    const auto* row =
        static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(oy + height_ - 1 - y) * s->pitch;
    // Reading 32 bits per pixel holds for both sources, as both surfaces are made as ARGB8888.
    const Uint32 px = reinterpret_cast<const Uint32*>(row)[ox + x];
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
    if (owned != nullptr) SDL_FreeSurface(owned);
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

Color SdlRenderer::OutputPixelAt(int x, int y) {
    if (surface_ == nullptr || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::Clear();
    SDL_RenderFlush(renderer_);
    const auto* row =
        static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    const Uint32 px = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(px, surface_->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

Vec2 SdlRenderer::WindowToScreen(int windowX, int windowY) const {
    if (window_ == nullptr) {
        return ScreenFit::Inside(width_, height_, width_, height_)
            .OutputToCanvas(static_cast<float>(windowX), static_cast<float>(windowY));
    }
    int ww = 0;
    int wh = 0;
    // Mouse positions come in window units, so the box is worked out from the window size and not
    // from the pixel size used in EndFrame.
    SDL_GetWindowSize(window_, &ww, &wh);
    const ScreenFit box = ScreenFit::Inside(ww, wh, width_, height_);
    const Vec2 p = box.OutputToCanvas(static_cast<float>(windowX), static_cast<float>(windowY));
    // The point is still in the scale of the box and is stretched to the canvas: with a box 800
    // wide and a canvas of 1600, 400 becomes 800.
    return {p.x * static_cast<float>(width_) / static_cast<float>(box.width),
            p.y * static_cast<float>(height_) / static_cast<float>(box.height)};
}

}  // namespace engine::sdl
