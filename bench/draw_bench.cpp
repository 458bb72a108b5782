// Frames drawn headless with SDL's software renderer.
// BM_BattleFrame: a battle-sized frame at 540 x 960: a background, 300 sprites (fighters with their
// shadows, markers and bars, and effects), 100 interface texts of which 10 change every frame (damage
// numbers) and 90 do not, and 4 lines.
// BM_ZoomTransition/WIDTH: the town's landscape zooming to the battle start and back home, as the
// guild hall zooms it, at 540 x 960 or 1080 x 2400; every frame of both zooms is timed.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Screen.h"
#include "engine/sdl/PictureStore.h"
#include "engine/sdl/SdlLibrary.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawSystem.h"
#include "engine/ui/Line.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "widgets/ZoomBackground.h"

namespace {

// A round blot with soft alpha, like a unit or an effect picture.
engine::PictureRef Blot(const std::string& name, int size, Uint8 r, Uint8 g, Uint8 b, bool opaque = false) {
    // Each pixel is written below as one packed 32-bit value, which is why the row step is `pitch
    // / 4`: SDL gives the pitch in bytes.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    const float c = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance from the centre as a share of the radius. Alpha is full up to 0.8, then
            // falls in a straight line to zero at 1.0: at 0.9 it is 0.1 * 5 * 255, about 127. An
            // opaque picture skips this and fills its corners too.
            const float d = std::hypot(x - c, y - c) / c;
            const int a =
                opaque ? 255 : (d < 0.8f ? 255 : (d < 1.0f ? static_cast<int>((1.0f - d) * 5 * 255) : 0));
            px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, r, g, b, static_cast<Uint8>(a));
        }
    }
    return engine::sdl::PictureStore::FromSurface(name, s);
}

// The constructor builds the whole scene once, and each Frame() then changes ten texts and steps
// the runtime. Nothing is created or removed between frames, so the load stays constant.
struct BattleFrame {
    BattleFrame() {
        engine::sdl::SdlLibrary::UseDummyDrivers();
        engine::Screen::SetSize(540, 960);
        runtime = std::make_unique<engine::Runtime>();
        renderer = engine::sdl::SdlRenderer::CreateHeadless(540, 960);
        // Built from the runtime and the renderer, so both must exist by now.
        draw = std::make_unique<engine::DrawSystem>(*runtime, *renderer);
        engine::Runtime& rt = *runtime;

        engine::Object& cam = rt.CreateObject("camera");
        cam.transform().SetPosition({0, 0, -10});
        // The size is half the view height: 9.6 units over 960 pixels, and so 5.4 units across the
        // 540.
        cam.AddComponent<engine::Camera>().SetOrthographicSize(4.8f);  // 100 pixels a unit

        const engine::PictureRef back = Blot("back", 256, 40, 90, 60, true);
        const engine::PictureRef unit = Blot("unit", 72, 200, 180, 150);
        const engine::PictureRef shadow = Blot("shadow", 72, 0, 0, 0);
        const engine::PictureRef bar = Blot("bar", 16, 255, 40, 40, true);
        const engine::PictureRef spark = Blot("spark", 32, 255, 220, 120);
        // Counts every sprite made through the lambda, background included, so that the effects
        // loop can fill up to exactly 300.
        int made = 0;
        auto sprite = [&](const engine::PictureRef& p, float x, float y, float sx, float sy, int order,
                          engine::Color c = engine::Color::White(), bool flip = false) {
            engine::Object& o = rt.CreateObject("s");
            o.transform().SetPosition({x, y, 0});
            o.transform().SetLocalScale({sx, sy, 1});
            auto& s = o.AddComponent<engine::SpriteRenderer>();
            s.SetPicture(p);
            s.SetSortingOrder(order);
            s.SetColor(c);
            s.SetFlipX(flip);
            ++made;
        };
        sprite(back, 0, 0, 540.0f / 256.0f, 960.0f / 256.0f, -10);  // the background fills the screen
        for (int i = 0; i < 8; ++i) {  // eight fighters, party left and enemies right
            // Party columns stand at x -1.6 and -1.2, enemy columns at 1.6 and 2.0, in four rows
            // 0.9 apart. Fighter 7 lands at (2.0, -0.9).
            const float x = (i < 4 ? -1.6f : 1.6f) + (i % 2) * 0.4f;
            const float y = 1.8f - (i % 4) * 0.9f;
            const bool enemy = i >= 4;
            // The sorting orders 0 to 5 are shared by all fighters, so the shadows of all eight
            // lie under every body, and the effects at 6 cover them all.
            sprite(shadow, x, y - 0.3f, 1.5f, 0.6f, 0, {1, 1, 1, 0.5f});
            sprite(unit, x, y, 1.5f, 1.5f, 1, engine::Color::White(), enemy);
            sprite(unit, x, y, 1.6f, 1.6f, 2, {1, 1, 0.6f, 0.3f}, enemy);  // glow
            sprite(spark, x, y + 0.7f, 1, 1, 3);                           // target marker
            sprite(bar, x, y - 0.5f, 4, 0.5f, 4);                          // HP bar back
            // The fill is 54.4 pixels wide against 64 for the back; moving it 5 pixels left makes
            // their left edges nearly meet, like a bar that has lost HP on the right.
            sprite(bar, x - 0.05f, y - 0.5f, 3.4f, 0.4f, 5);               // HP fill
        }
        // The background and 8 * 6 fighter sprites make 49, so this adds 251. The multipliers
        // share no factor with 480 or 520, which scatters the sparks without random numbers and
        // without repeating a position.
        for (int i = 0; made < 300; ++i) {  // effects: sparks and hits in flight
            const float x = -2.4f + static_cast<float>((i * 37) % 480) / 100.0f;
            const float y = -2.0f + static_cast<float>((i * 53) % 520) / 100.0f;
            const bool tinted = i % 10 == 0;
            sprite(spark, x, y, 1, 1, 6,
                   tinted ? engine::Color{1, 0.5f, 0.5f, 0.8f} : engine::Color::White());
        }

        for (int i = 0; i < 4; ++i) {
            engine::Object& o = rt.CreateObject("line");
            auto& l = o.AddComponent<engine::Line>();
            // The lines run along the four fighter rows, from y 1.8 down to -0.9.
            l.SetPositions({-1.6f, 1.8f - i * 0.9f, 0}, {1.6f, 1.8f - i * 0.9f, 0});
            l.SetWidths(0.3f, 0.1f);
            l.SetColors({1, 1, 1, 0.8f}, {0.5f, 0.5f, 1, 0.2f});
        }

        engine::Object& canvas = rt.CreateObject("canvas");
        canvas.AddComponent<engine::Canvas>();
        for (int i = 0; i < 100; ++i) {
            engine::Object& o = rt.CreateObject("text", &canvas);
            auto& r = o.AddComponent<engine::RectTransform>();
            r.SetAnchors(engine::Vec2{0, 0}, engine::Vec2{0, 0});
            r.SetSizeDelta({300, 60});
            // Four columns and 25 rows: text 99 goes to (910, 1780).
            r.SetAnchoredPosition({160.0f + (i % 4) * 250.0f, 100.0f + (i / 4) * 70.0f});
            auto& t = o.AddComponent<engine::Text>();
            t.SetFontSize(36);
            // Languages and the flag follow different periods, so their combinations mix. The
            // texts that Frame() changes have indexes divisible by ten, so all of them have the
            // flag set, and 20, 50 and 80 use Japanese.
            t.SetFont(
                {i % 3 == 2 ? engine::FontLanguage::Japanese : engine::FontLanguage::Korean, i % 5 == 0});
            t.SetText(i % 2 == 0 ? "HP " + std::to_string(100 + i) + " / 250" : "용사 " + std::to_string(i));
            t.SetColor(i % 7 == 0 ? engine::Color{1, 0.9f, 0.2f, 1} : engine::Color::White());
            // Kept in creation order, as Frame() picks texts by index. The pointers do not own the
            // components and hold only while the runtime keeps them.
            texts.push_back(&t);
        }
    }

    void Frame() {
        ++frame;
        // Texts 0, 10, ... 90 get new numbers: in frame 1 they run from 7 to 1186. Each number
        // moves by 7 a frame modulo 10000, so it differs from the frame before and a text must be
        // made again.
        for (int i = 0; i < 10; ++i)
            texts[i * 10]->SetText(std::to_string((frame * 7 + i * 131) % 10000));
        // This is the only call that drives the frame; the draw system is never called directly
        // here.
        runtime->Step(1.0 / 60.0);
    }

    // Members are destroyed in reverse order, so the draw system goes before the renderer and
    // runtime it was built from. Keep this order.
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::sdl::SdlRenderer> renderer;
    std::unique_ptr<engine::DrawSystem> draw;
    std::vector<engine::Text*> texts;
    int frame = 0;
};

void BM_BattleFrame(benchmark::State& state) {
    BattleFrame scene;
    for (int i = 0; i < 30; ++i)
        scene.Frame();  // textures and fonts made, caches warm
    for (auto _ : state)
        scene.Frame();
    // Reported as read after the loop: not divided by the iterations, and with the warm-up frames
    // not subtracted.
    state.counters["renders"] = static_cast<double>(scene.renderer->texts().renderCount());
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The landscape the town shows, from the installed pictures; without them a noisy picture of the
// same size, so that scaling costs the same.
engine::PictureRef Landscape() {
    engine::sdl::PictureStore::SetRoots({"/usr/share/games/wesnoth/1.16/data/core/images"});
    engine::PictureRef p = engine::sdl::PictureStore::Get("story/landscape-castle.jpg");
    if (!p->missing()) return p;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1300, 970, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    std::uint32_t seed = 1;
    for (int i = 0; i < s->w * s->h; ++i) {
        seed = seed * 1664525u + 1013904223u;
        px[i] = 0xff000000u | (seed >> 8);
    }
    return engine::sdl::PictureStore::FromSurface("landscape", s);
}

// The town's set as the main scene builds it: the camera, the zooming background and the picture.
struct ZoomScene {
    explicit ZoomScene(int outputWidth) {
        engine::sdl::SdlLibrary::UseDummyDrivers();
        const int outputHeight = outputWidth == 540 ? 960 : outputWidth * 20 / 9;
        const engine::ScreenFit fit = engine::ScreenFit::Inside(outputWidth, outputHeight, 1080, 1920);
        engine::Screen::SetSize(fit.width, fit.height);
        runtime = std::make_unique<engine::Runtime>();
        renderer = engine::sdl::SdlRenderer::CreateHeadless(fit);
        draw = std::make_unique<engine::DrawSystem>(*runtime, *renderer);
        engine::Runtime& rt = *runtime;
        engine::Object& cam = rt.CreateObject("camera");
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<engine::Camera>().SetOrthographicSize(9.6f);
        engine::Object& town = rt.CreateObject("set_Guild");
        engine::Object& back = rt.CreateObject("TownBackground", &town);
        zoom = &back.AddComponent<game::ZoomBackground>();
        engine::Object& picture = rt.CreateObject("Town", &back);
        picture.transform().SetLocalScale({2.1f, 2.1f, 1.0f});
        picture.AddComponent<engine::SpriteRenderer>().SetPicture(Landscape());
        engine::Object& anchor = rt.CreateObject("ZoomAnchor3", &town);
        anchor.transform().SetPosition({0.0f, -1.5f, 0.0f});
        zoom->duration = {1.0f};
        zoom->ZoomScale = {1.8f};
        zoom->Anchor.emplace_back(&anchor);
    }

    // One frame, timed in milliseconds.
    double Frame() {
        const auto start = std::chrono::steady_clock::now();
        runtime->Step(1.0 / 60.0);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::sdl::SdlRenderer> renderer;
    std::unique_ptr<engine::DrawSystem> draw;
    game::ZoomBackground* zoom = nullptr;
};

void BM_ZoomTransition(benchmark::State& state) {
    ZoomScene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 30; ++i)
        scene.Frame();  // the home view drawn, its caches warm
    double total = 0.0;
    double worst = 0.0;
    std::int64_t frames = 0;
    const auto run = [&] {
        // The zoom's frames, and the ones right after it settles.
        for (int i = 0; i < 64; ++i) {
            const double ms = scene.Frame();
            total += ms;
            worst = std::max(worst, ms);
            ++frames;
        }
    };
    for (auto _ : state) {
        scene.zoom->ZoomIn(0);
        run();
        scene.zoom->ZoomOut(-1);
        run();
    }
    state.counters["mean_ms"] = total / static_cast<double>(frames);
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_ZoomTransition)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
