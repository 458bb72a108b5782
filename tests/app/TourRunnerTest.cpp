#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/DesktopApp.h"
#include "app/ProgramScenes.h"
#include "app/TourRunner.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenKeyboard.h"
#include "flow/GameManager.h"
#include "guild/GuildMenu.h"
#include "guild/PartyUIBox.h"
#include "support/FakeServices.h"

namespace fs = std::filesystem;

namespace {

TEST(TourRunner, ReadsScreensAndStepsAndRefusesWhatIsNoTour) {
    std::string why;
    const auto tour = app::TourRunner::Parse(
        R"({"screens": [{"name": "a", "steps": [{"until": "X"}, {"wait": 3}, {"press": "B"}, {"back": true},
                         {"shot": true}, {"shot": "a-2"}]}]})",
        why);
    ASSERT_TRUE(tour) << why;
    ASSERT_EQ(tour->screens().size(), 1u);
    const auto& steps = tour->screens()[0].steps;
    ASSERT_EQ(steps.size(), 6u);
    using Kind = app::TourRunner::Step::Kind;
    EXPECT_EQ(steps[0].kind, Kind::Until);
    EXPECT_EQ(steps[1].frames, 3);
    EXPECT_EQ(steps[2].name, "B");
    EXPECT_EQ(steps[3].kind, Kind::Back);
    EXPECT_EQ(steps[4].name, "a");
    EXPECT_EQ(steps[5].name, "a-2");

    for (const char* bad :
         {"[]", "{}", R"({"screens": [{"steps": []}]})",
          R"({"screens": [{"name": "a", "steps": [{"jump": 1}]}]})",
          R"({"screens": [{"name": "a", "steps": [{"wait": -1}]}]})", "not json",
          R"({"screens": [{"name": "a", "steps": [{"tap": "A//B"}]}]})",
          R"({"screens": [{"name": "a", "steps": [{"tap": "A/B[x]"}]}]})",
          R"({"screens": [{"name": "a", "steps": [{"tap": "A[-1]"}]}]})",
          R"({"screens": [{"name": "a", "steps": [{"press": "/A"}]}]})",
          R"({"screens": [{"name": "a", "steps": [{"key": "Enter"}]}]})",
          R"({"screens": [{"name": "a", "steps": [{"drag": {"from": "A"}}]}]})",
          R"({"screens": [{"name": "a", "steps": [{"drag": {"from": [1], "to": "A"}}]}]})",
          R"({"screens": [{"name": "a", "steps": [{"drag": {"from": "A", "to": "B", "frames": 0}}]}]})"}) {
        why.clear();
        EXPECT_FALSE(app::TourRunner::Parse(bad, why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
    EXPECT_FALSE(app::TourRunner::Load("/no/such/tour.json", why));

    const auto more = app::TourRunner::Parse(
        R"({"screens": [{"name": "b", "steps": [{"tap": "List/Cell[1]/Icon"}, {"type": "Aria"}, {"key": "Return"},
                         {"drag": {"from": "Slot[0]", "to": [540, 300.5], "frames": 4}}]}]})",
        why);
    ASSERT_TRUE(more) << why;
    const auto& next = more->screens()[0].steps;
    ASSERT_EQ(next.size(), 4u);
    EXPECT_EQ(next[0].kind, Kind::Tap);
    EXPECT_EQ(next[0].name, "List/Cell[1]/Icon");
    EXPECT_EQ(next[1].kind, Kind::Type);
    EXPECT_EQ(next[1].name, "Aria");
    EXPECT_EQ(next[2].key, engine::Key::Return);
    EXPECT_EQ(next[3].kind, Kind::Drag);
    EXPECT_EQ(next[3].from.path, "Slot[0]");
    EXPECT_EQ(next[3].to.path, "");
    EXPECT_FLOAT_EQ(next[3].to.at.y, 300.5f);
    EXPECT_EQ(next[3].frames, 4);

    app::TourRunner named = *app::TourRunner::Parse(R"({"screens": []})", why);
    named.SetShotPattern("out/{screen}-en-540x960.png");
    EXPECT_EQ(named.ShotPath("guild"), "out/guild-en-540x960.png");
}

// A tour is outside input: its names go into file paths and its steps into error messages.
TEST(TourRunner, RefusesPathsInNamesAndDeepNestingAndQuotesABadStepShort) {
    struct Case {
        const char* what;
        std::string json;
    };
    const std::vector<Case> refused = {
        {"a shot leaving the folder", R"({"screens": [{"name": "a", "steps": [{"shot": "../escaped"}]}]})"},
        {"a shot in a sub-folder", R"({"screens": [{"name": "a", "steps": [{"shot": "sub/x"}]}]})"},
        {"a shot with a backslash", R"({"screens": [{"name": "a", "steps": [{"shot": "..\\x"}]}]})"},
        {"an empty shot name", R"({"screens": [{"name": "a", "steps": [{"shot": ""}]}]})"},
        {"a screen name that is a path", R"({"screens": [{"name": "../up", "steps": [{"shot": true}]}]})"},
    };
    for (const Case& c : refused) {
        std::string why;
        EXPECT_FALSE(app::TourRunner::Parse(c.json, why)) << c.what;
        EXPECT_NE(why.find(".."), std::string::npos) << c.what << ": " << why;
    }

    // Deep enough to overflow the stack of a recursive reader or writer.
    const std::size_t depth = 100000;
    const std::string deep = R"({"screens": [{"name": "a", "steps": [{"jump": )" + std::string(depth, '[') +
                             std::string(depth, ']') + "}]}]}";
    std::string why;
    EXPECT_FALSE(app::TourRunner::Parse(deep, why));
    EXPECT_NE(why.find("nested deeper"), std::string::npos) << why;

    // Within the limit, an unknown step is quoted, cut short.
    const std::string longStep =
        R"({"screens": [{"name": "a", "steps": [{"jump": ")" + std::string(5000, 'x') + R"("}]}]})";
    why.clear();
    EXPECT_FALSE(app::TourRunner::Parse(longStep, why));
    EXPECT_NE(why.find("{\"jump\""), std::string::npos) << why;
    EXPECT_LT(why.size(), 300u);
}

// Counts the back key as the game reads it.
class BackCounter : public engine::Component {
public:
    // Keeps a reference, so the counter must outlive the component.
    explicit BackCounter(int& backs) : backs_(backs) {}
    void Update() override {
        // GetKeyDown reports the press rather than the holding, so one back step adds one even if
        // the key stays down for more frames.
        if (engine::Input::GetKeyDown(engine::Key::Escape)) ++backs_;
    }

private:
    int& backs_;
};

// Builds a coloured rectangle whose corners are fractions of its parent. With a size delta of zero
// the anchors alone set the size: {0, 0.9} to {0.3, 1} covers the left 30 percent of the top
// tenth.
engine::Object& Box(engine::Runtime& rt, engine::Object& parent, const std::string& name, engine::Vec2 min,
                    engine::Vec2 max, engine::Color c) {
    engine::Object& o = rt.CreateObject(name, &parent);
    auto& r = o.AddComponent<engine::RectTransform>();
    r.SetAnchors(min, max);
    r.SetSizeDelta({0, 0});
    o.AddComponent<engine::Image>().SetColor(c);
    return o;
}

class TourIntegration : public ::testing::Test {
protected:
    TourIntegration() {
        // The process id keeps test processes running side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("guildhall-tour-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~TourIntegration() override {
        // The error code version of remove_all reports a failed removal without throwing, which a
        // destructor must not do.
        std::error_code ec;
        fs::remove_all(dir, ec);
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }
    fs::path dir;
};

// The tour presses what a finger could press, on a screen of another shape than the reference, and
// skips a screen whose button is covered or missing.
TEST_F(TourIntegration, PressesButtonsThroughThePointerAndPicturesTheScreensItReaches) {
    std::string why;
    // The back screen stands last on purpose: it is reached only if the three screens that fail
    // before it do not end the tour.
    std::optional<app::TourRunner> tour = app::TourRunner::Parse(R"({"screens": [
        {"name": "home", "steps": [{"wait": 1}, {"shot": true}]},
        {"name": "panel", "steps": [{"press": "Go"}, {"until": "Panel"}, {"shot": true}]},
        {"name": "covered", "steps": [{"press": "Under"}, {"shot": true}]},
        {"name": "missing", "steps": [{"press": "Nowhere"}, {"shot": true}]},
        {"name": "never", "steps": [{"until": "NeverShown"}, {"shot": true}]},
        {"name": "back", "steps": [{"back": true}, {"wait": 1}, {"shot": true}]}
    ]})",
                                                                 why);
    ASSERT_TRUE(tour) << why;
    tour->SetShotPattern((dir / "{screen}.png").string());

    app::AppOptions o;
    o.headless = true;
    o.width = 1080;
    o.height = 2400;
    app::DesktopApp desktop(o);
    int backs = 0;
    desktop.SetStart([&backs](engine::Runtime& rt) {
        rt.CreateObject("keys").AddComponent<BackCounter>(backs);
        engine::Object& canvas = rt.CreateObject("canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::Object& panel = Box(rt, canvas, "Panel", {0, 0}, {1, 0.5f}, {1, 0, 0, 1});
        // Hidden at first, so the until step for Panel can pass only after Go has really been
        // pressed.
        panel.SetActive(false);
        engine::Object& go = Box(rt, canvas, "Go", {0.0f, 0.9f}, {0.3f, 1.0f}, {0, 1, 0, 1});
        engine::Object* shown = &panel;
        go.AddComponent<engine::Button>().AddListener([shown] { shown->SetActive(true); });
        engine::Object& under = Box(rt, canvas, "Under", {0.7f, 0.9f}, {1.0f, 1.0f}, {0, 0, 1, 1});
        // If the covered button were pressed after all, it would hide the panel, and its screen
        // would be pictured instead of skipped.
        under.AddComponent<engine::Button>().AddListener([shown] { shown->SetActive(false); });
        // Created last, so it lies over Under, whose whole area it contains: 0.7 to 1.0 across and
        // 0.9 to 1.0 up. Go ends at 0.3 and stays free.
        Box(rt, canvas, "Cover", {0.6f, 0.8f}, {1.0f, 1.0f}, {1, 1, 1, 1});
    });
    desktop.SetAfterFrame([&tour](engine::Runtime& rt, engine::sdl::SdlRenderer* renderer) {
        return tour->AfterFrame(rt, renderer);
    });
    // A few frames per step, and far fewer than the run's limit: it ends with the tour.
    EXPECT_EQ(desktop.Run(), 0);
    // Only the never screen may use up the full waiting limit; all other steps together have to
    // fit into 50 frames.
    EXPECT_LT(desktop.framesRun(), app::TourRunner::kUntilFrames + 50);

    EXPECT_EQ(tour->written(),
              (std::vector<std::string>{(dir / "home.png").string(), (dir / "panel.png").string(),
                                        (dir / "back.png").string()}));
    EXPECT_EQ(tour->skipped(), (std::vector<std::string>{"covered", "missing", "never"}));
    EXPECT_EQ(backs, 1);

    // The panel the press opened is in its picture: red over the canvas's bottom half.
    SDL_Surface* png = IMG_Load((dir / "panel.png").string().c_str());
    ASSERT_NE(png, nullptr);
    // Converted to 32 bits per pixel so that the row can be read as Uint32 values whatever format
    // the file was loaded in.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    // Row 1900 of 2400 lies in the lower half and column 540 is the middle of the width. The pitch
    // is in bytes, so the row is found on a byte pointer before the cast.
    const auto* row = static_cast<const Uint8*>(rgb->pixels) + 1900 * rgb->pitch;
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[540], rgb->format, &r, &g, &b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 0, 0}));
    // The conversion made a second surface, so both have to be freed.
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(png);
    EXPECT_FALSE(fs::exists(dir / "covered.png"));
}

// Tells what reached an element that is no button: clicks, and where a drag ended.
class Touched : public engine::Component,
                public engine::IPointerClickHandler,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler {
public:
    Touched(std::string label, std::vector<std::string>& heard) : label_(std::move(label)), heard_(heard) {}
    void OnPointerClick(const engine::PointerEventData&) override { heard_.push_back(label_ + " click"); }
    void OnBeginDrag(const engine::PointerEventData&) override { heard_.push_back(label_ + " drag"); }
    void OnDrag(const engine::PointerEventData&) override {}
    void OnEndDrag(const engine::PointerEventData& data) override {
        heard_.push_back(label_ + " drop " + std::to_string(static_cast<int>(data.position.x)) + "," +
                         std::to_string(static_cast<int>(data.position.y)));
    }

private:
    std::string label_;
    std::vector<std::string>& heard_;
};

// Taps by path reach elements that are no buttons, an index picks one of same-named siblings, a
// drag runs between an object and a canvas point, and typed text and Return reach the open
// keyboard as the window's keys would. The canvas is half the reference size, so canvas points
// are scaled.
TEST_F(TourIntegration, TapsByPathDragsAndTypesThroughTheGamesInput) {
    std::string why;
    std::optional<app::TourRunner> tour = app::TourRunner::Parse(R"({"screens": [
        {"name": "cells", "steps": [{"tap": "List/Cell[2]"}, {"wait": 1}, {"tap": "Cell[0]"}, {"wait": 1}]},
        {"name": "nested", "steps": [{"tap": "Other/List/Cell"}, {"wait": 1}]},
        {"name": "beyond", "steps": [{"tap": "List/Cell[3]"}, {"shot": true}]},
        {"name": "covered", "steps": [{"tap": "Hidden"}, {"shot": true}]},
        {"name": "drag", "steps": [{"drag": {"from": "List/Cell[1]", "to": [540, 400], "frames": 6}}, {"wait": 1}]},
        {"name": "typed", "steps": [{"type": "Ari"}, {"type": "a"}, {"key": "Return"}, {"wait": 1}]},
        {"name": "maybe", "steps": [{"tap": "Nowhere", "optional": true}, {"tap": "Cell[1]", "optional": true},
                                    {"wait": 1}]}
    ]})",
                                                                 why);
    ASSERT_TRUE(tour) << why;

    app::AppOptions o;
    o.headless = true;
    o.width = 540;
    o.height = 960;
    app::DesktopApp desktop(o);
    std::vector<std::string> heard;
    std::shared_ptr<engine::ScreenKeyboard> keyboard;
    desktop.SetStart([&heard, &keyboard](engine::Runtime& rt) {
        engine::Object& canvas = rt.CreateObject("canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::Object& list = Box(rt, canvas, "List", {0, 0.8f}, {1, 0.9f}, {0.2f, 0.2f, 0.2f, 1});
        for (int i = 0; i < 3; ++i) {
            const float x = 0.3f * static_cast<float>(i);
            Box(rt, list, "Cell", {x, 0}, {x + 0.25f, 1}, {0, 1, 0, 1})
                .AddComponent<Touched>("cell" + std::to_string(i), heard);
        }
        engine::Object& other = Box(rt, canvas, "Other", {0, 0.5f}, {1, 0.6f}, {0.2f, 0.2f, 0.2f, 1});
        engine::Object& inner = Box(rt, other, "List", {0, 0}, {1, 1}, {0.3f, 0.3f, 0.3f, 1});
        Box(rt, inner, "Cell", {0, 0}, {0.5f, 1}, {0, 0, 1, 1}).AddComponent<Touched>("other", heard);
        Box(rt, canvas, "Hidden", {0, 0.1f}, {0.5f, 0.2f}, {1, 0, 0, 1})
            .AddComponent<Touched>("hidden", heard);
        Box(rt, canvas, "Cover", {0, 0.05f}, {1, 0.25f}, {1, 1, 1, 1});
        keyboard = engine::ScreenKeyboard::Open("", "name");
    });
    desktop.SetAfterFrame([&tour](engine::Runtime& rt, engine::sdl::SdlRenderer* renderer) {
        return tour->AfterFrame(rt, renderer);
    });
    EXPECT_EQ(desktop.Run(), 0);

    // The drag ends where the canvas point (540, 400) of the reference lies on this half-size canvas.
    // An optional tap of what is not there is passed over; the next step still runs.
    EXPECT_EQ(heard, (std::vector<std::string>{"cell2 click", "cell0 click", "other click", "cell1 drag",
                                               "cell1 drop 270,200", "cell1 click"}));
    EXPECT_EQ(tour->skipped(), (std::vector<std::string>{"beyond", "covered"}));
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->text(), "Aria");
    EXPECT_EQ(keyboard->status(), engine::ScreenKeyboard::Status::Done);
    engine::ScreenKeyboard::Reset();
}

// A short part of the delivered tour on the real game in a landscape window: the start screen's
// e-mail panel, the opening story (skipped through), the guild hall, one state's panel and the exit question,
// reached by pressing the game's own buttons on the fitted canvas, whose figures the game uses.
TEST_F(TourIntegration, TheDeliveredTourWalksTheGameFromTheStartScreenToTheExitQuestion) {
    std::string why;
    std::optional<app::TourRunner> tour =
        app::TourRunner::Load(fs::path(GUILDHALL_SOURCE_DIR) / "content" / "tour.json", why);
    ASSERT_TRUE(tour) << why;
    tour->KeepScreens({"start-email", "story-opening", "guild", "options", "message-exit"});
    // Fails here if a kept name is not in the delivered tour, before the game is run.
    ASSERT_EQ(tour->screens().size(), 5u);
    tour->SetShotPattern((dir / "{screen}-en.png").string());

    // Declared before the desktop, so the fake services outlive the program that uses them.
    testing_support::FakeServices services;
    app::AppOptions o;
    o.headless = true;
    o.width = 1280;
    o.height = 720;
    app::DesktopApp desktop(o);
    desktop.SetStart(app::StartProgram);
    float ratio = 0.0f;
    desktop.SetAfterFrame([&tour, &ratio](engine::Runtime& rt, engine::sdl::SdlRenderer* renderer) {
        // The ratio is copied out while the game runs, because the manager need not exist once Run
        // has returned. The last frame with a manager decides the value.
        if (const game::GameManager* gm = game::GameManager::one.get()) ratio = gm->ScreenRatio;
        return tour->AfterFrame(rt, renderer);
    });
    EXPECT_EQ(desktop.Run(), 0);
    // The game's layout is 1920 high, so a 720 pixel window gives 0.375.
    EXPECT_FLOAT_EQ(ratio, 720.0f / 1920.0f);
    // The canvas keeps its 9 to 16 shape inside the wide window: 720 * 9 / 16 = 405.
    EXPECT_EQ(services.device().ScreenWidth(), 405);
    EXPECT_EQ(services.device().ScreenHeight(), 720);
    // The on-screen keyboard's state is shared by the whole process and would otherwise carry over
    // into later tests.
    engine::ScreenKeyboard::Reset();
    // An empty list means that each button was found and could be pressed; the files are checked
    // as well.
    EXPECT_EQ(tour->skipped(), std::vector<std::string>{});
    for (const char* screen : {"start-email", "story-opening", "guild", "options", "message-exit"})
        EXPECT_TRUE(fs::exists(dir / (std::string(screen) + "-en.png"))) << screen;
}

// The delivered tour forms the party as a player does, by tapping a roster member and then an
// empty party box, on the real game: the box then holds that member.
TEST_F(TourIntegration, TheDeliveredTourFormsAPartyByTaps) {
    std::string why;
    std::optional<app::TourRunner> tour =
        app::TourRunner::Load(fs::path(GUILDHALL_SOURCE_DIR) / "content" / "tour.json", why);
    ASSERT_TRUE(tour) << why;
    tour->KeepScreens({"story-opening", "guild", "party-formed"});
    ASSERT_EQ(tour->screens().size(), 3u);
    tour->SetShotPattern((dir / "{screen}.png").string());

    testing_support::FakeServices services;
    app::AppOptions o;
    o.headless = true;
    o.width = 540;
    o.height = 960;
    app::DesktopApp desktop(o);
    desktop.SetStart(app::StartProgram);
    int boxSlot = -1;
    bool assigned = false;
    desktop.SetAfterFrame([&](engine::Runtime& rt, engine::sdl::SdlRenderer* renderer) {
        const bool going = tour->AfterFrame(rt, renderer);
        const game::GameManager* gm = game::GameManager::one.get();
        const game::GuildMenu* hall = gm != nullptr ? gm->myGuildMenu.get() : nullptr;
        if (!going && hall != nullptr && hall->Party.size() > 1 && hall->Party[1]) {
            assigned = hall->Party[1]->isAssigned;
            boxSlot = hall->Party[1]->guildIndex;
        }
        return going;
    });
    EXPECT_EQ(desktop.Run(), 0);
    engine::ScreenKeyboard::Reset();
    EXPECT_EQ(tour->skipped(), std::vector<std::string>{});
    EXPECT_TRUE(assigned);
    EXPECT_EQ(boxSlot, 1);  // the tour taps roster slot 1
    EXPECT_TRUE(fs::exists(dir / "party-formed.png"));
}

}  // namespace
