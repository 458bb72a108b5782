// The character pictures read from the installed art package and drawn on the headless screen:
// every listed picture decodes, and a sheet of all of them shows no placeholder frame.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ContentFile.h"
#include "data/PictureList.h"
#include "engine/Screen.h"
#include "engine/sdl/PictureStore.h"
#include "engine/sdl/SdlLibrary.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/HeadlessDriver.h"

namespace fs = std::filesystem;

namespace {

// The folders the delivered settings name for pictures; the art package's, when installed.
std::vector<std::string> InstalledPictureFolders() {
    std::vector<std::string> folders;
    for (const char* folder :
         {"/usr/share/games/wesnoth/1.16/images", "/usr/share/games/wesnoth/1.16/data/core/images"}) {
        // A folder that does not exist is left out, so an empty result means that no art is
        // installed, and SetUp skips on it.
        if (fs::is_directory(folder)) folders.emplace_back(folder);
    }
    return folders;
}

// Joins the three lists in the order hero, member, monster. A list that fails to load records a
// failure and adds nothing; EXPECT is used because a fatal ASSERT cannot return from a function
// with a result.
std::vector<std::string> AllCharacterPictures() {
    std::vector<std::string> all;
    for (std::string_view list : {game::ContentFile::HeroSprites, game::ContentFile::GuildMemberSprites,
                                  game::ContentFile::MonsterSprites}) {
        const std::optional<std::vector<std::string>> names = game::PictureList::Load(list);
        EXPECT_TRUE(names.has_value()) << list;
        if (names) all.insert(all.end(), names->begin(), names->end());
    }
    return all;
}

// Gives each test a headless renderer and the installed picture folders. The picture roots and the
// screen size are static settings that outlive a test, so the destructor puts them back, also
// after a skip.
class CharacterPicturesIntegration : public ::testing::Test {
protected:
    CharacterPicturesIntegration() {
        engine::sdl::SdlLibrary::UseDummyDrivers();
        // Matches the renderer's size below, half the 1080 x 1920 canvas in each direction.
        engine::Screen::SetSize(540, 960);
    }
    ~CharacterPicturesIntegration() override {
        engine::sdl::PictureStore::SetRoots({});
        engine::sdl::PictureStore::Clear();
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }

    void SetUp() override {
        folders = InstalledPictureFolders();
        // Skipping in SetUp keeps the test body from running, so a machine without the art reports
        // a skip rather than a row of missing pictures.
        if (folders.empty()) GTEST_SKIP() << "the art package is not installed; character pictures not drawn";
        engine::sdl::PictureStore::Clear();
        engine::sdl::PictureStore::SetRoots(folders);
    }

    std::vector<std::string> folders;
    testing_support::HeadlessDriver driver;
    // Members are initialised in the order they are declared: rt refers into driver, and draw
    // binds rt and the renderer. Moving one of them up would bind it to something not yet built.
    engine::Runtime& rt = driver.runtime();
    std::unique_ptr<engine::sdl::SdlRenderer> renderer = engine::sdl::SdlRenderer::CreateHeadless(540, 960);
    engine::DrawSystem draw{rt, *renderer};
};

TEST_F(CharacterPicturesIntegration, EveryListedPictureDecodes) {
    const std::vector<std::string> pictures = AllCharacterPictures();
    // At least 132 entries are required, so lists that load short or empty cannot pass by leaving
    // the loop little to check.
    ASSERT_GE(pictures.size(), 40u + 36u + 56u);
    for (const std::string& name : pictures) {
        const engine::PictureRef picture = engine::sdl::PictureStore::Get(name);
        ASSERT_TRUE(picture);
        EXPECT_FALSE(picture->missing()) << name;
        EXPECT_GE(picture->width(), 32) << name;
        EXPECT_GE(picture->height(), 32) << name;
    }
    // A name that is not in the package still draws, as the placeholder.
    EXPECT_TRUE(engine::sdl::PictureStore::Get("units/no-such-unit.png")->missing());
}

TEST_F(CharacterPicturesIntegration, SheetOfAllCharactersShowsNoPlaceholder) {
    ASSERT_NE(renderer, nullptr);
    engine::Object& canvas = rt.CreateObject("canvas");
    canvas.AddComponent<engine::Canvas>();
    const std::vector<std::string> pictures = AllCharacterPictures();
    constexpr int kColumns = 12;
    // Twelve cells of 90 fill the width of 1080 exactly, and 21 lines fit in the height, room for
    // 252 pictures; 132 take 11 lines.
    constexpr float kCell = 90.0f;  // canvas units; the canvas is 1080 x 1920
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        engine::Object& o = rt.CreateObject(pictures[i], &canvas);
        auto& r = o.AddComponent<engine::RectTransform>();
        r.SetAnchors(engine::Vec2{0, 0}, engine::Vec2{0, 0});
        r.SetSizeDelta({kCell, kCell});
        const int column = static_cast<int>(i) % kColumns;
        const int line = static_cast<int>(i) / kColumns;
        r.SetAnchoredPosition({kCell * (column + 0.5f), 1920.0f - kCell * (line + 0.5f)});
        o.AddComponent<engine::Image>().SetPicture(engine::sdl::PictureStore::Get(pictures[i]));
    }
    driver.Step(2);

    const fs::path folder = std::getenv("GUILDHALL_SHOT_DIR") != nullptr
                                ? fs::path(std::getenv("GUILDHALL_SHOT_DIR"))
                                : fs::temp_directory_path();
    // The process number keeps test runs that share a folder from overwriting each other's sheet.
    const std::string file =
        (folder / ("guildhall-characters-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(renderer->SaveScreenshot(file));
    SDL_Surface* raw = IMG_Load(file.c_str());
    ASSERT_NE(raw, nullptr);
    // Converting to 32 bits per pixel is what allows the rows to be read as Uint32 below, whatever
    // format the PNG was loaded in.
    SDL_Surface* png = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(png, nullptr);
    // The placeholder is framed in pure magenta, which no unit picture uses; the pictures leave
    // plenty of coloured pixels in their cells.
    int magenta = 0;
    int coloured = 0;
    for (int y = 0; y < png->h; ++y) {
        // Rows are stepped by pitch, which counts bytes and may include padding, so the offset is
        // added before the cast to Uint32.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(png->pixels) + y * png->pitch);
        for (int x = 0; x < png->w; ++x) {
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(row[x], png->format, &r, &g, &b);
            // The small tolerance still counts magenta that scaling or blending has shifted
            // slightly.
            if (r > 245 && g < 10 && b > 245) ++magenta;
            if (r + g + b > 60) ++coloured;
        }
    }
    SDL_FreeSurface(png);
    // Only the temporary copy is deleted; a sheet written to a folder named in the environment
    // stays for a person to look at.
    if (std::getenv("GUILDHALL_SHOT_DIR") == nullptr) fs::remove(file);
    EXPECT_EQ(magenta, 0) << "a character picture drew as the placeholder";
    // A cell covers about 45 x 45 = 2025 screen pixels, so 300 per picture is roughly 15 percent.
    // It is an average over the sheet that catches a mostly blank drawing, not a single empty
    // cell.
    EXPECT_GT(coloured, static_cast<int>(pictures.size()) * 300);
}

}  // namespace
