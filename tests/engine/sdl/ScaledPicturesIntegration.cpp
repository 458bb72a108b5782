#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Screen.h"
#include "engine/sdl/PictureStore.h"
#include "engine/sdl/SdlLibrary.h"
#include "engine/sdl/SdlRenderer.h"

using engine::Color;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A picture of steep, smooth ramps in both directions (a triangle wave of 40 levels a pixel), so
// that a scaled copy placed a pixel off, or scaled from the wrong source pixels, differs by many
// levels while interpolation differs by one or two.
SDL_Surface* Ramps(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    const auto wave = [](int i) { return static_cast<Uint32>(std::abs((i * 40) % 480 - 240)); };
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x)
            row[x] = 0xff000000u | (wave(x) << 16) | (wave(y) << 8) | 0x40u;
    }
    return s;
}

// One colour, opaque.
engine::PictureRef Solid(const std::string& name, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    return engine::sdl::PictureStore::FromSurface(name, s);
}

// The quad of a picture drawn over the canvas rectangle (x, y, w, h), top-left origin.
engine::Quad Placed(int x, int y, int w, int h) {
    const auto l = static_cast<float>(x);
    const auto r = static_cast<float>(x + w);
    const auto t = static_cast<float>(kHeight - y);
    const auto b = static_cast<float>(kHeight - y - h);
    engine::Quad q;
    q.p[0] = {l, b};
    q.p[1] = {r, b};
    q.p[2] = {r, t};
    q.p[3] = {l, t};
    return q;
}

class ScaledPicturesIntegration : public ::testing::Test {
protected:
    ScaledPicturesIntegration() {
        engine::sdl::SdlLibrary::UseDummyDrivers();
        engine::Screen::SetSize(kWidth, kHeight);
    }
    ~ScaledPicturesIntegration() override {
        if (whole_ != nullptr) SDL_FreeSurface(whole_);
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }

    void Frame(const engine::PictureRef& p, int x, int y, int w, int h) {
        renderer->BeginFrame(Color::Black());
        renderer->DrawPicture(p.get(), Placed(x, y, w, h), Color::White());
        renderer->EndFrame();
    }

    // The largest difference of a channel, over a grid of canvas pixels, between the last frame and
    // the whole picture scaled to w x h by SDL's linear stretch and placed at (x, y).
    int WorstDifference(SDL_Surface* pixels, int x, int y, int w, int h) {
        if (whole_ == nullptr || whole_->w != w || whole_->h != h) {
            if (whole_ != nullptr) SDL_FreeSurface(whole_);
            whole_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            EXPECT_EQ(SDL_SoftStretchLinear(pixels, nullptr, whole_, nullptr), 0);
        }
        int worst = 0;
        for (int cy = std::max(y, 0); cy < std::min(y + h, kHeight); cy += 7) {
            for (int cx = std::max(x, 0); cx < std::min(x + w, kWidth); cx += 5) {
                const auto* row = static_cast<const Uint8*>(whole_->pixels) + (cy - y) * whole_->pitch;
                const Uint32 want = reinterpret_cast<const Uint32*>(row)[cx - x];
                const Color got = renderer->PixelAt(cx, kHeight - 1 - cy);
                const auto level = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
                const int channels[3][2] = {{static_cast<int>((want >> 16) & 0xff), level(got.r)},
                                            {static_cast<int>((want >> 8) & 0xff), level(got.g)},
                                            {static_cast<int>(want & 0xff), level(got.b)}};
                for (const auto& c : channels)
                    worst = std::max(worst, std::abs(c[0] - c[1]));
            }
        }
        return worst;
    }

    std::unique_ptr<engine::sdl::SdlRenderer> renderer =
        engine::sdl::SdlRenderer::CreateHeadless(kWidth, kHeight);
    SDL_Surface* whole_ = nullptr;
};

// A picture larger than the canvas keeps only the part that shows, scaled as the whole picture
// would be: sizes that share a factor with the picture's, sizes that share none, a picture that
// overhangs on one side only.
TEST_F(ScaledPicturesIntegration, ALargePictureAtRestShowsAsTheWholeScaledPictureAndKeepsOnlyWhatShows) {
    struct Case {
        int x, y, w, h;
    };
    const Case cases[] = {
        {-400, -100, 1300, 1200}, {-377, -51, 1297, 1033}, {0, -20, 1100, 1000}, {-30, 0, 610, 990}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        engine::PictureRef p = engine::sdl::PictureStore::FromSurface("ramps", Ramps(300, 200));
        for (int i = 0; i < 3; ++i)
            Frame(p, c.x, c.y, c.w, c.h);
        EXPECT_LE(WorstDifference(p->pixels(), c.x, c.y, c.w, c.h), 2);
        EXPECT_GT(renderer->scaledBytes(), 0u);
        const std::size_t visible =
            static_cast<std::size_t>(std::min(c.x + c.w, kWidth) - std::max(c.x, 0)) *
            static_cast<std::size_t>(std::min(c.y + c.h, kHeight) - std::max(c.y, 0)) * 4;
        EXPECT_EQ(renderer->scaledBytes(), visible);
        // Kept: drawing it again scales nothing.
        const std::int64_t scaled = renderer->scaleCount();
        Frame(p, c.x, c.y, c.w, c.h);
        EXPECT_EQ(renderer->scaleCount(), scaled);
        renderer->SetScaledBudget(engine::sdl::SdlRenderer::kDefaultScaledBudget);  // drops the copies
        EXPECT_EQ(renderer->scaledBytes(), 0u);
    }
}

// A zoom: every frame another size and place. Each frame shows the picture at that size, within
// the half pixel of placement a cheap cut may be off, and nothing is kept until it rests.
TEST_F(ScaledPicturesIntegration, AZoomingPictureIsRightEveryFrameAndKeepsNothingUntilItRests) {
    engine::PictureRef p = engine::sdl::PictureStore::FromSurface("ramps", Ramps(300, 200));
    int x = 0, y = 0, w = 0, h = 0;
    for (int i = 0; i < 20; ++i) {
        w = 900 + 37 * i;
        h = 1000 + 23 * i;
        x = -(w - kWidth) / 2 - 5 * i;
        y = -(h - kHeight) / 2;
        Frame(p, x, y, w, h);
        EXPECT_LE(WorstDifference(p->pixels(), x, y, w, h), 10) << "frame " << i;
        EXPECT_EQ(renderer->scaledBytes(), 0u) << "frame " << i;
    }
    Frame(p, x, y, w, h);  // at rest: kept, as the whole picture scales
    EXPECT_GT(renderer->scaledBytes(), 0u);
    EXPECT_LE(renderer->scaledBytes(), static_cast<std::size_t>(kWidth) * kHeight * 4);
    EXPECT_LE(WorstDifference(p->pixels(), x, y, w, h), 2);
}

// Four small pictures scaled, room for three copies: the least recently drawn copy goes first,
// and copies drawn in the frame being drawn stay even when a fourth does not fit.
TEST_F(ScaledPicturesIntegration, ScaledCopiesStayWithinTheBudgetTheLeastRecentlyDrawnGoingFirst) {
    constexpr int kSide = 100;
    constexpr std::size_t kCopy = kSide * kSide * 4;
    renderer->SetScaledBudget(3 * kCopy);
    const engine::PictureRef pictures[] = {Solid("red", 255, 0, 0), Solid("green", 0, 255, 0),
                                           Solid("blue", 0, 0, 255), Solid("white", 255, 255, 255)};
    const auto draw = [&](std::initializer_list<int> which) {
        renderer->BeginFrame(Color::Black());
        for (int i : which)
            renderer->DrawPicture(pictures[i].get(), Placed(10 + 110 * i, 10, kSide, kSide), Color::White());
        renderer->EndFrame();
    };
    draw({0});
    draw({1});
    draw({2});
    EXPECT_EQ(renderer->scaledBytes(), 3 * kCopy);
    draw({3});  // the red copy goes
    EXPECT_EQ(renderer->scaledBytes(), 3 * kCopy);
    std::int64_t made = renderer->scaleCount();
    draw({1});
    draw({2});
    draw({3});
    EXPECT_EQ(renderer->scaleCount(), made) << "green, blue and white were kept";
    draw({0});  // the red one again, in place of green, now the least recent
    EXPECT_EQ(renderer->scaleCount(), made + 1);
    draw({2});
    draw({3});
    draw({0});
    EXPECT_EQ(renderer->scaleCount(), made + 1);
    draw({1});
    EXPECT_EQ(renderer->scaleCount(), made + 2);

    // All four in one frame: three copies fit, the fourth is drawn without one, in its colour.
    draw({0, 1, 2, 3});
    EXPECT_LE(renderer->scaledBytes(), 3 * kCopy);
    const Color want[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(renderer->PixelAt(60 + 110 * i, kHeight - 60), want[i]) << i;
}

}  // namespace
