#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/MathTypes.h"

struct SDL_Surface;

namespace engine {

// A loaded picture: its name (as the content lists give it), its size in pixels and its pixels. A
// picture that could not be read is `missing`: it has no pixels and draws as a placeholder box with
// its name. Pictures are shared and never change once made. A picture made with a decoder knows its
// size from the start but decodes its pixels only when they (or `missing`) are first asked for.
class Picture {
public:
    using Decoder = std::function<std::shared_ptr<SDL_Surface>()>;

    Picture(std::string name, int width, int height, std::shared_ptr<SDL_Surface> pixels);
    Picture(Decoder decoder, std::string name, int width, int height);
    static std::shared_ptr<const Picture> Missing(std::string name);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    bool missing() const { return pixels() == nullptr; }
    // A world sprite is pixels / pixelsPerUnit world units large.
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    std::uint64_t id() const { return id_; }  // unique for the life of the program
    SDL_Surface* pixels() const;
    // False while a decoder has not run yet.
    bool decoded() const;

    static constexpr float kDefaultPixelsPerUnit = 100.0f;
    static constexpr int kMissingSize = 64;

private:
    std::string name_;
    int width_;
    int height_;
    float pixelsPerUnit_ = kDefaultPixelsPerUnit;
    std::uint64_t id_;
    mutable std::once_flag decodeOnce_;
    mutable Decoder decoder_;
    mutable std::shared_ptr<SDL_Surface> pixels_;
};

using PictureRef = std::shared_ptr<const Picture>;

}  // namespace engine
