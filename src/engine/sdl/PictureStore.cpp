#include "engine/sdl/PictureStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unordered_map>

#include "engine/Log.h"
#include "engine/sdl/ContentPath.h"
#include "engine/sdl/SdlLibrary.h"

namespace engine::sdl {
namespace {

struct Store {
    std::vector<std::string> roots;
    std::unordered_map<std::string, PictureRef> pictures;
};

Store& S() {
    static Store s;
    return s;
}

PictureRef Load(const std::string& name) {
    const std::string path = ResolveContentPath(name, S().roots);
    if (path.empty()) {
        Log::Once(LogLevel::Warning, "picture." + name, "Picture not found: " + name);
        return Picture::Missing(name);
    }
    SdlLibrary::InitImages();
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (raw == nullptr) {
        Log::Once(LogLevel::Warning, "picture." + name,
                  "Picture unreadable: " + name + " (" + IMG_GetError() + ")");
        return Picture::Missing(name);
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (converted == nullptr) {
        Log::Once(LogLevel::Warning, "picture." + name,
                  "Picture unreadable: " + name + " (" + SDL_GetError() + ")");
        return Picture::Missing(name);
    }
    return PictureStore::FromSurface(name, converted);
}

}  // namespace

PictureRef PictureStore::Get(std::string_view name) {
    std::string key(name);
    auto it = S().pictures.find(key);
    if (it != S().pictures.end()) return it->second;
    PictureRef p = Load(key);
    S().pictures.emplace(std::move(key), p);
    return p;
}

void PictureStore::SetRoots(std::vector<std::string> roots) {
    S().roots = std::move(roots);
    S().pictures.clear();  // a name may mean another file now
}

const std::vector<std::string>& PictureStore::roots() {
    return S().roots;
}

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

}  // namespace engine::sdl
