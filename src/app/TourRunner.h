#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/MathTypes.h"
#include "engine/Runtime.h"

namespace engine::sdl {
class SdlRenderer;
}

namespace app {

// A walk through the game's screens for people who judge the look: it plays a tour file's steps
// through the game's own input (pointer presses on buttons, the back key) and writes a screenshot
// of every screen it reaches. A screen whose button cannot be found or pressed is skipped (and
// counted), so a screen a player cannot reach never shows up.
//
// The tour file is JSON: {"screens": [{"name": "guild", "steps": [STEP, ...]}, ...]} with steps
//   {"until": "NAME"}   wait (at most 20 s of frames) for an active object NAME
//   {"wait": N}         N frames
//   {"press": "NAME"}   press and release the pointer on the centre of the active button NAME
//   {"back": true}      press and release the back key
//   {"shot": true}      write the screen (or {"shot": "other-name"})
// A step that fails skips the rest of its screen; the next screen starts from where the game is.
class TourRunner {
public:
    struct Step {
        enum class Kind { Until, Wait, Press, Back, Shot };
        Kind kind = Kind::Wait;
        std::string name;  // Until, Press: the object; Shot: the picture's screen name
        int frames = 0;    // Wait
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

    // The centre of the active button named `name` in screen pixels; empty when there is none.
    static std::optional<engine::Vec2> ButtonCentre(const engine::Runtime& runtime, std::string_view name);

private:
    void Fail(const std::string& why);
    void NextStep();

    std::vector<Screen> screens_;
    std::string shotPattern_ = "{screen}.png";
    std::size_t screen_ = 0;
    std::size_t step_ = 0;
    int waited_ = 0;
    bool releasePointer_ = false;
    bool releaseBack_ = false;
    engine::Vec2 pressedAt_{};
    std::vector<std::string> written_;
    std::vector<std::string> skipped_;
};

}  // namespace app
