#include "app/DesktopApp.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlLibrary.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/DrawSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenKeyboard.h"
#include "services/Services.h"
#include "services/Settings.h"

namespace app {

DesktopApp::DesktopApp(AppOptions options) : options_(std::move(options)) {}

// Close may run twice, here and at the end of Run; the second time it finds the pointers already
// empty.
DesktopApp::~DesktopApp() {
    Close();
}

engine::ScreenFit DesktopApp::CanvasFit(int width, int height) {
    return engine::ScreenFit::Inside(width, height, kCanvasReferenceWidth, kCanvasReferenceHeight);
}

bool DesktopApp::Open() {
    if (options_.headless) {
        engine::sdl::SdlLibrary::UseDummyDrivers();
    } else if (!engine::sdl::SdlLibrary::InitVideo()) {
        failure_ = "the window's video system could not start (" + std::string(SDL_GetError()) + ").\n" +
                   kHeadlessHint;
        return false;
    } else if (const std::string driver = engine::sdl::SdlLibrary::VideoDriver();
               !engine::sdl::SdlLibrary::ShowsWindows(driver) && !engine::sdl::SdlLibrary::DriverChosen()) {
        // SDL falls back to a driver that draws nowhere; a window nobody sees would only burn time.
        failure_ = "no display to open the window on (SDL chose its '" + driver +
                   "' video driver, which shows nothing). The window needs a desktop session: an X11 "
                   "display (DISPLAY) or a Wayland one (WAYLAND_DISPLAY).\n" +
                   kHeadlessHint;
        return false;
    }
    const engine::ScreenFit fit = CanvasFit(options_.width, options_.height);
    engine::Screen::SetSize(fit.width, fit.height);
    runtime_ = std::make_unique<engine::Runtime>();
    if (options_.headless) {
        renderer_ = engine::sdl::SdlRenderer::CreateHeadless(fit);
    } else {
        renderer_ = engine::sdl::SdlRenderer::CreateWindow("Guildhall", fit);
    }
    if (!renderer_) {
        if (failure_.empty()) {
            failure_ =
                "the window could not be opened (" + std::string(SDL_GetError()) + ").\n" + kHeadlessHint;
        }
        return false;
    }
    if (services::Services::Installed()) {
        const int megabytes = services::Services::settings().GetInt(
            "screen.picture_cache_mb",
            static_cast<int>(engine::sdl::SdlRenderer::kDefaultScaledBudget >> 20));
        renderer_->SetScaledBudget(static_cast<std::size_t>(std::max(megabytes, 0)) << 20);
    }
    audio_ = std::make_unique<engine::sdl::SdlAudio>();
    engine::Audio::Install(audio_.get());
    draw_ = std::make_unique<engine::DrawSystem>(*runtime_, *renderer_);
    events_ = std::make_unique<engine::EventSystem>(*runtime_);
    if (!options_.headless) {
        // Headless runs have no window to read; their input comes from whoever drives them.
        input_ = std::make_unique<engine::sdl::SdlInput>(*runtime_, *renderer_);
    }
    if (start_) start_(*runtime_);
    return true;
}

void DesktopApp::Close() {
    // The scene goes first, while the systems its components talk to still stand.
    if (runtime_) {
        // These three were built on references to the runtime, so they go before it.
        input_.reset();
        events_.reset();
        draw_.reset();
        runtime_.reset();
    }
    engine::ScreenKeyboard::Reset();
    engine::Input::Reset();
    if (audio_) {
        engine::Audio::Install(nullptr);
        audio_.reset();
    }
    // Released after the drawing and input systems, which hold references to it.
    renderer_.reset();
}

bool DesktopApp::Frame(double seconds) {
    runtime_->Step(seconds);
    ++framesRun_;
    // The frame just run is already counted: with --frames 3 the third call sees 3 >= 3, saves the
    // picture and returns false.
    const bool last = options_.frames > 0 && framesRun_ >= options_.frames;
    const bool quit = (input_ && input_->quitRequested()) || (quitCheck_ && quitCheck_());
    // Frame N of --frames N, or the last one shown before the window closed.
    if (!options_.screenshot.empty() && (last || (options_.frames == 0 && quit))) {
        if (!renderer_->SaveScreenshot(options_.screenshot)) screenshotFailed_ = true;
    }
    // The callback is not asked on the last frame or once quitting is requested, as the program
    // ends then anyway.
    if (!last && !quit && afterFrame_ && !afterFrame_(*runtime_, renderer_.get())) return false;
    return !last && !quit;
}

int DesktopApp::Run() {
    if (!Open()) {
        Close();
        return 1;
    }
    if (options_.headless) {
        // With an after-frame callback the run lasts until that says stop; the limit of 100000
        // frames, about 28 minutes of game time, catches one that never does.
        if (options_.frames == 0) options_.frames = afterFrame_ ? kMostFramesWithoutLimit : 1;
        while (Frame(kHeadlessFrameSeconds)) {
        }
    } else {
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        // The first frame has no earlier one to measure from, so it gets the nominal 1/60 s.
        double seconds = kHeadlessFrameSeconds;
        while (Frame(seconds)) {
            auto now = Clock::now();
            double elapsed = std::chrono::duration<double>(now - last).count();
            // Without vertical sync the loop would spin; aim at about 60 frames a second.
            if (elapsed < kHeadlessFrameSeconds) {
                // The cast drops fractions: after 10 ms of work the remaining 6.67 ms become a
                // delay of 6. The time is then measured again, because SDL_Delay may sleep longer
                // than asked.
                SDL_Delay(static_cast<Uint32>((kHeadlessFrameSeconds - elapsed) * 1000.0));
                now = Clock::now();
                elapsed = std::chrono::duration<double>(now - last).count();
            }
            last = now;
            // After a stall of 2 s the game moves on by only 0.1 s instead of one huge step.
            seconds = std::min(elapsed, kMaxFrameSeconds);
        }
    }
    const int code = screenshotFailed_ ? 1 : 0;
    Close();
    return code;
}

}  // namespace app
