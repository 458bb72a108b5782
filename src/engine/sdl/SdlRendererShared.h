// What the renderer's parts share: pixel sizes and colour channels.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/MathTypes.h"

namespace engine::sdl::renderer_shared {

// The most pixels one scaled copy or exact cut may hold.
inline constexpr int kMaxScaledPixels = 2048 * 2048;

inline std::size_t ScaledBytes(int w, int h) {
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}

inline Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

inline SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

}  // namespace engine::sdl::renderer_shared
