#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Surface;

namespace engine::sdl {

// Team-colour recolouring of sprites. The art marks the parts of a unit that show its side in a
// run of key colours (a palette, darkest to lightest or in any order); each team has a colour range
// of an average, a highlight and a shadow shade. Every key colour becomes a shade of the range
// with the key's lightness: keys darker than the palette's most saturated key run from the shadow
// to the average, lighter ones from the average to the highlight. Pixels near a key take its team
// colour too; others stay.
class TeamColors {
public:
    using Rgb = std::uint32_t;  // 0xRRGGBB

    struct Range {
        Rgb average = 0;
        Rgb highlight = 0;
        Rgb shadow = 0;
    };

    // Reads the palette `paletteName` ("magenta") and every colour range from a team-colour file:
    // lines "name=RRGGBB,RRGGBB,..." for palettes and "[color_range]" blocks with "id=" and
    // "rgb=average,highlight,shadow,..." for ranges. Empty when the palette is missing.
    static std::optional<TeamColors> Parse(std::string_view text, std::string_view paletteName);
    static std::optional<TeamColors> Load(const std::filesystem::path& file, std::string_view paletteName);

    const std::vector<Rgb>& keys() const { return keys_; }
    const Range* range(std::string_view id) const;
    // Key colour to team colour for one range.
    std::unordered_map<Rgb, Rgb> Mapping(const Range& range) const;
    // Replaces every key colour of an ARGB8888 surface (alpha kept), and every colour of the keys'
    // hue within a short distance of a key by that key's team colour shifted by the same
    // difference; the number of pixels changed.
    static int Recolor(SDL_Surface* surface, const std::unordered_map<Rgb, Rgb>& mapping);

private:
    std::vector<Rgb> keys_;
    std::unordered_map<std::string, Range> ranges_;
};

}  // namespace engine::sdl
