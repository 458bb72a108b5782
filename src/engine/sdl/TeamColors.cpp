/*
 * Turns team-colour text into a list of key colours and named ranges, and repaints the key colours
 * of an SDL surface in the shades of one range. Parse builds the object, range() finds a range in
 * it, Mapping() turns that range into a table from key to team colour, and the static Recolor()
 * applies the table to pixels in place. The table holds no reference to the object, so it can be
 * built once and used on many surfaces. Unusable input gives an empty optional, a null pointer or
 * a count of 0.
 */
#include "engine/sdl/TeamColors.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/TextUtil.h"

namespace engine::sdl {
namespace {

using Rgb = TeamColors::Rgb;

int Red(Rgb c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
int Green(Rgb c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
int Blue(Rgb c) {
    return static_cast<int>(c & 0xFF);
}
double Lightness(Rgb c) {
    return (Red(c) + Green(c) + Blue(c)) / 3.0;
}
// The gap between the strongest and the weakest channel: 0 for a grey, 255 for FF00FF.
int Chroma(Rgb c) {
    return std::max({Red(c), Green(c), Blue(c)}) - std::min({Red(c), Green(c), Blue(c)});
}

// Takes exactly six hex digits after trimming. The end-pointer check turns away text such as
// "12345G", where from_chars would stop early and still report success.
std::optional<Rgb> ParseRgb(std::string_view text) {
    const std::string t = text::Trim(text);
    if (t.size() != 6) return std::nullopt;
    Rgb value = 0;
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value, 16);
    if (ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
    return value;
}

// One bad entry empties the whole list, so a value can never slide into another one's position.
std::vector<Rgb> ParseList(std::string_view text) {
    std::vector<Rgb> out;
    for (const std::string& part : text::Split(text, ',')) {
        if (auto c = ParseRgb(part)) {
            out.push_back(*c);
        } else {
            return {};
        }
    }
    return out;
}

Rgb Blend(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto mix = [t](int x, int y) {
        return static_cast<Rgb>(std::clamp(static_cast<int>(std::lround(x + (y - x) * t)), 0, 255));
    };
    return (mix(Red(a), Red(b)) << 16) | (mix(Green(a), Green(b)) << 8) | mix(Blue(a), Blue(b));
}

}  // namespace

std::optional<TeamColors> TeamColors::Parse(std::string_view text, std::string_view paletteName) {
    TeamColors out;
    std::string rangeId;
    std::optional<Range> range;
    bool inRange = false;
    for (const std::string& raw : text::Split(text, '\n')) {
        const std::string line = text::Trim(raw.substr(0, raw.find('#')));
        if (line == "[color_range]") {
            inRange = true;
            rangeId.clear();
            range.reset();
            continue;
        }
        if (line == "[/color_range]") {
            // A range is stored only at its closing tag, and only with both an id and a usable rgb
            // line; a repeated id replaces the earlier range.
            if (inRange && !rangeId.empty() && range) out.ranges_[rangeId] = *range;
            inRange = false;
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = text::Trim(line.substr(0, eq));
        const std::string value = text::Trim(line.substr(eq + 1));
        if (inRange) {
            if (key == "id") rangeId = value;
            if (key == "rgb") {
                const std::vector<Rgb> c = ParseList(value);
                // Values after the third are ignored.
                if (c.size() >= 3) range = Range{c[0], c[1], c[2]};
            }
        } else if (key == paletteName) {
            out.keys_ = ParseList(value);
        }
    }
    if (out.keys_.empty()) return std::nullopt;
    return out;
}

std::optional<TeamColors> TeamColors::Load(const std::filesystem::path& file, std::string_view paletteName) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), paletteName);
}

// The pointer refers to an entry inside this object and must not outlive it.
const TeamColors::Range* TeamColors::range(std::string_view id) const {
    auto it = ranges_.find(std::string(id));
    return it == ranges_.end() ? nullptr : &it->second;
}

std::unordered_map<Rgb, Rgb> TeamColors::Mapping(const Range& range) const {
    std::unordered_map<Rgb, Rgb> out;
    if (keys_.empty()) return out;
    // The most saturated key is the one drawn in the plain team colour.
    const Rgb reference =
        *std::max_element(keys_.begin(), keys_.end(), [](Rgb a, Rgb b) { return Chroma(a) < Chroma(b); });
    // At least 1, so that an all-black palette does not divide by zero below.
    const double mid = std::max(1.0, Lightness(reference));
    for (const Rgb key : keys_) {
        const double l = Lightness(key);
        // With FF00FF as reference, mid is 170. Key 550055 has lightness 56.7 and lands a third of
        // the way from shadow to average; FFAAFF has 226.7 and lands two thirds of the way from
        // average to highlight.
        out[key] = l <= mid ? Blend(range.shadow, range.average, l / mid)
                            : Blend(range.average, range.highlight, (l - mid) / std::max(1.0, 255.0 - mid));
    }
    return out;
}

namespace {

constexpr int kNearKey = 40;  // how far (in RGB) an edge pixel of a key area may stray from its key

// A key's team colour for a pixel near that key: anti-aliased edges and hand-touched pixels of the
// art come close to a key without matching it, and would show as stray magenta.
std::optional<Rgb> NearKey(Rgb px, const std::unordered_map<Rgb, Rgb>& mapping) {
    const int r = Red(px);
    const int g = Green(px);
    const int b = Blue(px);
    if (r - g < 40 || b - g < 20) return std::nullopt;  // not of the keys' hue
    // One above the squared limit, so a pixel at a distance of exactly 40 still counts.
    int best = kNearKey * kNearKey + 1;
    const std::pair<const Rgb, Rgb>* found = nullptr;
    for (const auto& entry : mapping) {
        const int dr = r - Red(entry.first);
        const int dg = g - Green(entry.first);
        const int db = b - Blue(entry.first);
        const int d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            found = &entry;
        }
    }
    if (found == nullptr) return std::nullopt;
    // Keeps the pixel's offset from its key: for key FF00FF, pixel F010F0 and team 2040C0, the
    // result is 1150B1.
    auto shift = [](int team, int pixel, int key) {
        return static_cast<Rgb>(std::clamp(team + pixel - key, 0, 255));
    };
    const Rgb key = found->first;
    const Rgb team = found->second;
    return (shift(Red(team), r, Red(key)) << 16) | (shift(Green(team), g, Green(key)) << 8) |
           shift(Blue(team), b, Blue(key));
}

}  // namespace

// Other pixel formats are left untouched, since the masks below need alpha in the top byte. A
// result of 0 can also mean that no pixel matched.
int TeamColors::Recolor(SDL_Surface* surface, const std::unordered_map<Rgb, Rgb>& mapping) {
    if (surface == nullptr || mapping.empty() || surface->format->format != SDL_PIXELFORMAT_ARGB8888)
        return 0;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return 0;
    int changed = 0;
    for (int y = 0; y < surface->h; ++y) {
        // Pitch counts bytes and may include padding after the row, hence the byte pointer.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            // Clear pixels too: scaling blends them into their neighbours.
            const Uint32 px = row[x];
            // The exact lookup comes first and works for keys of any hue, while NearKey would turn
            // a grey key away.
            auto it = mapping.find(px & 0xFFFFFFu);
            std::optional<Rgb> team;
            if (it != mapping.end()) {
                team = it->second;
            } else {
                team = NearKey(px & 0xFFFFFFu, mapping);
            }
            if (!team) continue;
            row[x] = (px & 0xFF000000u) | *team;
            ++changed;
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return changed;
}

}  // namespace engine::sdl
