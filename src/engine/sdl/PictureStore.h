#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Picture.h"

struct SDL_Surface;

namespace engine::sdl {

// Pictures by name, read from PNG files once and shared. A name is a path under one of the roots
// (the content lists' folders) or an absolute path. A picture that is missing or unreadable comes
// back as a placeholder (Picture::missing) and is logged once; asking again gives the same one.
class PictureStore {
public:
    static PictureRef Get(std::string_view name);
    static void SetRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& roots();
    // A picture made from pixels in memory (the store takes the surface).
    static PictureRef FromSurface(std::string name, SDL_Surface* surface);
    static void Clear();
};

}  // namespace engine::sdl
