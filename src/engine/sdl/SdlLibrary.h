#pragma once

#include <string>
#include <string_view>

namespace engine::sdl {

// Once-per-program set-up of the SDL libraries. Each call is cheap after the first; failures are
// logged and reported as false.
class SdlLibrary {
public:
    // SDL's dummy video and audio drivers, so that nothing needs a display or a sound device. Call
    // before InitVideo and before opening audio.
    static void UseDummyDrivers();
    static bool InitVideo();
    // The video driver SDL runs on ("x11", "wayland", "offscreen", ...); empty before InitVideo.
    static std::string VideoDriver();
    // False for SDL's drivers that draw nowhere a person sees ("offscreen", "dummy", "evdev").
    static bool ShowsWindows(std::string_view driver);
    // True when the environment names the video driver (SDL_VIDEODRIVER), so whoever runs the
    // program chose it on purpose.
    static bool DriverChosen();
    static bool InitFonts();
    static bool InitImages();
};

}  // namespace engine::sdl
