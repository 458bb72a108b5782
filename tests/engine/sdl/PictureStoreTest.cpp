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
    ~PictureStoreTest() override { PictureStore::SetRoots({}); }
};

// A picture is read from the store's folders; a missing one is its placeholder, reported once.
TEST_F(PictureStoreTest, ReadsFromItsFoldersAndReportsAMissingPictureOnce) {
    const engine::PictureRef knight = PictureStore::Get("units/knight.png");
    EXPECT_FALSE(knight->missing());
    EXPECT_EQ(knight->width(), 8);
    EXPECT_TRUE(PictureStore::Get("no/such/picture.png")->missing());
    EXPECT_TRUE(PictureStore::Get("no/such/picture.png")->missing());
    EXPECT_EQ(engine::Log::Count("Picture not found: no/such/picture.png"), 1u);
}

}  // namespace
