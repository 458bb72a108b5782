#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"
#include "engine/MathTypes.h"
#include "engine/Runtime.h"

namespace engine::sdl {
class SdlRenderer;
}

namespace app {

// A walk through the game's screens for people who judge the look: it plays a tour file's steps
// through the game's own input (pointer presses, drags, typed text, keys) and writes a screenshot
// of every screen it reaches. A screen whose object cannot be found or touched is skipped (and
// counted), so a screen a player cannot reach never shows up.
//
// The tour file is JSON: {"screens": [{"name": "guild", "steps": [STEP, ...]}, ...]} with steps
//   {"until": "PATH"}   wait (at most 20 s of frames) for an active object PATH
//   {"wait": N}         N frames
//   {"press": "PATH"}   press and release the pointer on the centre of the active button PATH
//   {"tap": "PATH"}     the same on any active canvas object (a roster slot, a list cell)
//   {"drag": {"from": P, "to": P, "frames": N}}   press at one point, move to the other over N
//                       frames (default 8) and release there; P is a PATH (its centre) or [x, y]
//                       in pixels of the 1080 x 1920 canvas, from its bottom left
//   {"type": "TEXT"}    type the text, as the keyboard's text entry delivers it
//   {"key": "Return"}   press and release a key (Return, Escape, Backspace, Space, Tab, arrows)
//   {"back": true}      press and release the back key
//   a press or tap with "optional": true goes on when there is nothing to touch (a box that
//   only sometimes follows, such as a level-up notice)
//   {"shot": true}      write the screen (or {"shot": "other-name"})
// A PATH names an object, "Parent/Child" one below another (each a direct child), and "Name[2]"
// the third of the active objects of that name there (the first part: anywhere). Without an index
// every object the path fits is tried, and the first a finger can touch counts.
// A step that fails skips the rest of its screen; the next screen starts from where the game is.
class TourRunner {
public:
    struct Step {
        enum class Kind { Until, Wait, Press, Tap, Drag, Type, Key, Back, Shot };
        // Where a drag starts or ends: an object's centre, or a canvas point.
        struct Point {
            std::string path;
            engine::Vec2 at{};  // 1080 x 1920 canvas pixels, when path is empty
        };
        Kind kind = Kind::Wait;
        std::string name;  // Until, Press, Tap: the path; Shot: the picture's screen name; Type: the text
        int frames = 0;    // Wait; Drag: the frames of the move
        Point from, to;    // Drag
        engine::Key key = engine::Key::Return;  // Key
        bool optional = false;                  // Press, Tap: go on when there is nothing to touch
    };
    struct Screen {
        std::string name;
        std::vector<Step> steps;
    };

    // A tour from JSON text; empty with `error` set when the text is no tour.
    static std::optional<TourRunner> Parse(std::string_view json, std::string& error);
    static std::optional<TourRunner> Load(const std::filesystem::path& file, std::string& error);

    // Keeps only the named screens, in the tour's order (a short walk for a test).
    void KeepScreens(const std::vector<std::string>& names);
    // Where screenshots go: "{screen}" in the pattern becomes the screen's name.
    void SetShotPattern(std::string pattern) { shotPattern_ = std::move(pattern); }
    std::string ShotPath(std::string_view screen) const;

    // After each frame: takes the next steps; false once the tour is over.
    bool AfterFrame(engine::Runtime& runtime, engine::sdl::SdlRenderer* renderer);

    const std::vector<Screen>& screens() const { return screens_; }
    const std::vector<std::string>& written() const { return written_; }
    const std::vector<std::string>& skipped() const { return skipped_; }

    static constexpr int kUntilFrames = 1200;

    // The centre of the active button at `path` in screen pixels that a finger would hit; empty
    // when there is none.
    static std::optional<engine::Vec2> ButtonCentre(const engine::Runtime& runtime, std::string_view path);
    // The same for any active canvas object at `path`.
    static std::optional<engine::Vec2> ObjectCentre(const engine::Runtime& runtime, std::string_view path);
    // Every active object at `path`, in hierarchy order; empty for a path of the wrong form.
    static std::vector<const engine::Object*> FindPath(const engine::Runtime& runtime, std::string_view path);

private:
    void Fail(const std::string& why);
    void NextStep();
    // Where a drag's point is on the screen; empty when its object is not there.
    std::optional<engine::Vec2> PointOnScreen(const engine::Runtime& runtime, const Step::Point& p) const;

    std::vector<Screen> screens_;
    std::string shotPattern_ = "{screen}.png";
    std::size_t screen_ = 0;
    std::size_t step_ = 0;
    int waited_ = 0;
    // Input that goes in on later frames, one entry a frame (a release, the moves of a drag).
    std::deque<std::function<void()>> pending_;
    std::vector<std::string> written_;
    std::vector<std::string> skipped_;
};

}  // namespace app
