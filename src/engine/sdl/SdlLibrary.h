#pragma once

namespace engine::sdl {

// Once-per-program set-up of the SDL libraries. Each call is cheap after the first; failures are
// logged and reported as false.
class SdlLibrary {
public:
    // SDL's dummy video and audio drivers, so that nothing needs a display or a sound device. Call
    // before InitVideo and before opening audio.
    static void UseDummyDrivers();
    static bool InitVideo();
    static bool InitFonts();
    static bool InitImages();
};

}  // namespace engine::sdl
