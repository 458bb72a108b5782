// The skeleton of a scripted player driving the program from a fresh profile: it waits for the
// guild hall, skips the opening story, steps its script once a frame, taps and takes screenshots.
#pragma once

#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/AppOptions.h"
#include "app/DesktopApp.h"
#include "app/ProgramScenes.h"
#include "app/ProgramServices.h"
#include "engine/Input.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameManager.h"
#include "guild/GuildMenu.h"
#include "support/SkipOpening.h"
#include "support/TempFolder.h"

namespace testing_support {

inline engine::Vec2 ScreenCentre(const engine::Object& o) {
    const engine::Quad q = engine::RectTransform::ToScreen(o.transform(), engine::RectTransform::RectOf(o));
    return (q.p[0] + q.p[2]) * 0.5f;
}

struct ShotCase {
    std::string language;
    int width;
    int height;

    std::string Name() const { return language + "-" + std::to_string(width) + "x" + std::to_string(height); }
};

// One language and size, or with keep (pictures kept for a look) every language at two sizes.
inline std::vector<ShotCase> ShotCases(bool keep) {
    if (!keep) return {{"en", 540, 960}};
    std::vector<ShotCase> cases;
    for (const char* language : {"ko", "en", "ja"})
        for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 2400}})
            cases.push_back({language, w, h});
    return cases;
}

using Settings = std::vector<std::pair<std::string, std::string>>;

// Headless options for the case, on its own profile and with no network; `more` settings follow.
inline app::AppOptions ShotOptions(const ShotCase& c, const std::filesystem::path& profile,
                                   const Settings& more = {}) {
    app::AppOptions options;
    options.headless = true;
    options.width = c.width;
    options.height = c.height;
    options.frames = 100000;
    options.profile = profile.string();
    options.settings = {{"device.language", c.language}, {"device.reachability", "none"}};
    options.settings.insert(options.settings.end(), more.begin(), more.end());
    return options;
}

// The program of one case, from a fresh profile of its own, ready to run.
class ShotProgram {
public:
    explicit ShotProgram(const ShotCase& c, const Settings& more = {})
        : options_(ShotOptions(c, profile_.Path(), more)), services_(options_), desktop_(options_) {
        desktop_.SetStart(app::StartProgram);
    }

    app::DesktopApp& desktop() { return desktop_; }

private:
    TempFolder profile_;
    app::AppOptions options_;
    app::ProgramServices services_;
    app::DesktopApp desktop_;
};

class ScriptedHallPlayer {
public:
    ScriptedHallPlayer(app::DesktopApp& desktop, std::filesystem::path folder, std::string name)
        : desktop_(desktop), folder_(std::move(folder)), name_(std::move(name)) {}
    virtual ~ScriptedHallPlayer() = default;

    // False once the script has ended (or the hall never came).
    bool Frame() {
        game::GameManager* gm = game::GameManager::one.get();
        game::GuildMenu* hall = gm ? gm->myGuildMenu.get() : nullptr;
        if (hall == nullptr) return ++waited_ < 3000;
        if (SkipOpening(*gm, waited_)) return ++waited_ < 3000;
        // The script starts once the hall has been set up in the guild state.
        if (t_ == 0 && (!hall->initialized || gm->GameState != game::GS::Guild)) return ++waited_ < 3000;
        ++t_;
        return Step(*gm, *hall);
    }

    void AfterFrame() {
        if (releaseAt_ == t_) engine::Input::FeedPointerUp(tapAt_);
    }

    // Runs the program with this player as its after-frame check; the program's exit code.
    int Run() {
        desktop_.SetQuitCheck([this] {
            const bool more = Frame();
            AfterFrame();
            return !more;
        });
        return desktop_.Run();
    }

    const std::vector<std::filesystem::path>& shots() const { return shots_; }

protected:
    // The script's step at frame t() (1 on the first frame in the hall); false ends the run.
    virtual bool Step(game::GameManager& gm, game::GuildMenu& hall) = 0;

    int t() const { return t_; }

    // Presses at `at`, released two frames later.
    void Tap(engine::Vec2 at) {
        engine::Input::FeedPointerDown(at);
        tapAt_ = at;
        releaseAt_ = t_ + 2;
    }
    void TapNamed(const engine::Object* o) {
        if (o != nullptr) Tap(ScreenCentre(*o));
    }
    void Shot(const std::string& what) {
        const std::filesystem::path file = folder_ / (name_ + "-" + what + ".png");
        if (desktop_.renderer()->SaveScreenshot(file.string())) shots_.push_back(file);
    }

private:
    app::DesktopApp& desktop_;
    std::filesystem::path folder_;
    std::string name_;
    int t_ = 0;
    int waited_ = 0;
    int releaseAt_ = -1;
    engine::Vec2 tapAt_{};
    std::vector<std::filesystem::path> shots_;
};

}  // namespace testing_support
