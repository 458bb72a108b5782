#include "engine/sdl/PictureStore.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Log.h"

namespace {

using engine::sdl::PictureStore;

const std::filesystem::path kFixtures = std::filesystem::path(GUILDHALL_FIXTURES) / "teamcolor";

class PictureStoreTest : public ::testing::Test {
protected:
    PictureStoreTest() {
        PictureStore::SetRoots({kFixtures.string()});
        engine::Log::Clear();
    }
    ~PictureStoreTest() override {
        PictureStore::SetReading(true);
        PictureStore::SetRoots({});
    }
};

// A run that draws nothing reads no file and reports nothing missing; reading again loads the
// same name from disk.
TEST_F(PictureStoreTest, WithReadingOffEveryPictureIsAQuietPlaceholder) {
    PictureStore::SetReading(false);
    EXPECT_TRUE(PictureStore::Get("units/knight.png")->missing());
    EXPECT_TRUE(PictureStore::Get("no/such/picture.png")->missing());
    for (const engine::LogLine& line : engine::Log::Recent())
        EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;

    PictureStore::SetReading(true);
    const engine::PictureRef knight = PictureStore::Get("units/knight.png");
    EXPECT_FALSE(knight->missing());
    EXPECT_EQ(knight->width(), 8);
    EXPECT_TRUE(PictureStore::Get("no/such/picture.png")->missing());
    EXPECT_EQ(engine::Log::Count("Picture not found: no/such/picture.png"), 1u);
}

}  // namespace
