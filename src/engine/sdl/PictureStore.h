#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/Picture.h"
#include "engine/ui/PictureSource.h"

struct SDL_Surface;

namespace engine::sdl {

// Pictures by name, read from files once and shared. A name is a path under one of the roots (the
// content lists' folders) or an absolute path. A PNG or JPEG takes its size from its header and is
// decoded when first drawn, so a screen's pictures take memory only once it shows them. A picture
// that is missing or unreadable is a placeholder (Picture::missing) and is logged once; asking
// again gives the same one.
// Unit sprites (names below "units/") carry team-colour key pixels: they are recoloured on load
// with a team's mapping, team 0 unless another is asked for; with no mapping for the team they
// stay as drawn.
class PictureStore {
public:
    using ColorMapping = std::unordered_map<std::uint32_t, std::uint32_t>;  // 0xRRGGBB to 0xRRGGBB

    static PictureRef Get(std::string_view name);
    static PictureRef Get(std::string_view name, int team);
    static bool IsUnitSprite(std::string_view name);
    // The key-to-team-colour mapping of each team, by team number; drops the loaded pictures.
    static void SetTeamColors(std::vector<ColorMapping> teams);
    static void SetRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& roots();
    // A picture made from pixels in memory (the store takes the surface).
    static PictureRef FromSurface(std::string name, SDL_Surface* surface);
    static void Clear();
    // The store as the game's picture source (the program installs it).
    static PictureSource& Source();
};

}  // namespace engine::sdl
