#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/DesktopApp.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/FakeServices.h"

namespace fs = std::filesystem;

namespace {

TEST(AppOptions, ReadsTheCommandLine) {
    const app::ParsedOptions p =
        app::ParseAppOptions({"--headless", "--frames", "10", "--size", "270x480", "--screenshot", "out.png",
                              "--profile", "/tmp/p", "--set", "a=1", "--set", "b=x=y"});
    ASSERT_TRUE(p.options) << p.error;
    const app::AppOptions& o = *p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 10);
    EXPECT_EQ(o.width, 270);
    EXPECT_EQ(o.height, 480);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.profile, "/tmp/p");
    ASSERT_EQ(o.settings.size(), 2u);
    // Only the first equals sign separates name and value, so "b=x=y" gives the name b and the
    // value x=y.
    EXPECT_EQ(o.settings[1], (std::pair<std::string, std::string>{"b", "x=y"}));

    // An empty command line is valid; its frame count of 0 means that no number was asked for.
    const app::AppOptions defaults = *app::ParseAppOptions({}).options;
    EXPECT_FALSE(defaults.headless);
    EXPECT_EQ(defaults.width, 540);
    EXPECT_EQ(defaults.height, 960);
    EXPECT_EQ(defaults.frames, 0);
}

TEST(AppOptions, RefusesMistakesWithAReason) {
    // Covers options without their value, numbers that are zero, negative or not numeric, a size
    // with one side only, settings without a name or an equals sign, and an unknown option.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},        {"--frames", "0"},    {"--frames", "ten"}, {"--size", "540"},
        {"--size", "0x960"}, {"--size", "540x-1"}, {"--screenshot"},    {"--set", "novalue"},
        {"--set", "=x"},     {"--profile"},        {"--bogus"},
    };
    for (const auto& args : bad) {
        const app::ParsedOptions p = app::ParseAppOptions(args);
        EXPECT_FALSE(p.options) << args[0];
        // Both halves matter: a refusal without a text would leave the user with no reason.
        EXPECT_FALSE(p.error.empty()) << args[0];
    }
}

TEST(AppOptions, HelpNamesEveryOptionAndTheSettingsAndSetEntriesAreChecked) {
    const std::string help = app::AppHelp();
    for (const char* option :
         {"--headless", "--frames", "--size", "--screenshot", "--profile", "--set", "--help",
          "device.language", "assets.pictures", "\"Language\"", "settings.json"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    // Parsing accepts any name=value pair; names and value types are checked in this second step,
    // which answers with an empty string when all is well.
    app::AppOptions o =
        *app::ParseAppOptions({"--set", "device.language=ja", "--set", "ads.enabled=no"}).options;
    EXPECT_EQ(app::CheckSettingEntries(o), "");
    // The misspelt name is intended. Both complaints are looked for in the same text, so the check
    // must not stop at the first bad entry.
    o = *app::ParseAppOptions({"--set", "device.langage=ja", "--set", "web.connect_timeout=soon"}).options;
    const std::string why = app::CheckSettingEntries(o);
    EXPECT_NE(why.find("unknown setting 'device.langage'"), std::string::npos) << why;
    EXPECT_NE(why.find("web.connect_timeout needs"), std::string::npos) << why;
}

// Every option the usage names has a line of its own in the list of options.
TEST(AppOptions, HelpExplainsEveryOptionOfTheUsage) {
    const std::string usage = app::AppUsage();
    const std::string help = app::AppHelp();
    std::vector<std::string> options;
    for (std::size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at + 2)) {
        const std::size_t end = usage.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
        options.push_back(usage.substr(at, end - at));
    }
    EXPECT_GE(options.size(), 12u);
    for (const std::string& option : options) {
        EXPECT_NE(help.find("\n  " + option + " "), std::string::npos) << option << " is not explained";
    }
    for (const char* refused : {"99999x99999", "0x5", "16385x10"}) {
        const app::ParsedOptions p = app::ParseAppOptions({"--size", refused});
        EXPECT_NE(p.error.find("each from 1 to 16384"), std::string::npos) << p.error;
    }
    const app::ParsedOptions seed =
        app::ParseAppOptions({"--headless", "--battle", "0:0", "--seed", "4294967296"});
    EXPECT_NE(seed.error.find("from 0 to 4294967295"), std::string::npos) << seed.error;
    const app::ParsedOptions largest =
        app::ParseAppOptions({"--headless", "--battle", "0:0", "--seed", "4294967295"});
    ASSERT_TRUE(largest.options) << largest.error;
    EXPECT_EQ(largest.options->seed, 4294967295u);
}

// The profile's settings file is checked before anything starts, its reasons before those of --set.
TEST(AppOptions, TheProfileSettingsFileIsCheckedWithTheSetEntries) {
    const fs::path profile = fs::temp_directory_path() / ("guildhall-check-" + std::to_string(::getpid()));
    fs::create_directories(profile);
    app::AppOptions o =
        *app::ParseAppOptions({"--profile", profile.string(), "--set", "device.language=fr"}).options;
    { std::ofstream(profile / "settings.json") << R"({"device": {"nosuch": 1}})"; }
    const std::string why = app::CheckSettings(o);
    const std::string file = (profile / "settings.json").string();
    EXPECT_EQ(why.find(file + ": unknown setting 'device.nosuch'"), 0u) << why;
    EXPECT_NE(why.find("\nsetting device.language needs ko, en or ja"), std::string::npos) << why;

    o.settings.clear();
    { std::ofstream(profile / "settings.json") << R"({"device": {"language": "en"}})"; }
    EXPECT_EQ(app::CheckSettings(o), "");
    std::error_code ec;
    fs::remove_all(profile, ec);
}

// Gives each test a folder of its own, named after the process and the test so that parallel runs
// do not collide.
class DesktopAppIntegration : public ::testing::Test {
protected:
    DesktopAppIntegration() {
        dir = fs::temp_directory_path() / ("guildhall-app-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    ~DesktopAppIntegration() override {
        // The error_code form does not throw when the removal fails; an exception leaving a
        // destructor would end the test program.
        std::error_code ec;
        fs::remove_all(dir, ec);
        // The screen size is static state that a run changes, so it is put back for the tests that
        // follow.
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }
    fs::path dir;
};

// Counts its frames.
class FrameCounter : public engine::Component {
public:
    explicit FrameCounter(int& frames) : frames_(frames) {}
    void Update() override { ++frames_; }

private:
    // Refers to the test's own counter, which has to outlive the object; that is why the count can
    // still be read after Run.
    int& frames_;
};

TEST_F(DesktopAppIntegration, HeadlessRunDrawsTheFramesAndWritesTheLastAsPng) {
    app::AppOptions o;
    o.headless = true;
    o.frames = 4;
    o.width = 270;
    o.height = 480;
    o.screenshot = (dir / "out.png").string();
    app::DesktopApp desktop(o);
    int updates = 0;
    desktop.SetStart([&updates](engine::Runtime& rt) {
        // The start callback already sees the requested size, so a scene may lay itself out by it.
        EXPECT_EQ(engine::Screen::width(), 270);
        EXPECT_EQ(engine::Screen::height(), 480);
        rt.CreateObject("counter").AddComponent<FrameCounter>(updates);
        // The top half of the screen in green.
        engine::Object& canvas = rt.CreateObject("canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::Object& top = rt.CreateObject("top", &canvas);
        auto& r = top.AddComponent<engine::RectTransform>();
        // With a size delta of zero the rectangle is exactly its anchor area: full width, and from
        // half the height up to the top.
        r.SetAnchors(engine::Vec2{0, 0.5f}, engine::Vec2{1, 1});
        r.SetSizeDelta({0, 0});
        top.AddComponent<engine::Image>().SetColor({0, 1, 0, 1});
    });
    EXPECT_EQ(desktop.Run(), 0);
    EXPECT_EQ(desktop.framesRun(), 4);
    // One update for each frame run, with none skipped or doubled by the headless loop.
    EXPECT_EQ(updates, 4);

    SDL_Surface* png = IMG_Load(o.screenshot.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 270);
    EXPECT_EQ(png->h, 480);
    // The loaded picture may have any pixel layout; after this each pixel is four bytes, as the
    // Uint32 reads below require.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    auto pixel = [rgb](int x, int yFromTop) {
        // Rows are stepped by pitch, in bytes, because a surface row may be padded beyond its
        // visible width.
        const auto* row = static_cast<const Uint8*>(rgb->pixels) + yFromTop * rgb->pitch;
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], rgb->format, &r, &g, &b);
        return std::vector<int>{r, g, b};
    };
    // The picture is 480 high, so row 100 lies in the green upper half and row 380 in the empty
    // lower half. Together they also show that the image is not upside down.
    EXPECT_EQ(pixel(135, 100), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(pixel(135, 380), (std::vector<int>{0, 0, 0}));
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(png);
}

// Expects a surface with four bytes per pixel and a point inside it; neither is checked. The row
// counts from the top, unlike the anchors, which count from the bottom.
std::vector<int> PixelOf(SDL_Surface* rgb, int x, int yFromTop) {
    const auto* row = static_cast<const Uint8*>(rgb->pixels) + yFromTop * rgb->pitch;
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], rgb->format, &r, &g, &b);
    return std::vector<int>{r, g, b};
}

// Fills the part of the canvas between two anchor fractions with one colour; the zero size delta
// adds no border to it.
void Strip(engine::Runtime& rt, engine::Object& canvas, engine::Vec2 min, engine::Vec2 max, engine::Color c) {
    engine::Object& o = rt.CreateObject("strip", &canvas);
    auto& r = o.AddComponent<engine::RectTransform>();
    r.SetAnchors(min, max);
    r.SetSizeDelta({0, 0});
    o.AddComponent<engine::Image>().SetColor(c);
}

// The reference canvas fits inside every screenshot shape: its four edges show, the camera's
// background fills the margins, and the game's screen is the fitted canvas.
TEST_F(DesktopAppIntegration, TheCanvasFitsInsideEveryScreenshotShapeWithTheBackgroundAround) {
    struct Case {
        int w, h;
    };
    // Shapes taller and wider than the default 540x960, one larger with the same proportions, and
    // the default itself.
    for (const Case c : {Case{1080, 2400}, Case{1440, 2560}, Case{1280, 720}, Case{540, 960}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        app::AppOptions o;
        o.headless = true;
        o.frames = 2;
        o.width = c.w;
        o.height = c.h;
        o.screenshot = (dir / "fit.png").string();
        const engine::ScreenFit fit = app::DesktopApp::CanvasFit(c.w, c.h);
        app::DesktopApp desktop(o);
        desktop.SetStart([fit](engine::Runtime& rt) {
            // The game sees the size of the fitted canvas, not that of the whole picture.
            EXPECT_EQ(engine::Screen::width(), fit.width);
            EXPECT_EQ(engine::Screen::height(), fit.height);
            rt.CreateObject("camera").AddComponent<engine::Camera>().SetBackgroundColor(
                {0.0f, 0.0f, 0.4f, 1.0f});
            engine::Object& canvas = rt.CreateObject("canvas");
            canvas.AddComponent<engine::Canvas>();
            // Green fills the canvas first and the four edge strips are drawn over it, so the
            // order of these calls matters. The top and bottom strips span only 0.1 to 0.9 of the
            // width, which keeps them clear of the side strips.
            Strip(rt, canvas, {0, 0}, {1, 1}, {0, 1, 0, 1});
            Strip(rt, canvas, {0, 0}, {0.02f, 1}, {1, 0, 0, 1});
            Strip(rt, canvas, {0.98f, 0}, {1, 1}, {1, 1, 0, 1});
            Strip(rt, canvas, {0.1f, 0.99f}, {0.9f, 1}, {1, 1, 1, 1});
            Strip(rt, canvas, {0.1f, 0}, {0.9f, 0.01f}, {0, 0, 0, 1});
        });
        ASSERT_EQ(desktop.Run(), 0);
        SDL_Surface* png = IMG_Load(o.screenshot.c_str());
        ASSERT_NE(png, nullptr);
        EXPECT_EQ(png->w, c.w);
        EXPECT_EQ(png->h, c.h);
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
        const int midY = fit.y + fit.height / 2;
        const int midX = fit.x + fit.width / 2;
        // The camera's blue of 0.4 becomes 0.4 * 255 = 102.
        const std::vector<int> background{0, 0, 102};
        EXPECT_EQ(PixelOf(rgb, midX, midY), (std::vector<int>{0, 255, 0}));
        // The edges are sampled one pixel inside the canvas, so a canvas cut off at an edge would
        // show green or background there instead of its strip.
        EXPECT_EQ(PixelOf(rgb, fit.x + 1, midY), (std::vector<int>{255, 0, 0}));                // left edge
        EXPECT_EQ(PixelOf(rgb, fit.x + fit.width - 2, midY), (std::vector<int>{255, 255, 0}));  // right edge
        EXPECT_EQ(PixelOf(rgb, midX, fit.y + 1), (std::vector<int>{255, 255, 255}));            // top edge
        EXPECT_EQ(PixelOf(rgb, midX, fit.y + fit.height - 2), (std::vector<int>{0, 0, 0}));     // bottom edge
        if (fit.x > 0) {
            EXPECT_EQ(PixelOf(rgb, fit.x - 1, midY), background);
            // x + width is the first column beyond the canvas: a canvas at 100 with width 400
            // covers columns 100 to 499, and 500 is margin.
            EXPECT_EQ(PixelOf(rgb, fit.x + fit.width, midY), background);
            EXPECT_EQ(PixelOf(rgb, 0, 0), background);
        }
        if (fit.y > 0) {
            EXPECT_EQ(PixelOf(rgb, midX, fit.y - 1), background);
            EXPECT_EQ(PixelOf(rgb, midX, fit.y + fit.height), background);
            EXPECT_EQ(PixelOf(rgb, c.w - 1, c.h - 1), background);
        }
        // With no margin on either side both blocks above are skipped, so the canvas then has to
        // cover the whole picture.
        EXPECT_TRUE(fit.x > 0 || fit.y > 0 || (fit.width == c.w && fit.height == c.h));
        SDL_FreeSurface(rgb);
        SDL_FreeSurface(png);
    }
}

TEST_F(DesktopAppIntegration, TheGamesQuitEndsTheRunAfterThatFrame) {
    app::AppOptions o;
    o.headless = true;
    o.frames = 100;
    app::DesktopApp desktop(o);
    int updates = 0;
    desktop.SetStart(
        [&updates](engine::Runtime& rt) { rt.CreateObject("counter").AddComponent<FrameCounter>(updates); });
    // The counter reaches 3 during the third frame and the check ends the run right after it, long
    // before the limit of 100.
    desktop.SetQuitCheck([&updates] { return updates >= 3; });
    EXPECT_EQ(desktop.Run(), 0);
    EXPECT_EQ(desktop.framesRun(), 3);
}

TEST_F(DesktopAppIntegration, HeadlessRunWithoutFramesDrawsOneAndAFailedScreenshotFails) {
    app::AppOptions o;
    o.headless = true;
    // The parent folder is never created, so writing the picture has to fail. The frame is still
    // drawn and counted; the failure shows in the exit code and the log.
    o.screenshot = (dir / "no-such-folder" / "out.png").string();
    app::DesktopApp desktop(o);
    EXPECT_EQ(desktop.Run(), 1);
    EXPECT_EQ(desktop.framesRun(), 1);
    EXPECT_TRUE(engine::Log::Contains("Screenshot could not be written"));
}

// The scaled pictures' budget is the setting's megabytes; without the setting, the default.
TEST_F(DesktopAppIntegration, TheScaledPicturesBudgetComesFromTheSettings) {
    const struct {
        bool set;
        int megabytes;
        std::size_t bytes;
    } cases[] = {{true, 3, std::size_t{3} << 20},
                 {true, 0, 0},
                 {false, 0, engine::sdl::SdlRenderer::kDefaultScaledBudget}};
    for (const auto& c : cases) {
        testing_support::FakeServices fakes;
        if (c.set) fakes.settings().SetInt("screen.picture_cache_mb", c.megabytes);
        app::AppOptions o;
        o.headless = true;
        o.frames = 1;
        app::DesktopApp desktop(o);
        std::size_t budget = 1;
        desktop.SetStart(
            [&desktop, &budget](engine::Runtime&) { budget = desktop.renderer()->scaledBudget(); });
        EXPECT_EQ(desktop.Run(), 0);
        EXPECT_EQ(budget, c.bytes) << c.megabytes;
    }
}

}  // namespace
