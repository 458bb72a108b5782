#include "engine/sdl/PictureStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/sdl/ContentPath.h"
#include "engine/sdl/PictureSize.h"
#include "engine/sdl/SdlLibrary.h"
#include "engine/sdl/TeamColors.h"

namespace engine::sdl {
namespace {

struct Store {
    std::vector<std::string> roots;
    std::unordered_map<std::string, PictureRef> pictures;
    std::vector<std::shared_ptr<const PictureStore::ColorMapping>> teams;
};

constexpr std::string_view kUnitFolder = "units/";

Store& S() {
    static Store s;
    return s;
}

// The file's pixels in the drawing format, recoloured for a team when a mapping is given; null
// (logged once) when the file cannot be read.
SDL_Surface* Decode(const std::string& name, const std::string& path,
                    const PictureStore::ColorMapping* team) {
    SdlLibrary::InitImages();
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (raw == nullptr) {
        Log::Once(LogLevel::Warning, "picture." + name,
                  "Picture unreadable: " + name + " (" + IMG_GetError() + ")");
        return nullptr;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (converted == nullptr) {
        Log::Once(LogLevel::Warning, "picture." + name,
                  "Picture unreadable: " + name + " (" + SDL_GetError() + ")");
        return nullptr;
    }
    if (team != nullptr) TeamColors::Recolor(converted, *team);
    return converted;
}

PictureRef Load(const std::string& name, int team) {
    const std::string path = ResolveContentPath(name, S().roots);
    if (path.empty()) {
        Log::Once(LogLevel::Warning, "picture." + name, "Picture not found: " + name);
        return Picture::Missing(name);
    }
    std::shared_ptr<const PictureStore::ColorMapping> mapping;
    if (PictureStore::IsUnitSprite(name) && team >= 0 && static_cast<std::size_t>(team) < S().teams.size()) {
        mapping = S().teams[static_cast<std::size_t>(team)];
    }
    // A file whose header gives its size is decoded when first drawn; any other at once.
    if (const std::optional<PictureSize> size = ReadPictureSize(path)) {
        const auto decoder = [name, path, mapping, size]() -> std::shared_ptr<SDL_Surface> {
            SDL_Surface* pixels = Decode(name, path, mapping.get());
            if (pixels != nullptr && (pixels->w != size->width || pixels->h != size->height)) {
                Log::Once(LogLevel::Warning, "picture." + name,
                          "Picture unreadable: " + name + " (its size is not the one its header gives)");
                SDL_FreeSurface(pixels);
                pixels = nullptr;
            }
            if (pixels == nullptr) return nullptr;
            return std::shared_ptr<SDL_Surface>(pixels, SDL_FreeSurface);
        };
        return std::make_shared<const Picture>(decoder, name, size->width, size->height);
    }
    SDL_Surface* pixels = Decode(name, path, mapping.get());
    if (pixels == nullptr) return Picture::Missing(name);
    return PictureStore::FromSurface(name, pixels);
}

}  // namespace

PictureRef PictureStore::Get(std::string_view name) {
    return Get(name, 0);
}

PictureRef PictureStore::Get(std::string_view name, int team) {
    // Other pictures are not recoloured, so all teams share one entry: "ui/a.png" asked for as
    // team 3 finds the picture of team 0.
    if (!IsUnitSprite(name)) team = 0;
    std::string key(name);
    if (team != 0) key += "\n" + std::to_string(team);  // no file name holds a line break
    auto it = S().pictures.find(key);
    if (it != S().pictures.end()) return it->second;
    // Placeholders are kept too, so a missing file is not searched for again until the map is
    // emptied.
    PictureRef p = Load(std::string(name), team);
    S().pictures.emplace(std::move(key), p);
    return p;
}

bool PictureStore::IsUnitSprite(std::string_view name) {
    if (name.starts_with(kUnitFolder)) return true;
    // An absolute path names its folders in full.
    return name.find(std::string("/") + std::string(kUnitFolder)) != std::string_view::npos;
}

void PictureStore::SetTeamColors(std::vector<ColorMapping> teams) {
    S().teams.clear();
    for (ColorMapping& team : teams)
        S().teams.push_back(std::make_shared<const ColorMapping>(std::move(team)));
    S().pictures.clear();
}

void PictureStore::SetRoots(std::vector<std::string> roots) {
    S().roots = std::move(roots);
    S().pictures.clear();  // a name may mean another file now
}

const std::vector<std::string>& PictureStore::roots() {
    return S().roots;
}

// Takes over the surface on every path: a replaced one is freed at once, the final one by the
// shared pointer's deleter.
PictureRef PictureStore::FromSurface(std::string name, SDL_Surface* surface) {
    if (surface == nullptr) return Picture::Missing(std::move(name));
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (converted == nullptr) return Picture::Missing(std::move(name));
        surface = converted;
    }
    const int w = surface->w;
    const int h = surface->h;
    return std::make_shared<const Picture>(std::move(name), w, h,
                                           std::shared_ptr<SDL_Surface>(surface, SDL_FreeSurface));
}

void PictureStore::Clear() {
    S().pictures.clear();
}

PictureSource& PictureStore::Source() {
    class Stored final : public PictureSource {
    public:
        PictureRef Find(std::string_view name, int team) override { return PictureStore::Get(name, team); }
    };
    static Stored stored;
    return stored;
}

}  // namespace engine::sdl
