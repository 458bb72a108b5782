// The renderer's scaled copies: whole pictures kept at the sizes they are drawn at, and the cuts of
// pictures larger than the canvas, within the byte budget.

#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/sdl/SdlRendererShared.h"

namespace engine::sdl {

using namespace renderer_shared;

namespace {

constexpr int kCutSlack = 16;  // the cut buffer's room for the margins, in pixels

}  // namespace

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

}  // namespace engine::sdl
