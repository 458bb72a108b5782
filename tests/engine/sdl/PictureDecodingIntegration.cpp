#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/sdl/PictureStore.h"
#include "engine/sdl/SdlLibrary.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/HeadlessDriver.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::Color;

namespace {

void SavePng(const fs::path& file, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    engine::sdl::SdlLibrary::InitImages();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
}

class PictureDecodingIntegration : public ::testing::Test {
protected:
    PictureDecodingIntegration() {
        engine::sdl::SdlLibrary::UseDummyDrivers();
        engine::Screen::SetSize(540, 960);
        engine::sdl::PictureStore::SetRoots({dir.Path().string()});
        canvas.AddComponent<engine::Canvas>();
    }
    ~PictureDecodingIntegration() override {
        engine::sdl::PictureStore::SetRoots({});
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }

    // An image on the canvas, 400 x 400 canvas units round (540, 960), showing `name`.
    engine::Object& Shown(const std::string& name) {
        engine::Object& o = rt.CreateObject(name, &canvas);
        auto& r = o.AddComponent<engine::RectTransform>();
        r.SetAnchors(engine::Vec2{0, 0}, engine::Vec2{0, 0});
        r.SetSizeDelta({400, 400});
        r.SetAnchoredPosition({540, 960});
        o.AddComponent<engine::Image>().SetPicture(engine::sdl::PictureStore::Get(name));
        return o;
    }

    TempFolder dir;
    testing_support::HeadlessDriver driver;
    engine::Runtime& rt = driver.runtime();
    std::unique_ptr<engine::sdl::SdlRenderer> renderer = engine::sdl::SdlRenderer::CreateHeadless(540, 960);
    engine::DrawSystem draw{rt, *renderer};
    engine::Object& canvas = rt.CreateObject("canvas");
};

// A screen's pictures are asked for when it is built; only the ones it shows are decoded, when
// first drawn, and their size is known before.
TEST_F(PictureDecodingIntegration, PicturesAreDecodedWhenFirstDrawnAndKnowTheirSizeBefore) {
    SavePng(dir / "shown.png", 30, 20, 200, 40, 40);
    SavePng(dir / "hidden.png", 50, 60, 40, 200, 40);
    engine::Object& shown = Shown("shown.png");
    engine::Object& hidden = Shown("hidden.png");
    hidden.SetActive(false);
    const engine::PictureRef s = engine::sdl::PictureStore::Get("shown.png");
    const engine::PictureRef h = engine::sdl::PictureStore::Get("hidden.png");
    EXPECT_EQ(s->width(), 30);
    EXPECT_EQ(s->height(), 20);
    EXPECT_EQ(h->width(), 50);
    EXPECT_EQ(h->height(), 60);
    EXPECT_FALSE(s->decoded());
    EXPECT_FALSE(h->decoded());

    driver.Step(3);
    EXPECT_TRUE(s->decoded());
    EXPECT_FALSE(h->decoded()) << "never drawn";
    EXPECT_EQ(renderer->PixelAt(270, 480), (Color{200 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1}));

    shown.SetActive(false);
    hidden.SetActive(true);
    driver.Step(1);
    EXPECT_TRUE(h->decoded());
    EXPECT_EQ(renderer->PixelAt(270, 480), (Color{40 / 255.0f, 200 / 255.0f, 40 / 255.0f, 1}));
}

// A file whose header reads well but whose pixels do not is a placeholder once drawn, logged once.
TEST_F(PictureDecodingIntegration, APictureThatFailsToDecodeWhenDrawnShowsThePlaceholder) {
    SavePng(dir / "whole.png", 30, 20, 200, 40, 40);
    std::ifstream in(dir / "whole.png", std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    bytes.resize(40);  // the header and nothing after it
    std::ofstream(dir / "cut.png", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    Shown("cut.png");
    const engine::PictureRef p = engine::sdl::PictureStore::Get("cut.png");
    EXPECT_FALSE(p->decoded());
    EXPECT_EQ(p->width(), 30);
    driver.Step(1);  // the first frame that draws it already shows the placeholder
    EXPECT_TRUE(p->missing());
    EXPECT_EQ(engine::Log::Count("Picture unreadable: cut.png"), 1u);
    // The placeholder's magenta frame along the image's left edge (100 pixels left of centre).
    EXPECT_EQ(renderer->PixelAt(170, 480), (Color{1, 0, 1, 1}));
    driver.Step(2);
    EXPECT_EQ(engine::Log::Count("Picture unreadable: cut.png"), 1u);
}

}  // namespace
