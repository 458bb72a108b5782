#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/AchievementData.h"
#include "data/CharaImageSet.h"
#include "data/CharacterData.h"
#include "data/ContentFile.h"
#include "data/EventScriptData.h"
#include "data/PriceData.h"
#include "data/SpriteSet.h"
#include "data/StageData.h"
#include "data/StringStore_Google.h"
#include "services/Settings.h"
#include "support/FakeServices.h"
#include "support/HeadlessDriver.h"

namespace game {
namespace {

// Every delivered table loads through the loaders the scene builders call, and its rows pass the
// same checks an imported answer must pass.
class DeliveredContentTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so a missing settings file shows up
    // once and not as a string of table failures.
    void SetUp() override { ASSERT_TRUE(services.settings().OverlayFile(services::Settings::ContentFile())); }

    template <class T>
    T& Make(const std::string& name) {
        // The component belongs to the new object, so the reference holds only as long as that
        // object lives.
        return engine::CreateObject(name)->AddComponent<T>();
    }

    testing_support::FakeServices services;
    testing_support::HeadlessDriver driver;
};

TEST_F(DeliveredContentTest, TextsAndAchievementsLoad) {
    auto& texts = Make<StringStore_Google>("TextData");
    ASSERT_TRUE(texts.LoadContent(ContentFile::TextData));
    EXPECT_GT(texts.TextCount(), 100);

    auto& achievements = Make<AchievementData>("AchievementData");
    ASSERT_TRUE(achievements.LoadContent(ContentFile::Achievements));
    EXPECT_EQ(achievements.AchievementDataTotal(), kAchievementCount);
}

TEST_F(DeliveredContentTest, CharacterTablesAndTheirPicturesLoad) {
    struct Table {
        std::string_view rows;
        std::string_view pictures;
        int minimumRows;
    };
    // The draws, the story rules and the kill families name rows up to these numbers.
    for (const Table t : {Table{ContentFile::HeroCharacters, ContentFile::HeroSprites, 40},
                          Table{ContentFile::GuildMembers, ContentFile::GuildMemberSprites, 35},
                          Table{ContentFile::Monsters, ContentFile::MonsterSprites, 56}}) {
        auto& table = Make<CharacterData>(std::string(t.rows));
        auto& sprites = Make<SpriteSet>(std::string(t.pictures));
        ASSERT_TRUE(table.LoadContent(t.rows)) << t.rows;
        ASSERT_TRUE(sprites.LoadContent(t.pictures)) << t.pictures;
        ASSERT_GE(table.CharacterDataTotal(), t.minimumRows) << t.rows;
        for (const CharacterSet& row : *table.CharacterSets()) {
            // The cast turns a negative Image into a huge number, so this one comparison catches
            // an index below zero as well as one past the last picture.
            EXPECT_LT(static_cast<std::size_t>(row.Image), sprites.Images.size())
                << t.rows << " row " << row.Index;
            EXPECT_FALSE(row.Name_English.empty());
        }
    }
    auto& idle = Make<CharaImageSet>("CharaImageSet");
    EXPECT_TRUE(idle.LoadContent(ContentFile::IdleImages));
}

TEST_F(DeliveredContentTest, StageTablesLoadAndNameMonstersThatExist) {
    auto& monsters = Make<CharacterData>("BossCharaData");
    ASSERT_TRUE(monsters.LoadContent(ContentFile::Monsters));
    auto& members = Make<CharacterData>("NPCCharaData");
    ASSERT_TRUE(members.LoadContent(ContentFile::GuildMembers));
    auto& heroes = Make<CharacterData>("HeroCharaData");
    ASSERT_TRUE(heroes.LoadContent(ContentFile::HeroCharacters));
    // An EnemyId names a monster (0 or more), a member (-1 to -99) or a hero class (-100 or less).
    const auto exists = [&](int id) {
        if (id >= 0) return id < monsters.CharacterDataTotal();
        // Members count down from -1, so -1 is row 0 and -99 is row 98.
        if (id >= -99) return -id - 1 < members.CharacterDataTotal();
        // Hero classes count down from -100, so -100 is row 0 and -103 is row 3.
        return -id - 100 < heroes.CharacterDataTotal();
    };
    std::vector<std::string> files;
    for (int i = 0; i < ContentFile::kAreaCount; ++i)
        files.push_back(ContentFile::AreaStages(i));
    for (int i = 0; i < ContentFile::kEventAreaCount; ++i)
        files.push_back(ContentFile::EventAreaStages(i));
    for (int i = 0; i < ContentFile::kDungeonCount; ++i)
        files.push_back(ContentFile::DungeonStages(i));
    for (const std::string& file : files) {
        auto& table = Make<StageData>(file);
        ASSERT_TRUE(table.LoadContent(file)) << file;
        for (const StageSet& stage : *table.StageSets()) {
            // No value stands for an empty slot here: 0 means the first monster row and has to
            // exist like any other number.
            for (int mob : {stage.Mob1, stage.Mob2, stage.Mob3, stage.Mob4}) {
                EXPECT_TRUE(exists(mob)) << file << " stage " << stage.StageIndex << " names " << mob;
            }
        }
    }
    auto& dungeon = Make<StageData>("Dungeon");
    ASSERT_TRUE(dungeon.LoadContent(ContentFile::DungeonStages(0)));
    // Loading alone says nothing about the [0] placeholder, so the name is searched for it.
    EXPECT_NE(dungeon.Stage(0)->StageName_English.find("[0]"), std::string::npos);
}

TEST_F(DeliveredContentTest, ScenesAndPricesLoad) {
    for (int i = 0; i < ContentFile::kSceneCount; ++i) {
        auto& scene = Make<EventScriptData>("Scene");
        ASSERT_TRUE(scene.LoadContent(ContentFile::SceneScript(i))) << i;
        EXPECT_FALSE(scene.Title_English.empty());
    }
    auto& prices = Make<PriceData>("Price");
    ASSERT_TRUE(prices.LoadContent(ContentFile::Prices));
    // GetItemPrice gives 0 for a buff number it has no price for, so a positive result shows that
    // a price was really read.
    EXPECT_GT(prices.GetItemPrice(0), 0);
}

// A program that starts the game many times over keeps the content: the second load of a table
// shares the rows the first one read, a table of another file reads its own, and ending the keep
// drops them, so a later load reads the file again.
TEST_F(DeliveredContentTest, KeptContentSharesATablesReadRowsUntilTheKeepEnds) {
    auto& plain = Make<CharacterData>("HeroCharaData");
    ASSERT_TRUE(plain.LoadContent(ContentFile::HeroCharacters));
    ContentFile::KeepInMemory(true);
    auto& first = Make<CharacterData>("HeroCharaData");
    auto& again = Make<CharacterData>("HeroCharaData");
    auto& other = Make<CharacterData>("NPCCharaData");
    ASSERT_TRUE(first.LoadContent(ContentFile::HeroCharacters));
    ASSERT_TRUE(again.LoadContent(ContentFile::HeroCharacters));
    ASSERT_TRUE(other.LoadContent(ContentFile::GuildMembers));
    EXPECT_EQ(again.CharacterSets().get(), first.CharacterSets().get());
    EXPECT_NE(other.CharacterSets().get(), first.CharacterSets().get());
    EXPECT_NE(first.CharacterSets().get(), plain.CharacterSets().get());
    ASSERT_EQ(again.CharacterDataTotal(), plain.CharacterDataTotal());
    for (int k = 0; k < plain.CharacterDataTotal(); ++k) {
        EXPECT_EQ(again.Row(k)->Index, plain.Row(k)->Index);
        EXPECT_EQ(again.Row(k)->basicLevel, plain.Row(k)->basicLevel);
        EXPECT_EQ(again.Row(k)->ClassType, plain.Row(k)->ClassType);
    }
    ContentFile::KeepInMemory(false);
    auto& later = Make<CharacterData>("HeroCharaData");
    ASSERT_TRUE(later.LoadContent(ContentFile::HeroCharacters));
    EXPECT_NE(later.CharacterSets().get(), first.CharacterSets().get());
}

// The same for a story scene's script: a later load shares the lines read the first time and
// still takes the title, the line count and the state the scene ends in from them.
TEST_F(DeliveredContentTest, KeptContentSharesAScriptsLinesUntilTheKeepEnds) {
    const std::string file = ContentFile::SceneScript(2);  // ends in the smite screen
    auto& plain = Make<EventScriptData>("Scene002");
    ASSERT_TRUE(plain.LoadContent(file));
    ASSERT_EQ(plain.StateAfterPlay, GS::Smite);
    ContentFile::KeepInMemory(true);
    auto& first = Make<EventScriptData>("Scene002");
    auto& again = Make<EventScriptData>("Scene002");
    auto& other = Make<EventScriptData>("Scene001");
    ASSERT_TRUE(first.LoadContent(file));
    ASSERT_TRUE(again.LoadContent(file));
    ASSERT_TRUE(other.LoadContent(ContentFile::SceneScript(1)));
    EXPECT_EQ(again.Data().get(), first.Data().get());
    EXPECT_NE(other.Data().get(), first.Data().get());
    EXPECT_NE(first.Data().get(), plain.Data().get());
    for (const EventScriptData* loaded : {&first, &again}) {
        EXPECT_EQ(loaded->StateAfterPlay, GS::Smite);
        EXPECT_EQ(loaded->ScriptTotal, plain.ScriptTotal);
        EXPECT_EQ(loaded->Title_Korean, plain.Title_Korean);
        EXPECT_EQ(loaded->Title_English, plain.Title_English);
        EXPECT_EQ(loaded->Title_Japanese, plain.Title_Japanese);
        ASSERT_EQ(loaded->LineCount(), plain.LineCount());
        for (int k = 0; k < plain.LineCount(); ++k) {
            EXPECT_EQ(loaded->Line(k)->Cmd, plain.Line(k)->Cmd) << k;
            EXPECT_EQ(loaded->Line(k)->Text_English, plain.Line(k)->Text_English) << k;
        }
    }
    EXPECT_EQ(other.StateAfterPlay, GS::Guild);
    ContentFile::KeepInMemory(false);
    auto& later = Make<EventScriptData>("Scene002");
    ASSERT_TRUE(later.LoadContent(file));
    EXPECT_NE(later.Data().get(), first.Data().get());
    EXPECT_EQ(later.StateAfterPlay, GS::Smite);
}

// The interface texts too: a later load shares the arrays, unless it reads other columns.
TEST_F(DeliveredContentTest, KeptContentSharesTheTextsBuiltFromTheSameColumns) {
    auto& plain = Make<StringStore_Google>("TextData");
    ASSERT_TRUE(plain.LoadContent(ContentFile::TextData));
    ContentFile::KeepInMemory(true);
    auto& first = Make<StringStore_Google>("TextData");
    auto& again = Make<StringStore_Google>("TextData");
    auto& swapped = Make<StringStore_Google>("TextData");
    swapped.LanguageCodeString = {"English", "Korean", "Japanese"};
    ASSERT_TRUE(first.LoadContent(ContentFile::TextData));
    ASSERT_TRUE(again.LoadContent(ContentFile::TextData));
    ASSERT_TRUE(swapped.LoadContent(ContentFile::TextData));
    EXPECT_EQ(again.Ostrings1().get(), first.Ostrings1().get());
    EXPECT_EQ(again.Ostrings2().get(), first.Ostrings2().get());
    EXPECT_EQ(again.Ostrings3().get(), first.Ostrings3().get());
    EXPECT_EQ(*again.Ostrings1(), *plain.Ostrings1());
    EXPECT_EQ(*again.Ostrings2(), *plain.Ostrings2());
    EXPECT_EQ(*again.Ostrings3(), *plain.Ostrings3());
    EXPECT_EQ(*swapped.Ostrings1(), *plain.Ostrings2());
    EXPECT_EQ(*swapped.Ostrings2(), *plain.Ostrings1());
    ContentFile::KeepInMemory(false);
    auto& later = Make<StringStore_Google>("TextData");
    ASSERT_TRUE(later.LoadContent(ContentFile::TextData));
    EXPECT_NE(later.Ostrings1().get(), first.Ostrings1().get());
    EXPECT_EQ(*later.Ostrings1(), *plain.Ostrings1());
}

// Kept picture lists: each file keeps its own names, the same as read without the keep.
TEST_F(DeliveredContentTest, KeptPictureListsEachReadTheirOwnFile) {
    const std::string_view files[] = {ContentFile::HeroSprites, ContentFile::MonsterSprites,
                                      ContentFile::StoryBackgrounds};
    std::vector<std::vector<std::string>> plain;
    for (std::string_view file : files) {
        auto& sprites = Make<SpriteSet>(std::string(file));
        ASSERT_TRUE(sprites.LoadContent(file)) << file;
        plain.push_back(sprites.Images);
    }
    ASSERT_NE(plain[0], plain[1]);
    ContentFile::KeepInMemory(true);
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < std::size(files); ++i) {
            auto& sprites = Make<SpriteSet>(std::string(files[i]));
            ASSERT_TRUE(sprites.LoadContent(files[i])) << files[i];
            EXPECT_EQ(sprites.Images, plain[i]) << files[i] << " round " << round;
        }
    }
    ContentFile::KeepInMemory(false);
}

// Kept prices: a later load gets every price the first one read.
TEST_F(DeliveredContentTest, KeptPricesAreTheDeliveredPrices) {
    auto& plain = Make<PriceData>("Price");
    ASSERT_TRUE(plain.LoadContent(ContentFile::Prices));
    const auto prices = [](const PriceData& p) {
        return std::vector<int>{
            p.priceUpgradeSmiteBase, p.priceUpgradeSmiteExt, p.priceStockUpSmiteBase, p.priceStockUpSmiteExt,
            p.priceRefillSmiteBase,  p.priceRefillSmiteExt,  p.priceUpdateGuildBase,  p.priceUpdateGuildExt,
            p.priceRecoverGuildBase, p.priceRecoverGuildExt, p.priceSummonHeroBase,   p.priceSummonHeroExt,
            p.priceRandomHeroBase,   p.priceRandomHeroExt,   p.priceGiftBase,         p.priceGiftExt,
            p.priceProposeBase,      p.priceProposeExt,      p.priceTrainingBase,     p.priceTrainingExt,
            p.ItemPrice[0],          p.ItemPrice[1],         p.ItemPrice[2],          p.ItemPrice[3],
            p.ItemPrice[4],          p.ItemPrice[5]};
    };
    ContentFile::KeepInMemory(true);
    for (int round = 0; round < 2; ++round) {
        auto& kept = Make<PriceData>("Price");
        ASSERT_TRUE(kept.LoadContent(ContentFile::Prices));
        EXPECT_EQ(prices(kept), prices(plain)) << "round " << round;
    }
    ContentFile::KeepInMemory(false);
}

TEST(ContentFileTest, PathsStayInsideTheContentFolder) {
    EXPECT_EQ(ContentFile::Path("tables/Price.json"), ContentFile::Folder() / "tables/Price.json");
    EXPECT_TRUE(ContentFile::Path("../settings.json").empty());
    // This path starts inside the folder and climbs out further on, so looking at the first part
    // alone would not be enough to refuse it.
    EXPECT_TRUE(ContentFile::Path("tables/../../x").empty());
    EXPECT_TRUE(ContentFile::Path("/etc/passwd").empty());
    EXPECT_EQ(ContentFile::SceneScript(0), "tables/Scene000.json");
    EXPECT_EQ(ContentFile::AreaStages(3), "tables/Stage_Area3.json");
    // A missing file is reported through ok, so callers must look at it before using the rows.
    EXPECT_FALSE(ContentFile::ReadRows("tables/NoSuchTable.json").ok);
}

}  // namespace
}  // namespace game
