#include "engine/sdl/SdlLibrary.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace engine::sdl {
namespace {

// Whether a Wayland display can be found at all: libwayland looks for its socket in the runtime
// folder unless it is named by a full path or handed over open.
bool WaylandPossible() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && v[0] != '\0';
    };
    auto absolute = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && v[0] == '/';
    };
    return set("WAYLAND_SOCKET") || absolute("WAYLAND_DISPLAY") || absolute("XDG_RUNTIME_DIR");
}

// Without a runtime folder libwayland prints its own complaint on the terminal when SDL tries it;
// Wayland could not serve then, so SDL tries every other driver in its own order instead.
void SkipWaylandWhenImpossible() {
    if (SdlLibrary::DriverChosen() || WaylandPossible()) return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (name == nullptr || std::string_view(name) == "wayland") continue;
        drivers += (drivers.empty() ? "" : ",") + std::string(name);
    }
    if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

}  // namespace

void SdlLibrary::UseDummyDrivers() {
    // The final 1 overwrites a driver the user has set. DriverChosen is true from here on, as it
    // reads the same variable.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

bool SdlLibrary::InitVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    SkipWaylandWhenImpossible();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("SDL video could not start: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string SdlLibrary::VideoDriver() {
    const char* name = SDL_GetCurrentVideoDriver();
    return name != nullptr ? std::string(name) : std::string();
}

bool SdlLibrary::ShowsWindows(std::string_view driver) {
    return !(driver.empty() || driver == "offscreen" || driver == "dummy" || driver == "evdev");
}

bool SdlLibrary::DriverChosen() {
    const char* env = std::getenv("SDL_VIDEODRIVER");
    // A variable set to nothing counts as no choice.
    return env != nullptr && env[0] != '\0';
}

bool SdlLibrary::InitFonts() {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() != 0) {
        Log::Once(LogLevel::Error, "sdl.ttf", std::string("SDL_ttf could not start: ") + TTF_GetError());
        return false;
    }
    return true;
}

bool SdlLibrary::InitImages() {
    // The static keeps the first result, so a failure here is final and logged once.
    static const bool ok = [] {
        const int want = IMG_INIT_PNG;
        if ((IMG_Init(want) & want) != want) {
            Log::Error(std::string("SDL_image could not start PNG support: ") + IMG_GetError());
            return false;
        }
        return true;
    }();
    return ok;
}

}  // namespace engine::sdl
