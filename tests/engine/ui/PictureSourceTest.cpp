#include "engine/ui/PictureSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace {

// Answers every name with a picture of its own and notes what it was asked and gave.
class NotingSource final : public engine::PictureSource {
public:
    engine::PictureRef Find(std::string_view name, int team) override {
        asked.emplace_back(std::string(name), team);
        given.push_back(std::make_shared<const engine::Picture>(std::string(name), 3, 5, nullptr));
        return given.back();
    }
    std::vector<std::pair<std::string, int>> asked;
    std::vector<engine::PictureRef> given;
};

class PictureSourceTest : public ::testing::Test {
protected:
    PictureSourceTest() : before_(&engine::PictureSource::Get()) { engine::Log::Clear(); }
    ~PictureSourceTest() override { engine::PictureSource::Install(before_); }

private:
    engine::PictureSource* before_;
};

// With no source installed nothing is read: each name is its placeholder, the same one when asked
// again, and nothing is reported missing.
TEST_F(PictureSourceTest, WithoutASourceEveryPictureIsTheSameQuietPlaceholder) {
    engine::PictureSource::Install(nullptr);
    const engine::PictureRef knight = engine::GetPicture("units/knight.png", 1);
    ASSERT_NE(knight, nullptr);
    EXPECT_TRUE(knight->missing());
    EXPECT_EQ(knight->name(), "units/knight.png");
    EXPECT_EQ(engine::GetPicture("units/knight.png", 1), knight);
    EXPECT_NE(engine::GetPicture("icons/coin.png"), knight);
    for (const engine::LogLine& line : engine::Log::Recent())
        EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
}

// The installed source answers with the name and team asked (team 0 unless another is given),
// until null gives the placeholders back.
TEST_F(PictureSourceTest, TheInstalledSourceAnswersUntilNullGivesThePlaceholdersBack) {
    NotingSource source;
    engine::PictureSource::Install(&source);
    EXPECT_EQ(&engine::PictureSource::Get(), &source);
    const engine::PictureRef knight = engine::GetPicture("units/knight.png", 1);
    const engine::PictureRef coin = engine::GetPicture("icons/coin.png");
    ASSERT_EQ(source.given.size(), 2u);
    EXPECT_EQ(knight, source.given[0]);
    EXPECT_EQ(coin, source.given[1]);
    const std::vector<std::pair<std::string, int>> expected = {{"units/knight.png", 1},
                                                               {"icons/coin.png", 0}};
    EXPECT_EQ(source.asked, expected);

    engine::PictureSource::Install(nullptr);
    EXPECT_NE(&engine::PictureSource::Get(), &source);
    const engine::PictureRef placeholder = engine::GetPicture("units/knight.png");
    EXPECT_NE(placeholder, knight);
    EXPECT_EQ(placeholder->width(), engine::Picture::kMissingSize);
    EXPECT_EQ(source.asked.size(), 2u);
}

}  // namespace
