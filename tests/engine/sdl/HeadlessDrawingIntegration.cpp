#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/sdl/FontStore.h"
#include "engine/sdl/PictureStore.h"
#include "engine/sdl/SdlLibrary.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Line.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "support/HeadlessDriver.h"

namespace fs = std::filesystem;
using engine::Color;
using engine::Vec2;

namespace {

// Channels are plain ints from 0 to 255, so differences between two colours can go negative
// without wrapping round.
struct Rgb {
    int r, g, b;
};

// A folder of its own for each test, removed afterwards.
struct TempDir {
    fs::path path;
    TempDir() {
        // The process id keeps test runs at the same time apart, the test name keeps tests within
        // one run apart. current_test_info() is null outside a running test, so a TempDir may only
        // be created inside one.
        path = fs::temp_directory_path() / ("guildhall-draw-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(path);
    }
    ~TempDir() {
        // The error_code overload reports failure through ec instead of throwing, which matters
        // because an exception leaving a destructor would end the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Writes a PNG of one colour.
std::string SolidPng(const fs::path& file, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    // The caller gets only the file name; the surface lives no longer than this function.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    engine::sdl::SdlLibrary::InitImages();
    // EXPECT and not ASSERT: a fatal gtest assertion returns without a value, which does not
    // compile in a function that returns a string.
    EXPECT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
    return file.string();
}

// A PNG read back, with pixels counted from the bottom left as the screen counts them.
class Png {
public:
    // Converts whatever layout the file was loaded in to 32-bit ARGB, because At() reads a pixel
    // as one Uint32. If loading or converting fails s_ stays null, so check ok() before asking for
    // sizes or pixels.
    explicit Png(const std::string& file) {
        SDL_Surface* raw = IMG_Load(file.c_str());
        if (raw != nullptr) {
            s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Png() {
        if (s_ != nullptr) SDL_FreeSurface(s_);
    }
    bool ok() const { return s_ != nullptr; }
    int width() const { return s_->w; }
    int height() const { return s_->h; }
    Rgb At(int x, int y) const {
        // SDL stores the top row first, so y is turned over: in a picture 960 high, y 680 reads
        // row 279. The step is the pitch, in bytes, because a row may be padded beyond its pixels.
        // Nothing checks the range, so x and y must lie inside the picture.
        const auto* row = static_cast<const Uint8*>(s_->pixels) + (s_->h - 1 - y) * s_->pitch;
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], s_->format, &r, &g, &b);
        return {r, g, b};
    }
    // Pixels in [x0, x1) x [y0, y1) close to a colour.
    int Count(int x0, int y0, int x1, int y1, Rgb c, int tolerance = 40) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Rgb p = At(x, y);
                if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
                    std::abs(p.b - c.b) <= tolerance) {
                    ++n;
                }
            }
        }
        return n;
    }

private:
    SDL_Surface* s_ = nullptr;
};

// Allows 8 steps a channel for rounding between float colours and bytes. On failure the message
// gives the position, counted from the bottom left.
void ExpectColor(const Png& png, int x, int y, Rgb want) {
    const Rgb got = png.At(x, y);
    EXPECT_NEAR(got.r, want.r, 8) << "at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, 8) << "at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, 8) << "at " << x << "," << y;
}

// Members are built in the order they are declared and destroyed in reverse. DrawSystem keeps
// company with both the runtime and the renderer, so it stands after them and goes first.
class HeadlessDrawingIntegration : public ::testing::Test {
protected:
    HeadlessDrawingIntegration() {
        engine::sdl::SdlLibrary::UseDummyDrivers();
        engine::Screen::SetSize(540, 960);
    }
    ~HeadlessDrawingIntegration() override {
        // The screen size is static and outlives the fixture; without this, later tests in the
        // same process would start at 540 x 960.
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }

    TempDir dir;
    testing_support::HeadlessDriver driver;
    engine::Runtime& rt = driver.runtime();
    std::unique_ptr<engine::sdl::SdlRenderer> renderer = engine::sdl::SdlRenderer::CreateHeadless(540, 960);
    engine::DrawSystem draw{rt, *renderer};

    // One canvas unit is half a pixel here, so positions and sizes in canvas units are halved to
    // find them in a screenshot.
    engine::Object& MakeCanvas() {
        engine::Object& c = rt.CreateObject("canvas");
        c.AddComponent<engine::Canvas>();  // 1080 x 1920 units on 540 x 960 pixels
        return c;
    }
    // An element centred at `centre` canvas units from the bottom left.
    engine::Object& Element(engine::Object& canvas, const std::string& name, Vec2 centre, Vec2 size) {
        engine::Object& o = rt.CreateObject(name, &canvas);
        auto& r = o.AddComponent<engine::RectTransform>();
        // Both anchors sit on the canvas's bottom left corner. The anchors span no area, so the
        // size delta is the whole size, and the anchored position counts from that corner.
        r.SetAnchors(Vec2{0, 0}, Vec2{0, 0});
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(centre);
        return o;
    }
    engine::Text& Label(engine::Object& canvas, const std::string& s, engine::Font font, float y) {
        // Centred across the 1080 units, the box runs from 40 to 1040, which is pixels 20 to 520.
        // A y of 1200 puts its middle on pixel row 600. The text also serves as the object's name.
        auto& t = Element(canvas, s, {540, y}, {1000, 100}).AddComponent<engine::Text>();
        t.SetText(s);
        t.SetFont(font);
        t.SetFontSize(60);
        t.SetAlignment(engine::TextAnchor::MiddleCenter);
        t.SetColor(Color::White());
        return t;
    }
};

TEST_F(HeadlessDrawingIntegration, SmallSceneShowsItsPartsAtTheirPlaces) {
    ASSERT_NE(renderer, nullptr);
    // 9.6 units high on 960 pixels: 100 pixels a unit, the world's origin at the screen's centre.
    engine::Object& cam = rt.CreateObject("camera");
    cam.transform().SetPosition({0, 0, -10});
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.SetOrthographicSize(4.8f);
    camera.SetBackgroundColor({0, 0, 0.25f, 1});

    engine::Object& sprite = rt.CreateObject("sprite");
    // At 100 pixels a unit from the centre (270, 480), this is 270 - 150 = 120 across and 480 +
    // 200 = 680 up.
    sprite.transform().SetPosition({-1.5f, 2, 0});
    sprite.transform().SetLocalScale({2, 2, 1});  // 40 pixels of picture at 100 a unit, doubled
    sprite.AddComponent<engine::SpriteRenderer>().SetPicture(
        engine::sdl::PictureStore::Get(SolidPng(dir.path / "red.png", 40, 40, 255, 0, 0)));

    engine::Object& lineObject = rt.CreateObject("line");
    auto& line = lineObject.AddComponent<engine::Line>();
    // Ends at 270 - 250 = 20 and 270 + 250 = 520, at height 480 - 300 = 180. The width of 0.1
    // units gives 10 pixels, rows 175 to 185.
    line.SetPositions({-2.5f, -3, 0}, {2.5f, -3, 0});
    line.SetWidths(0.1f, 0.1f);
    line.SetColors({0, 1, 0, 1}, {0, 1, 0, 1});

    engine::Object& canvas = MakeCanvas();
    Element(canvas, "panel", {540, 1700}, {200, 100}).AddComponent<engine::Image>().SetColor({1, 1, 0, 1});
    Label(canvas, "한국어 글자", {engine::FontLanguage::Korean, false}, 1200);
    Label(canvas, "日本語の文字", {engine::FontLanguage::Japanese, false}, 1000);
    Label(canvas, "English text", {engine::FontLanguage::English, true}, 800);

    // Drawing happens while the driver steps, so this has to come after the scene is built and
    // before the screenshot.
    driver.Step(2);
    const std::string file = (dir.path / "shot.png").string();
    ASSERT_TRUE(renderer->SaveScreenshot(file));
    Png png(file);
    ASSERT_TRUE(png.ok());
    ASSERT_EQ(png.width(), 540);
    ASSERT_EQ(png.height(), 960);

    // The camera's blue of 0.25 is 63.75 out of 255, rounded to 64.
    const Rgb background{0, 0, 64};
    ExpectColor(png, 5, 5, background);
    // The sprite: centre (120, 680), 80 pixels wide.
    ExpectColor(png, 120, 680, {255, 0, 0});
    // Half the sprite is 40 pixels, so 38 out along both axes is just inside its corner and 45 out
    // is just outside its edge. Together they pin down both place and scale.
    ExpectColor(png, 120 + 38, 680 - 38, {255, 0, 0});
    ExpectColor(png, 120 + 45, 680, background);
    // The line: y 180, 10 pixels wide, from x 20 to 520.
    ExpectColor(png, 270, 180, {0, 255, 0});
    ExpectColor(png, 30, 182, {0, 255, 0});
    ExpectColor(png, 270, 190, background);
    // The line starts at x 20, so a pixel at 10 also shows that it is not drawn beyond its end.
    ExpectColor(png, 10, 180, background);
    // The image: canvas (540, 1700) is pixel (270, 850), 100 x 50 pixels.
    ExpectColor(png, 270, 850, {255, 255, 0});
    ExpectColor(png, 270 + 45, 850 + 20, {255, 255, 0});
    ExpectColor(png, 270 + 55, 850, background);
    // Each text has its letters in its band (pixel rows 600, 500, 400, 25 high), centred, and
    // nothing of it spills into the gaps between the bands.
    const Rgb white{255, 255, 255};
    for (int y : {600, 500, 400}) {
        EXPECT_GT(png.Count(150, y - 15, 390, y + 15, white), 80) << "text at " << y;
        // The label boxes start at pixel 20, so text set to the left instead of centred would show
        // up in this strip.
        EXPECT_EQ(png.Count(0, y - 15, 60, y + 15, white), 0) << "text at " << y;
    }
    // The full width is searched between the windows of neighbouring texts: rows 530 to 569 lie
    // between 485-514 and 585-614. The panel and the green line are far above and below.
    EXPECT_EQ(png.Count(0, 530, 540, 570, white), 0);
    EXPECT_EQ(png.Count(0, 430, 540, 470, white), 0);
}

TEST_F(HeadlessDrawingIntegration, MissingPictureDrawsAFramedPlaceholderAndLogsOnce) {
    engine::Object& canvas = MakeCanvas();
    auto& image = Element(canvas, "icon", {540, 960}, {400, 400}).AddComponent<engine::Image>();
    image.SetPicture(engine::sdl::PictureStore::Get("no/such/picture.png"));
    // A picture that cannot be found still gives a usable PictureRef, marked missing. Asking again
    // for the same name gives the same one, which goes with the single log entry expected after
    // three steps.
    ASSERT_TRUE(image.picture()->missing());
    EXPECT_EQ(engine::sdl::PictureStore::Get("no/such/picture.png"), image.picture());
    driver.Step(3);
    EXPECT_EQ(engine::Log::Count("Picture not found: no/such/picture.png"), 1u);

    // 200 x 200 pixels round (270, 480): a magenta frame, a dark inside, the name in it.
    const std::string file = (dir.path / "missing.png").string();
    ASSERT_TRUE(renderer->SaveScreenshot(file));
    Png png(file);
    ASSERT_TRUE(png.ok());
    // The square covers x 170 to 370 and y 380 to 580, so this is its leftmost column and the next
    // check its top row. The point (200, 400) is 30 and 20 pixels in, past the frame.
    ExpectColor(png, 170, 480, {255, 0, 255});
    ExpectColor(png, 270, 579, {255, 0, 255});
    ExpectColor(png, 200, 400, {38, 38, 38});
    // The frame cannot be counted as letters: its green is 0, which is 153 away from the wanted
    // colour and well over the tolerance of 60.
    EXPECT_GT(png.Count(175, 450, 365, 510, {255, 153, 255}, 60), 20);  // the name's letters
    // Unreadable files are placeholders too.
    std::FILE* f = std::fopen((dir.path / "broken.png").string().c_str(), "w");
    std::fputs("not a picture", f);
    std::fclose(f);
    EXPECT_TRUE(engine::sdl::PictureStore::Get((dir.path / "broken.png").string())->missing());
    EXPECT_TRUE(engine::Log::Contains("Picture unreadable"));
    // A name that climbs out of the picture folders is refused.
    engine::sdl::PictureStore::SetRoots({dir.path.string()});
    EXPECT_TRUE(
        engine::sdl::PictureStore::Get("../" + dir.path.filename().string() + "/broken.png")->missing());
    // The roots are static, and this test's folder is about to be deleted, so they are cleared for
    // the tests that follow.
    engine::sdl::PictureStore::SetRoots({});
}

TEST_F(HeadlessDrawingIntegration, UnchangedTextsAreNotRenderedAgain) {
    engine::TextStyle style;
    style.pixelSize = 20;
    // Prepares one text within a complete frame, because the cache's age limit is counted in
    // frames. The style is passed by value, so a call cannot change the caller's.
    auto frame = [&](const std::string& text, engine::TextStyle s) {
        renderer->BeginFrame(Color::Black());
        const engine::TextImage image = renderer->PrepareText(text, s);
        renderer->EndFrame();
        return image;
    };
    const engine::TextImage first = frame("Hero 12", style);
    EXPECT_GT(first.width, 0);
    EXPECT_GT(first.height, 0);
    frame("Hero 12", style);
    frame("Hero 12", style);
    // renderCount() goes up when a text is really rendered, while size() is the number of entries
    // now held. Three frames with equal text and style cost one rendering.
    EXPECT_EQ(renderer->texts().renderCount(), 1u);
    frame("Hero 13", style);
    engine::TextStyle red = style;
    red.color = {1, 0, 0, 1};
    // The colour is part of what identifies an entry: the same words in red are rendered anew.
    // With "Hero 13" that makes three renderings and three entries.
    frame("Hero 12", red);
    EXPECT_EQ(renderer->texts().renderCount(), 3u);
    EXPECT_EQ(renderer->texts().size(), 3u);
    // Texts unused for a while are dropped.
    for (int i = 0; i < engine::sdl::TextCache::kKeepFrames + 40; ++i)
        frame("Hero 12", style);
    EXPECT_EQ(renderer->texts().size(), 1u);
    EXPECT_EQ(renderer->texts().renderCount(), 3u);
}

TEST_F(HeadlessDrawingIntegration, WrappedTextBreaksAtSpacesAndInsideLongWords) {
    TTF_Font* font = engine::sdl::FontStore::Get({}, 20);
    ASSERT_NE(font, nullptr);
    int w = 0, h = 0;
    TTF_SizeUTF8(font, "aaaa bbbb", &w, &h);
    const auto lines =
        engine::sdl::TextCache::LayoutLines(font, "aaaa bbbb cccc\n\n가나다라마바사아자차", w + 2);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "aaaa bbbb");
    EXPECT_EQ(lines[1].text, "cccc");
    EXPECT_EQ(lines[2].text, "");
    std::string joined;
    for (std::size_t i = 3; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].width, w + 2);
        joined += lines[i].text;
    }
    EXPECT_EQ(joined, "가나다라마바사아자차");
    EXPECT_GT(lines.size(), 4u);  // the Korean line needed breaking

    // A full stop does not begin a line; it stays with the words before it.
    TTF_Font* jp = engine::sdl::FontStore::Get({engine::FontLanguage::Japanese, false}, 20);
    ASSERT_NE(jp, nullptr);
    TTF_SizeUTF8(jp, "日本語", &w, &h);
    const auto jpLines = engine::sdl::TextCache::LayoutLines(jp, "日本語。次", w + 2);
    ASSERT_EQ(jpLines.size(), 2u);
    EXPECT_EQ(jpLines[0].text, "日本語。");
    EXPECT_EQ(jpLines[1].text, "次");

    // A long vowel mark belongs to its word: the character before it goes down with it, and the
    // line keeps to the width.
    TTF_SizeUTF8(jp, "クライオマンサ", &w, &h);
    const auto kana = engine::sdl::TextCache::LayoutLines(jp, "クライオマンサー", w + 2);
    ASSERT_EQ(kana.size(), 2u);
    EXPECT_EQ(kana[0].text, "クライオマン");
    EXPECT_EQ(kana[1].text, "サー");
    EXPECT_LE(kana[0].width, w + 2);
}

TEST(FontStoreIntegration, EveryFaceCoversKoreanJapaneseAndLatin) {
    for (bool title : {false, true}) {
        for (auto lang :
             {engine::FontLanguage::Korean, engine::FontLanguage::English, engine::FontLanguage::Japanese}) {
            TTF_Font* f = engine::sdl::FontStore::Get({lang, title}, 24);
            ASSERT_NE(f, nullptr);
            // Each face is tried with all three scripts, not just that of its own language, so
            // mixed text can be drawn with a single font.
            for (Uint32 ch : {U'한', U'글', U'日', U'の', U'ア', U'A', U'z', U'7'}) {
                EXPECT_TRUE(TTF_GlyphIsProvided32(f, ch)) << "title " << title << " char " << ch;
            }
        }
    }
    EXPECT_EQ(engine::sdl::FontStore::FaceIndexOf(engine::FontLanguage::Japanese), 0);
    EXPECT_EQ(engine::sdl::FontStore::FaceIndexOf(engine::FontLanguage::Korean), 1);
    EXPECT_NE(engine::sdl::FontStore::FileOf({engine::FontLanguage::Korean, true}),
              engine::sdl::FontStore::FileOf({engine::FontLanguage::Korean, false}));
}

TEST_F(HeadlessDrawingIntegration, ScaledAndMirroredPicturesKeepTheirColours) {
    // Left half red, right half blue.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_Rect right{10, 0, 10, 10};
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    engine::PictureRef p = engine::sdl::PictureStore::FromSurface("halves", s);
    // Corners go round from (x0, y0) by way of (x1, y0). Giving x0 larger than x1 turns the
    // picture over: with 400 and 200, its left edge lands on the right at x 400.
    auto quad = [](float x0, float y0, float x1, float y1) {
        engine::Quad q;
        q.p[0] = {x0, y0};
        q.p[1] = {x1, y0};
        q.p[2] = {x1, y1};
        q.p[3] = {x0, y1};
        return q;
    };
    renderer->BeginFrame(Color::Black());
    renderer->DrawPicture(p.get(), quad(0, 0, 200, 100), Color::White());     // scaled ten times
    renderer->DrawPicture(p.get(), quad(400, 0, 200, 100), Color::White());   // mirrored
    renderer->DrawPicture(p.get(), quad(0, 200, 200, 300), {1, 1, 1, 0.5f});  // half transparent
    renderer->EndFrame();
    const std::size_t textures = renderer->textureCount();
    // Divided by the scale of ten, x 20 is picture column 2, red, and x 180 is column 18, blue. In
    // the mirrored copy x 220 is (400 - 220) / 10 = 18, blue again. The samples keep clear of the
    // seam at x 100 and x 300, so exact comparison works.
    EXPECT_EQ(renderer->PixelAt(20, 50), (Color{1, 0, 0, 1}));
    EXPECT_EQ(renderer->PixelAt(180, 50), (Color{0, 0, 1, 1}));
    EXPECT_EQ(renderer->PixelAt(220, 50), (Color{0, 0, 1, 1}));
    EXPECT_EQ(renderer->PixelAt(380, 50), (Color{1, 0, 0, 1}));
    // Red at half opacity over black leaves 0.5; the margin covers rounding to whole byte values.
    EXPECT_NEAR(renderer->PixelAt(20, 250).r, 0.5f, 0.02f);

    renderer->BeginFrame(Color::Black());
    renderer->DrawPicture(p.get(), quad(0, 0, 200, 100), Color::White());
    renderer->EndFrame();
    EXPECT_EQ(renderer->textureCount(), textures);  // the scaled copy is kept, not made again
}

}  // namespace

namespace {

// A tall output (540 x 1200) round a 540 x 960 canvas: the bands above and below continue the
// screen's backdrop, mirrored at the canvas's edges and shaded; what is drawn after the backdrop
// (the screen's buttons and texts) stays inside the canvas. Without a backdrop the bands keep the
// clear colour; a wide output fills its side bands the same way.
TEST(MarginBackdropIntegration, TheBandsContinueTheBackdropNotTheScreensButtons) {
    engine::sdl::SdlLibrary::UseDummyDrivers();
    struct Case {
        const char* name;
        int outW, outH;
        bool backdrop;
    };
    for (const Case c : {Case{"tall", 540, 1200, true}, Case{"tall without backdrop", 540, 1200, false},
                         Case{"wide", 1000, 960, true}}) {
        SCOPED_TRACE(c.name);
        const engine::ScreenFit fit = engine::ScreenFit::Inside(c.outW, c.outH, 540, 960);
        engine::Screen::SetSize(fit.width, fit.height);
        testing_support::HeadlessDriver driver;
        engine::Runtime& rt = driver.runtime();
        std::unique_ptr<engine::sdl::SdlRenderer> renderer = engine::sdl::SdlRenderer::CreateHeadless(fit);
        ASSERT_NE(renderer, nullptr);
        engine::DrawSystem draw{rt, *renderer};
        engine::Object& camera = rt.CreateObject("camera");
        camera.AddComponent<engine::Camera>().SetBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
        engine::Object& canvas = rt.CreateObject("canvas");
        canvas.AddComponent<engine::Canvas>();
        const auto element = [&rt, &canvas](const char* name, Vec2 centre, Vec2 size,
                                            Color colour) -> engine::Image& {
            engine::Object& o = rt.CreateObject(name, &canvas);
            auto& r = o.AddComponent<engine::RectTransform>();
            r.SetAnchors(Vec2{0, 0}, Vec2{0, 0});
            r.SetSizeDelta(size);
            r.SetAnchoredPosition(centre);
            auto& image = o.AddComponent<engine::Image>();
            image.SetColor(colour);
            return image;
        };
        // The backdrop: red above, blue below, green on the left, yellow on the right edge.
        element("top", {540, 1440}, {1080, 960}, {1, 0, 0, 1});
        element("bottom", {540, 480}, {1080, 960}, {0, 0, 1, 1});
        element("left", {20, 960}, {40, 1920}, {0, 1, 0, 1});
        element("right", {1060, 960}, {40, 1920}, {1, 1, 0, 1}).SetBackdrop(c.backdrop);
        // A white bar along the top edge, drawn after the backdrop.
        element("bar", {540, 1900}, {1080, 40}, {1, 1, 1, 1});
        driver.Step();

        const float kept = 1.0f - engine::sdl::SdlRenderer::kMarginShade;
        const auto near = [](Color got, Color want) {
            return std::fabs(got.r - want.r) < 0.05f && std::fabs(got.g - want.g) < 0.05f &&
                   std::fabs(got.b - want.b) < 0.05f;
        };
        const int mx = fit.x + fit.width / 2;
        const int my = fit.y + fit.height / 2;
        EXPECT_TRUE(near(renderer->OutputPixelAt(mx, fit.y + 2), Color::White())) << "the bar, in the canvas";
        if (fit.y > 0) {
            const Color above = renderer->OutputPixelAt(mx, fit.y - 30);
            const Color below = renderer->OutputPixelAt(mx, fit.y + fit.height + 30);
            if (c.backdrop) {
                EXPECT_TRUE(near(above, {kept, 0, 0, 1})) << above.r << " " << above.g << " " << above.b;
                EXPECT_TRUE(near(below, {0, 0, kept, 1})) << below.r << " " << below.g << " " << below.b;
            } else {
                EXPECT_TRUE(near(above, Color::Black()));
                EXPECT_TRUE(near(below, Color::Black()));
            }
        }
        if (fit.x > 0) {
            EXPECT_TRUE(near(renderer->OutputPixelAt(fit.x - 5, my), {0, kept, 0, 1}));
            EXPECT_TRUE(near(renderer->OutputPixelAt(fit.x + fit.width + 5, my), {kept, kept, 0, 1}));
        }
    }
    engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

}  // namespace
