// The renderer's margins: the screen's backdrop continued round the fitted canvas, mirrored at
// its edges and shaded.

#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/sdl/SdlRendererShared.h"

namespace engine::sdl {

using namespace renderer_shared;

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

}  // namespace engine::sdl
