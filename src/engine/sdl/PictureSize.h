#pragma once

#include <optional>
#include <string>

namespace engine::sdl {

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The size of a PNG or JPEG file read from its header, without decoding its pixels. Empty for any
// other file, and for one whose header is cut short or makes no sense.
std::optional<PictureSize> ReadPictureSize(const std::string& path);

}  // namespace engine::sdl
