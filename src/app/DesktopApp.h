#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"

namespace engine {
class Audio;
class DrawSystem;
class EventSystem;
}  // namespace engine

namespace engine::sdl {
class SdlAudio;
class SdlInput;
class SdlRenderer;
}  // namespace engine::sdl

namespace app {

// The desktop program: a portrait window (or, headless, SDL's software renderer drawing into a
// surface with SDL's dummy drivers), the runtime and the frame loop. The game's canvas (the screen
// it sees) is the 1080 x 1920 reference shape fitted inside the window or the --size. In the window a frame
// lasts the real time since the last one, at most 0.1 s; headless every frame lasts 1/60 s.
class DesktopApp {
public:
    explicit DesktopApp(AppOptions options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Called once the window, drawing, input and sound stand, before the first frame.
    void SetStart(std::function<void(engine::Runtime&)> start) { start_ = std::move(start); }
    // Asked after every frame: true ends the program (the game's own quit).
    void SetQuitCheck(std::function<bool()> check) { quitCheck_ = std::move(check); }
    // Asked after every frame, after the screenshot: false ends the program (a tour's end). While
    // one is set, a headless run without --frames runs until it says so.
    void SetAfterFrame(std::function<bool(engine::Runtime&, engine::sdl::SdlRenderer*)> after) {
        afterFrame_ = std::move(after);
    }
    // Runs the frames; the program's exit code (0, or 1 when the window or the screenshot failed).
    int Run();
    // Why the window could not be opened, for the terminal; empty when it could.
    const std::string& failure() const { return failure_; }
    // The canvas inside an output of that size.
    static engine::ScreenFit CanvasFit(int width, int height);

    const AppOptions& options() const { return options_; }
    int framesRun() const { return framesRun_; }
    engine::Runtime& runtime() { return *runtime_; }
    engine::sdl::SdlRenderer* renderer() { return renderer_.get(); }

    static constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;
    static constexpr double kMaxFrameSeconds = 0.1;
    static constexpr int kMostFramesWithoutLimit = 100000;
    static constexpr int kCanvasReferenceWidth = 1080;
    static constexpr int kCanvasReferenceHeight = 1920;
    static constexpr const char* kHeadlessHint =
        "Without a display the game runs headless: guildhall --headless --frames N --screenshot FILE.png "
        "(see guildhall --help).";

private:
    bool Open();
    void Close();
    bool Frame(double seconds);  // false once the program should end

    AppOptions options_;
    std::function<void(engine::Runtime&)> start_;
    std::function<bool()> quitCheck_;
    std::function<bool(engine::Runtime&, engine::sdl::SdlRenderer*)> afterFrame_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::sdl::SdlRenderer> renderer_;
    std::unique_ptr<engine::sdl::SdlAudio> audio_;
    std::unique_ptr<engine::DrawSystem> draw_;
    std::unique_ptr<engine::EventSystem> events_;
    std::unique_ptr<engine::sdl::SdlInput> input_;
    std::string failure_;
    int framesRun_ = 0;
    bool screenshotFailed_ = false;
};

}  // namespace app
