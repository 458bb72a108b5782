#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/Log.h"
#include "engine/sdl/SdlLibrary.h"

namespace engine::sdl {
namespace {

constexpr std::int64_t kPictureKeepFrames = 600;
constexpr std::int64_t kScaledKeepFrames = 60;
constexpr std::int64_t kEvictEvery = 30;
constexpr int kMaxScaledPixels = 2048 * 2048;
constexpr float kAlignedEpsilon = 0.01f;
constexpr int kCutSlack = 16;  // the cut buffer's room for the margins, in pixels

std::size_t ScaledBytes(int w, int h) {
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}
bool Near(float a, float b) {
    return std::fabs(a - b) <= kAlignedEpsilon;
}

struct Aligned {
    float left, right, bottom, top;  // screen pixels, y up
    bool flipX, flipY;
};

// A quad whose edges run along the axes with the picture upright or mirrored.
bool AxisAligned(const Quad& q, Aligned& out) {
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
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        Log::Error(std::string("No renderer for the window: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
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
    it->second.lastUsed = frame_;
    return &it->second;
}

void SdlRenderer::SetScaledBudget(std::size_t bytes) {
    scaledBudget_ = bytes;
    for (auto& [id, t] : pictures_) {
        for (Scaled& s : t.scaled)
            DropScaled(s);
        t.scaled.clear();
    }
}

void SdlRenderer::DropScaled(Scaled& s) {
    SDL_DestroyTexture(s.texture);
    s.texture = nullptr;
    scaledBytes_ -= ScaledBytes(s.cut ? s.partWidth : s.width, s.cut ? s.partHeight : s.height);
}

// Frees the least recently drawn scaled copies until `bytes` more fit the budget; copies drawn in
// this frame stay. False when they cannot fit.
bool SdlRenderer::MakeRoom(std::size_t bytes) {
    if (bytes > scaledBudget_) return false;
    while (scaledBytes_ + bytes > scaledBudget_) {
        PictureTextures* owner = nullptr;
        std::size_t oldest = 0;
        for (auto& [id, t] : pictures_) {
            for (std::size_t i = 0; i < t.scaled.size(); ++i) {
                const Scaled& s = t.scaled[i];
                if (s.lastUsed >= frame_) continue;
                if (owner == nullptr || s.lastUsed < owner->scaled[oldest].lastUsed) {
                    owner = &t;
                    oldest = i;
                }
            }
        }
        if (owner == nullptr) return false;
        DropScaled(owner->scaled[oldest]);
        owner->scaled.erase(owner->scaled.begin() + static_cast<std::ptrdiff_t>(oldest));
    }
    return true;
}

SDL_Texture* SdlRenderer::ScaledTexture(const Picture& picture, PictureTextures& t, int w, int h) {
    for (Scaled& s : t.scaled) {
        if (!s.cut && s.width == w && s.height == h) {
            s.lastUsed = frame_;
            return s.texture;
        }
    }
    const std::size_t bytes = ScaledBytes(w, h);
    if (!MakeRoom(bytes)) return nullptr;
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (scaled == nullptr) return nullptr;
    SDL_Texture* texture = nullptr;
    ++scaleCount_;
    if (SDL_SoftStretchLinear(picture.pixels(), nullptr, scaled, nullptr) == 0) {
        texture = SDL_CreateTextureFromSurface(renderer_, scaled);
    }
    SDL_FreeSurface(scaled);
    if (texture == nullptr) return nullptr;
    Scaled entry;
    entry.width = w;
    entry.height = h;
    return KeepScaled(t, texture, entry, bytes);
}

SDL_Texture* SdlRenderer::KeepScaled(PictureTextures& t, SDL_Texture* texture, Scaled entry,
                                     std::size_t bytes) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    entry.texture = texture;
    entry.lastUsed = frame_;
    t.scaled.push_back(entry);
    scaledBytes_ += bytes;
    return texture;
}

// Where a cut's pixels are: `source` in `pixels` (the buffer while locked, or a surface of its
// own) holds the canvas rectangle `part`.
struct SdlRenderer::Cut {
    SDL_Rect source{};
    SDL_Rect part{};
};

namespace {

// One axis of a cut: the source span [from, to) and the canvas span [drawnFrom, drawnTo) it is
// scaled to, covering the visible span [v0, v1) of a picture of sourceSize pixels drawn over
// [at, at + size).
struct Span {
    int from = 0, to = 0, drawnFrom = 0, drawnTo = 0;
};

// Cut on whole source pixels with a margin, so the pixels that show are interpolated from their
// true neighbours; the canvas span is rounded, so it may sit up to half a pixel off the whole
// picture's scaling. Cheap: hardly more than the visible span.
Span NearSpan(int at, int size, int v0, int v1, int sourceSize) {
    const double perPixel = static_cast<double>(sourceSize) / size;
    const int margin = static_cast<int>(std::ceil(perPixel)) + 1;
    Span s;
    s.from = std::max(0, static_cast<int>(std::floor((v0 - at) * perPixel)) - margin);
    s.to = std::min(sourceSize, static_cast<int>(std::ceil((v1 - at) * perPixel)) + margin);
    s.drawnFrom = at + static_cast<int>(std::lround(s.from / perPixel));
    s.drawnTo = at + static_cast<int>(std::lround(s.to / perPixel));
    return s;
}

// Cut where a whole number of source pixels meets a whole number of canvas pixels (every
// size / gcd canvas pixels), one such step of margin on each side: the cut scales exactly as the
// whole picture would. Costs up to the whole axis when the sizes share no factor.
Span ExactSpan(int at, int size, int v0, int v1, int sourceSize) {
    const int common = std::gcd(size, sourceSize);
    const int drawnStep = size / common;
    const int sourceStep = sourceSize / common;
    const int first = std::max(0, (v0 - at) / drawnStep - 1);
    const int last = std::min(common, (v1 - at + drawnStep - 1) / drawnStep + 1);
    return {first * sourceStep, last * sourceStep, at + first * drawnStep, at + last * drawnStep};
}

}  // namespace

// Scales the part of the picture drawn at (x, y, w, h) that lies inside the canvas into `into`
// (the reused buffer when null, or a new surface the caller frees when `exact`).
bool SdlRenderer::ScaleCut(const Picture& picture, int x, int y, int w, int h, bool exact, Cut& cut,
                           SDL_Surface** into) {
    const int vx0 = std::max(x, 0);
    const int vy0 = std::max(y, 0);
    const int vx1 = std::min(x + w, width_);
    const int vy1 = std::min(y + h, height_);
    if (vx0 >= vx1 || vy0 >= vy1) return false;
    SDL_Surface* source = picture.pixels();
    if (source == nullptr) return false;
    Span sx = NearSpan(x, w, vx0, vx1, source->w);
    Span sy = NearSpan(y, h, vy0, vy1, source->h);
    if (exact) {
        const Span ex = ExactSpan(x, w, vx0, vx1, source->w);
        const Span ey = ExactSpan(y, h, vy0, vy1, source->h);
        const std::int64_t area =
            static_cast<std::int64_t>(ex.drawnTo - ex.drawnFrom) * (ey.drawnTo - ey.drawnFrom);
        if (area <= kMaxScaledPixels) {
            sx = ex;
            sy = ey;
        }
    }
    const int bw = sx.drawnTo - sx.drawnFrom;
    const int bh = sy.drawnTo - sy.drawnFrom;
    if (bw <= 0 || bh <= 0 || sx.drawnFrom > vx0 || sy.drawnFrom > vy0 || sx.drawnTo < vx1 ||
        sy.drawnTo < vy1)
        return false;
    const SDL_Rect from{sx.from, sy.from, sx.to - sx.from, sy.to - sy.from};
    cut.source = {vx0 - sx.drawnFrom, vy0 - sy.drawnFrom, vx1 - vx0, vy1 - vy0};
    cut.part = {vx0, vy0, vx1 - vx0, vy1 - vy0};
    if (exact) {
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, bw, bh, 32, SDL_PIXELFORMAT_ARGB8888);
        if (out == nullptr) return false;
        ++scaleCount_;
        if (SDL_SoftStretchLinear(source, &from, out, nullptr) != 0) {
            SDL_FreeSurface(out);
            return false;
        }
        *into = out;
        return true;
    }
    if (cutBuffer_ == nullptr || bw > cutBufferWidth_ || bh > cutBufferHeight_) {
        if (cutBuffer_ != nullptr) SDL_DestroyTexture(cutBuffer_);
        cutBufferWidth_ = std::max(bw, width_ + kCutSlack);
        cutBufferHeight_ = std::max(bh, height_ + kCutSlack);
        cutBuffer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                       cutBufferWidth_, cutBufferHeight_);
        if (cutBuffer_ == nullptr) return false;
        SDL_SetTextureBlendMode(cutBuffer_, SDL_BLENDMODE_BLEND);
    }
    const SDL_Rect area{0, 0, bw, bh};
    SDL_Surface* buffer = nullptr;
    if (SDL_LockTextureToSurface(cutBuffer_, &area, &buffer) != 0) return false;
    ++scaleCount_;
    const int rc = SDL_SoftStretchLinear(source, &from, buffer, nullptr);
    SDL_UnlockTexture(cutBuffer_);
    return rc == 0;
}

bool SdlRenderer::DrawCut(const Picture& picture, PictureTextures& t, int x, int y, int w, int h,
                          Color color) {
    const SDL_Color c = ToSdl(color);
    if (std::max(x, 0) >= std::min(x + w, width_) || std::max(y, 0) >= std::min(y + h, height_))
        return true;  // nothing of it shows
    SDL_Texture* texture = nullptr;
    SDL_Rect source{};
    SDL_Rect part{};
    for (Scaled& s : t.scaled) {
        if (s.cut && s.width == w && s.height == h && s.x == x && s.y == y) {
            s.lastUsed = frame_;
            texture = s.texture;
            source = {0, 0, s.partWidth, s.partHeight};
            part = {s.partX, s.partY, s.partWidth, s.partHeight};
            break;
        }
    }
    if (texture == nullptr) {
        // Drawn at the same place in the last frame: at rest, worth scaling exactly and keeping. A
        // moving picture (a zoom, a pan) is scaled cheaply again each frame and kept nowhere.
        const bool resting = t.placedFrame >= frame_ - 1 && t.placedX == x && t.placedY == y &&
                             t.placedWidth == w && t.placedHeight == h;
        t.placedFrame = frame_;
        t.placedX = x;
        t.placedY = y;
        t.placedWidth = w;
        t.placedHeight = h;
        Cut cut;
        if (resting && MakeRoom(ScaledBytes(std::min(x + w, width_) - std::max(x, 0),
                                            std::min(y + h, height_) - std::max(y, 0)))) {
            texture = KeepCut(picture, t, x, y, w, h);
            if (texture != nullptr) {
                const Scaled& kept = t.scaled.back();
                source = {0, 0, kept.partWidth, kept.partHeight};
                part = {kept.partX, kept.partY, kept.partWidth, kept.partHeight};
            }
        }
        if (texture == nullptr) {
            if (!ScaleCut(picture, x, y, w, h, false, cut, nullptr)) return false;
            texture = cutBuffer_;
            source = cut.source;
            part = cut.part;
        }
    }
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_RenderCopy(renderer_, texture, &source, &part);
    return true;
}

// Scales the visible part of a resting picture exactly into a texture of its own, kept with the
// picture's scaled copies; null when it could not.
SDL_Texture* SdlRenderer::KeepCut(const Picture& picture, PictureTextures& t, int x, int y, int w, int h) {
    Cut cut;
    SDL_Surface* scaled = nullptr;
    if (!ScaleCut(picture, x, y, w, h, true, cut, &scaled)) return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             cut.part.w, cut.part.h);
    const auto* pixels = static_cast<const Uint8*>(scaled->pixels) +
                         static_cast<std::ptrdiff_t>(cut.source.y) * scaled->pitch + cut.source.x * 4;
    if (texture != nullptr && SDL_UpdateTexture(texture, nullptr, pixels, scaled->pitch) != 0) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    SDL_FreeSurface(scaled);
    if (texture == nullptr) return nullptr;
    Scaled entry;
    entry.width = w;
    entry.height = h;
    entry.cut = true;
    entry.x = x;
    entry.y = y;
    entry.partX = cut.part.x;
    entry.partY = cut.part.y;
    entry.partWidth = cut.part.w;
    entry.partHeight = cut.part.h;
    return KeepScaled(t, texture, entry, ScaledBytes(cut.part.w, cut.part.h));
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

void SdlRenderer::DrawPlaceholder(const Picture& picture, const Quad& quad, Color color) {
    FillQuad(quad, {0.15f, 0.15f, 0.15f, 0.85f * color.a});
    const Color frame{1.0f, 0.0f, 1.0f, color.a};
    for (int i = 0; i < 4; ++i)
        DrawLine(quad.p[i], quad.p[(i + 1) % 4], 2.0f, 2.0f, frame, frame);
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
    style.pixelSize = std::clamp(static_cast<int>(h / 4.0f), 8, 14);
    style.wrapWidth = static_cast<int>(w - 4.0f);
    style.align = HorizontalAlign::Center;
    style.color = {1.0f, 0.6f, 1.0f, 1.0f};
    const TextImage image = PrepareText(BaseName(picture.name()), style);
    if (image.handle == nullptr) return;
    const Vec2 centre{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f};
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
    DrawTexture(e->texture, e->width, e->height, quad, {1.0f, 1.0f, 1.0f, alpha}, nullptr, nullptr);
}

void SdlRenderer::DrawLine(Vec2 a, Vec2 b, float widthA, float widthB, Color colorA, Color colorB) {
    const auto H = static_cast<float>(height_);
    const Vec2 sa{a.x, H - a.y};
    const Vec2 sb{b.x, H - b.y};
    const Vec2 d = sb - sa;
    const float len = d.Length();
    if (len <= 0.0f || (widthA <= 0.0f && widthB <= 0.0f)) return;
    const Vec2 n{-d.y / len, d.x / len};
    const SDL_Color ca = ToSdl(colorA);
    const SDL_Color cb = ToSdl(colorB);
    if (ca.a == 0 && cb.a == 0) return;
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

bool SdlRenderer::HasMargins() const {
    return fit_.x > 0 || fit_.y > 0 || fit_.width < fit_.outputWidth || fit_.height < fit_.outputHeight;
}

void SdlRenderer::CaptureBackdrop() {
    if (surface_ != nullptr) {
        if (!HasMargins()) return;
        SDL_RenderFlush(renderer_);
        if (backdrop_ == nullptr) {
            backdrop_ =
                SDL_CreateRGBSurfaceWithFormat(0, fit_.width, fit_.height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (backdrop_ == nullptr) return;
        }
        SDL_Rect from{fit_.x, fit_.y, fit_.width, fit_.height};
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_GetSurfaceBlendMode(surface_, &mode);
        SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
        backdropCaptured_ = SDL_BlitSurface(surface_, &from, backdrop_, nullptr) == 0;
        SDL_SetSurfaceBlendMode(surface_, mode);
        return;
    }
    if (target_ == nullptr) return;
    if (backdropTexture_ == nullptr) {
        backdropTexture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
        if (backdropTexture_ == nullptr) return;
        SDL_SetTextureScaleMode(backdropTexture_, SDL_ScaleModeLinear);
    }
    // A copy on the graphics side: the canvas so far, into a texture of its own.
    SDL_SetRenderTarget(renderer_, backdropTexture_);
    backdropCaptured_ = SDL_RenderCopy(renderer_, target_, nullptr, nullptr) == 0;
    SDL_SetRenderTarget(renderer_, target_);
}

void SdlRenderer::FillMarginsHeadless() {
    SDL_RenderFlush(renderer_);
    // The canvas's viewport clips the surface; the margins lie outside it.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetClipRect(surface_, nullptr);
    SDL_SetSurfaceBlendMode(backdrop_, SDL_BLENDMODE_NONE);
    const int W = fit_.outputWidth;
    const int H = fit_.outputHeight;
    const int top = fit_.y;
    const int bottom = H - fit_.y - fit_.height;
    const int left = fit_.x;
    const int right = W - fit_.x - fit_.width;
    // Each margin row (or column) repeats the canvas row (column) as far inside the edge as it is
    // outside, so the art runs on mirrored.
    const auto mirrored = [](int d, int n) {
        const int period = 2 * n;
        const int m = d % period;
        return m < n ? m : period - 1 - m;
    };
    for (int d = 0; d < top; ++d) {
        SDL_Rect from{0, mirrored(d, fit_.height), fit_.width, 1};
        SDL_Rect to{fit_.x, top - 1 - d, fit_.width, 1};
        SDL_BlitSurface(backdrop_, &from, surface_, &to);
    }
    for (int d = 0; d < bottom; ++d) {
        SDL_Rect from{0, fit_.height - 1 - mirrored(d, fit_.height), fit_.width, 1};
        SDL_Rect to{fit_.x, fit_.y + fit_.height + d, fit_.width, 1};
        SDL_BlitSurface(backdrop_, &from, surface_, &to);
    }
    for (int d = 0; d < left; ++d) {
        SDL_Rect from{mirrored(d, fit_.width), 0, 1, fit_.height};
        SDL_Rect to{left - 1 - d, fit_.y, 1, fit_.height};
        SDL_BlitSurface(backdrop_, &from, surface_, &to);
    }
    for (int d = 0; d < right; ++d) {
        SDL_Rect from{fit_.width - 1 - mirrored(d, fit_.width), 0, 1, fit_.height};
        SDL_Rect to{fit_.x + fit_.width + d, fit_.y, 1, fit_.height};
        SDL_BlitSurface(backdrop_, &from, surface_, &to);
    }
    ShadeMargins({fit_.x, fit_.y, fit_.width, fit_.height}, top, bottom, left, right);
    SDL_RenderFlush(renderer_);
}

// The margins round `canvas` (each band `top`, ... pixels deep) darkened by the margin shade.
void SdlRenderer::ShadeMargins(const SDL_Rect& canvas, int top, int bottom, int left, int right) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, Channel(kMarginShade));
    const SDL_Rect bands[] = {{canvas.x, 0, canvas.w, top},
                              {canvas.x, canvas.y + canvas.h, canvas.w, bottom},
                              {0, canvas.y, left, canvas.h},
                              {canvas.x + canvas.w, canvas.y, right, canvas.h}};
    for (const SDL_Rect& band : bands) {
        if (band.w > 0 && band.h > 0) SDL_RenderFillRect(renderer_, &band);
    }
}

void SdlRenderer::FillMarginsWindowed(const SDL_Rect& box, int outW, int outH) {
    // Canvas pixels per window pixel, to take as much of the canvas as a margin covers.
    const float per = static_cast<float>(width_) / static_cast<float>(std::max(1, box.w));
    const auto take = [per](int pixels, int limit) {
        return std::clamp(static_cast<int>(std::ceil(pixels * per)), 1, limit);
    };
    const int top = box.y;
    const int bottom = outH - box.y - box.h;
    const int left = box.x;
    const int right = outW - box.x - box.w;
    if (top > 0) {
        const SDL_Rect from{0, 0, width_, take(top, height_)};
        const SDL_Rect to{box.x, 0, box.w, top};
        SDL_RenderCopyEx(renderer_, backdropTexture_, &from, &to, 0.0, nullptr, SDL_FLIP_VERTICAL);
    }
    if (bottom > 0) {
        const int h = take(bottom, height_);
        const SDL_Rect from{0, height_ - h, width_, h};
        const SDL_Rect to{box.x, box.y + box.h, box.w, bottom};
        SDL_RenderCopyEx(renderer_, backdropTexture_, &from, &to, 0.0, nullptr, SDL_FLIP_VERTICAL);
    }
    if (left > 0) {
        const SDL_Rect from{0, 0, take(left, width_), height_};
        const SDL_Rect to{0, box.y, left, box.h};
        SDL_RenderCopyEx(renderer_, backdropTexture_, &from, &to, 0.0, nullptr, SDL_FLIP_HORIZONTAL);
    }
    if (right > 0) {
        const int w = take(right, width_);
        const SDL_Rect from{width_ - w, 0, w, height_};
        const SDL_Rect to{box.x + box.w, box.y, right, box.h};
        SDL_RenderCopyEx(renderer_, backdropTexture_, &from, &to, 0.0, nullptr, SDL_FLIP_HORIZONTAL);
    }
    ShadeMargins(box, top, bottom, left, right);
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

std::size_t SdlRenderer::textureCount() const {
    std::size_t n = 0;
    for (const auto& [id, t] : pictures_)
        n += 1 + t.scaled.size();
    return n;
}

SDL_Surface* SdlRenderer::ReadFrame() {
    if (surface_ != nullptr) {
        SDL_RenderFlush(renderer_);
        return SDL_DuplicateSurface(surface_);
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) return nullptr;
    SDL_SetRenderTarget(renderer_, target_);
    const int rc =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch);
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
    const auto* row =
        static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(oy + height_ - 1 - y) * s->pitch;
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
    SDL_GetWindowSize(window_, &ww, &wh);
    const ScreenFit box = ScreenFit::Inside(ww, wh, width_, height_);
    const Vec2 p = box.OutputToCanvas(static_cast<float>(windowX), static_cast<float>(windowY));
    return {p.x * static_cast<float>(width_) / static_cast<float>(box.width),
            p.y * static_cast<float>(height_) / static_cast<float>(box.height)};
}

}  // namespace engine::sdl
