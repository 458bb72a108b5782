#include "engine/sdl/PictureSize.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdl/SdlLibrary.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

enum class Kind { Png, Jpeg };

void Save(Kind kind, int w, int h, const fs::path& file) {
    engine::sdl::SdlLibrary::InitImages();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 30, 120, 200, 255));
    const int rc =
        kind == Kind::Png ? IMG_SavePNG(s, file.string().c_str()) : IMG_SaveJPG(s, file.string().c_str(), 90);
    SDL_FreeSurface(s);
    ASSERT_EQ(rc, 0) << IMG_GetError();
}

std::vector<char> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, const std::vector<char>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(PictureSize, ReadsTheSizeOfPngAndJpegFilesFromTheirHeaders) {
    TempFolder dir;
    const struct {
        Kind kind;
        int w, h;
    } cases[] = {{Kind::Png, 37, 21}, {Kind::Png, 1, 300}, {Kind::Jpeg, 45, 19}, {Kind::Jpeg, 1300, 970}};
    int n = 0;
    for (const auto& c : cases) {
        const fs::path file =
            dir.Path() / ("p" + std::to_string(n++) + (c.kind == Kind::Png ? ".png" : ".jpg"));
        Save(c.kind, c.w, c.h, file);
        const std::optional<engine::sdl::PictureSize> size = engine::sdl::ReadPictureSize(file.string());
        ASSERT_TRUE(size.has_value()) << file;
        EXPECT_EQ(size->width, c.w) << file;
        EXPECT_EQ(size->height, c.h) << file;
    }
}

TEST(PictureSize, GivesNothingForOtherFilesAndBrokenHeaders) {
    TempFolder dir;
    Save(Kind::Png, 10, 10, dir.Path() / "good.png");
    Save(Kind::Jpeg, 10, 10, dir.Path() / "good.jpg");
    const std::vector<char> png = Bytes(dir.Path() / "good.png");
    const std::vector<char> jpg = Bytes(dir.Path() / "good.jpg");
    std::vector<char> zeroWide = png;
    zeroWide[16] = zeroWide[17] = zeroWide[18] = zeroWide[19] = 0;
    std::vector<char> notHeader = png;
    notHeader[12] = 'X';  // the first chunk is no IHDR
    const struct {
        const char* name;
        std::vector<char> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'}},
        {"cut png", std::vector<char>(png.begin(), png.begin() + 20)},
        {"zero-wide png", zeroWide},
        {"png without its header chunk", notHeader},
        {"cut jpeg", std::vector<char>(jpg.begin(), jpg.begin() + 30)},
        {"jpeg start alone", {static_cast<char>(0xff), static_cast<char>(0xd8)}},
    };
    for (const auto& c : cases) {
        const fs::path file = dir.Path() / "case.bin";
        Write(file, c.bytes);
        EXPECT_FALSE(engine::sdl::ReadPictureSize(file.string()).has_value()) << c.name;
    }
    EXPECT_FALSE(engine::sdl::ReadPictureSize((dir.Path() / "absent.png").string()).has_value());
}

}  // namespace
