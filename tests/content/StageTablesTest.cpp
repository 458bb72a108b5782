// Checks of the delivered stage tables. The battle draws enemies from a stage row by its Random
// column, the mission list names Mob1 from the monster table, and the unlock rules, the member
// releases and the campaign achievements count stages, so the checks look for an enemy code that
// names no row, a campaign row that opens with a member or class form, a missing translation, and
// an area too short for the rules that count its stages.

#include <gtest/gtest.h>

#include "content/ContentJson.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using content_test::LoadContent;

using nlohmann::json;

const char* const kIntColumns[] = {"Level", "Random", "Background", "Music",  "MobCount", "isBoss",
                                   "Flag",  "Gold",   "Drop1",      "Drop2",  "Mob1",     "Mob1Lv",
                                   "Mob2",  "Mob2Lv", "Mob3",       "Mob3Lv", "Mob4",     "Mob4Lv"};
const char* const kNameColumns[] = {"Name", "Name_Japanese", "Name_English"};

struct StageFile {
    std::string path;
    bool campaign;
};

std::vector<StageFile> AllStageFiles() {
    std::vector<StageFile> files;
    for (int a = 0; a < 4; ++a)
        files.push_back({"tables/Stage_Area" + std::to_string(a) + ".json", true});
    for (int t = 0; t < 9; ++t)
        files.push_back({"tables/Stage_Event" + std::to_string(t) + ".json", false});
    files.push_back({"tables/Stage_Dungeon0.json", false});
    return files;
}

// The rows of a table as the import keeps them: from element 1 on, those with a "Name" cell.
std::vector<json> Rows(const json& file) {
    std::vector<json> rows;
    for (std::size_t k = 1; k < file.size(); ++k) {
        if (file[k].is_object() && !file[k].value("Name", std::string()).empty()) rows.push_back(file[k]);
    }
    return rows;
}

// Every EnemyId the battle can draw for the stage's slots: Random 0 the slot's own column, 1 (or
// below 0) any of the four columns, 2 or more the slot's id moved by 0 to Random - 1 (up for ids
// of 1 or more, down for ids of 0 or less).
std::set<int> PossibleIds(const json& row) {
    const int count = row["MobCount"].get<int>();
    const int random = row["Random"].get<int>();
    std::vector<int> mobs;
    for (int s = 1; s <= 4; ++s)
        mobs.push_back(row["Mob" + std::to_string(s)].get<int>());
    std::set<int> ids;
    for (int slot = 0; slot < count && slot < 4; ++slot) {
        if (random == 0) {
            ids.insert(mobs[static_cast<std::size_t>(slot)]);
        } else if (random == 1 || random < 0) {
            ids.insert(mobs.begin(), mobs.end());
        } else {
            const int base = mobs[static_cast<std::size_t>(slot)];
            for (int r = 0; r < random; ++r)
                ids.insert(base >= 1 ? base + r : base - r);
        }
    }
    return ids;
}

class StageTablesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        monsters_ = Count("tables/BossCharaData.json");
        members_ = Count("tables/NPCCharaData.json");
        heroes_ = Count("tables/HeroCharaData.json");
    }

    static int Count(const std::string& path) { return static_cast<int>(Rows(LoadContent(path)).size()); }

    // Whether an EnemyId names an existing row: a monster, a member (-1 to -99) or a class.
    static bool Exists(int id) {
        if (id >= 0) return id < monsters_;
        if (id >= -99) return -id - 1 < members_;
        return -id - 100 < heroes_;
    }

    static int monsters_;
    static int members_;
    static int heroes_;
};

int StageTablesTest::monsters_ = 0;
int StageTablesTest::members_ = 0;
int StageTablesTest::heroes_ = 0;

TEST_F(StageTablesTest, EveryRowParsesInPlaceWithIntegerCellsAndThreeNames) {
    for (const StageFile& f : AllStageFiles()) {
        const json file = LoadContent(f.path);
        ASSERT_TRUE(file.is_array() && file.size() >= 2) << f.path << " is missing or has no rows";
        const auto rows = Rows(file);
        // A row without a name would be dropped and shift every later stage.
        ASSERT_EQ(rows.size(), file.size() - 1) << f.path;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const json& row = rows[k];
            const std::string what = f.path + " stage " + std::to_string(k);
            ASSERT_TRUE(row.contains("Row") && row["Row"].is_number_integer()) << what;
            EXPECT_EQ(row["Row"].get<int>(), static_cast<int>(k)) << what << " is out of place";
            for (const char* column : kIntColumns) {
                ASSERT_TRUE(row.contains(column) && row[column].is_number_integer()) << what << " " << column;
            }
            std::set<std::string> names;
            for (const char* column : kNameColumns) {
                ASSERT_TRUE(row.contains(column) && row[column].is_string()) << what << " " << column;
                const std::string name = row[column].get<std::string>();
                EXPECT_FALSE(name.empty()) << what << " " << column;
                for (char c : name)
                    EXPECT_GE(static_cast<unsigned char>(c), 0x20) << what << " " << column;
                names.insert(name);
            }
            EXPECT_EQ(names.size(), 3u) << what << ": a name was left untranslated";
            EXPECT_GE(row["MobCount"].get<int>(), 1) << what;
            EXPECT_LE(row["MobCount"].get<int>(), 4) << what;
            EXPECT_GE(row["Level"].get<int>(), 1) << what;
            EXPECT_GE(row["Gold"].get<int>(), 0) << what;
        }
    }
}

TEST_F(StageTablesTest, EveryEnemyAStageCanDrawExists) {
    ASSERT_GE(monsters_, 56);
    ASSERT_GE(members_, 35);
    ASSERT_GE(heroes_, 40);
    for (const StageFile& f : AllStageFiles()) {
        const auto rows = Rows(LoadContent(f.path));
        for (std::size_t k = 0; k < rows.size(); ++k) {
            for (int id : PossibleIds(rows[k])) {
                EXPECT_TRUE(Exists(id))
                    << f.path << " stage " << k << " can draw EnemyId " << id << ", which names no row";
            }
        }
    }
}

TEST_F(StageTablesTest, PossibleIdsFollowTheDrawRules) {
    // The rule the check above relies on, against rows whose draws are known.
    json row = {{"MobCount", 2}, {"Random", 3}, {"Mob1", 0},  {"Mob2", 12},
                {"Mob3", 7},     {"Mob4", 9},   {"Mob1Lv", 1}};
    EXPECT_EQ(PossibleIds(row), (std::set<int>{0, -1, -2, 12, 13, 14}));
    row["Random"] = 1;
    EXPECT_EQ(PossibleIds(row), (std::set<int>{0, 12, 7, 9}));
    row["Random"] = 0;
    EXPECT_EQ(PossibleIds(row), (std::set<int>{0, 12}));
    row["Random"] = -2;
    row["MobCount"] = 1;
    EXPECT_EQ(PossibleIds(row), (std::set<int>{0, 12, 7, 9}));
}

TEST_F(StageTablesTest, CampaignRowsOpenWithAMonsterAndMonsterRowsOnly) {
    // The mission list names Mob1 from the monster table, and a kill of a member or class form is
    // never recorded, so campaign stages fight monsters.
    for (const StageFile& f : AllStageFiles()) {
        if (!f.campaign) continue;
        const auto rows = Rows(LoadContent(f.path));
        for (std::size_t k = 0; k < rows.size(); ++k) {
            EXPECT_GE(rows[k]["Mob1"].get<int>(), 0) << f.path << " stage " << k;
            for (int id : PossibleIds(rows[k]))
                EXPECT_GE(id, 0) << f.path << " stage " << k;
        }
    }
}

TEST_F(StageTablesTest, AreasHoldTheStagesTheRulesCount) {
    // Area 0: event 16 and the second area after stage 31 won (nowStage above 30), member 26 at
    // StageLimit[0] 60; area 1: the third area after stage 41; area 2: the fourth area after stage
    // 52, member 29 at StageLimit[2] 70; area 3: event 21 after stage 21. A saved stage is 0 to 99.
    const std::size_t minimum[] = {61, 42, 71, 22};
    for (int a = 0; a < 4; ++a) {
        const auto rows = Rows(LoadContent("tables/Stage_Area" + std::to_string(a) + ".json"));
        EXPECT_GE(rows.size(), minimum[a]) << "area " << a;
        EXPECT_LE(rows.size(), 100u) << "area " << a;
        ASSERT_FALSE(rows.empty());
        EXPECT_GT(rows.back()["isBoss"].get<int>(), 0) << "area " << a << " must end with a boss stage";
        int previous = 0;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const int level = rows[k]["Level"].get<int>();
            EXPECT_GE(level, previous) << "area " << a << " stage " << k << ": levels must not fall";
            previous = level;
        }
    }
}

TEST_F(StageTablesTest, AreasPickUpWhereTheLastOneOpensThem) {
    // An area opens midway through the one before; its first stage should not be far below or
    // above the stage that opened it.
    const int opener[] = {31, 41, 52};
    for (int a = 0; a < 3; ++a) {
        const auto before = Rows(LoadContent("tables/Stage_Area" + std::to_string(a) + ".json"));
        const auto next = Rows(LoadContent("tables/Stage_Area" + std::to_string(a + 1) + ".json"));
        ASSERT_GT(before.size(), static_cast<std::size_t>(opener[a]));
        const int opened = before[static_cast<std::size_t>(opener[a])]["Level"].get<int>();
        const int first = next.front()["Level"].get<int>();
        EXPECT_LE(first, opened + 5) << "area " << a + 1;
        EXPECT_GE(first, opened - 10) << "area " << a + 1;
    }
}

TEST_F(StageTablesTest, SpecialTablesNameTheirMissionAndTheDungeonItsFloor) {
    // The banner of a special mission shows row 0's name whatever stage is drawn; the dungeon's
    // banner and score line put the floor in place of "[0]" in row 0's name.
    const json texts = LoadContent("texts/TextData.json");
    ASSERT_TRUE(texts.is_array());
    for (int t = 0; t < 9; ++t) {
        const auto rows = Rows(LoadContent("tables/Stage_Event" + std::to_string(t) + ".json"));
        ASSERT_FALSE(rows.empty()) << "mission " << t;
        const json& title = texts.at(static_cast<std::size_t>(321 + t));
        const json& first = rows.front();
        EXPECT_NE(title.value("English", std::string()).find(first.value("Name_English", std::string())),
                  std::string::npos)
            << "mission " << t << ": row 0 should carry the mission's name";
        EXPECT_NE(title.value("Korean", std::string()).find(first.value("Name", std::string())),
                  std::string::npos)
            << "mission " << t;
        EXPECT_NE(title.value("Japanese", std::string()).find(first.value("Name_Japanese", std::string())),
                  std::string::npos)
            << "mission " << t;
    }
    const auto dungeon = Rows(LoadContent("tables/Stage_Dungeon0.json"));
    ASSERT_FALSE(dungeon.empty());
    for (const char* column : kNameColumns) {
        EXPECT_NE(dungeon.front()[column].get<std::string>().find("[0]"), std::string::npos) << column;
    }
}

TEST_F(StageTablesTest, PaidMissionsPayGoldAndTheCampaignPaysMoreLater) {
    // Campaign stages, event missions and the Saturday and Sunday missions pay the stage gold.
    for (int t : {0, 1, 7, 8}) {
        for (const json& row : Rows(LoadContent("tables/Stage_Event" + std::to_string(t) + ".json")))
            EXPECT_GT(row["Gold"].get<int>(), 0) << "mission " << t;
    }
    int previousLast = 0;
    for (int a = 0; a < 4; ++a) {
        const auto rows = Rows(LoadContent("tables/Stage_Area" + std::to_string(a) + ".json"));
        ASSERT_FALSE(rows.empty());
        EXPECT_GT(rows.front()["Gold"].get<int>(), 0) << "area " << a;
        EXPECT_GT(rows.back()["Gold"].get<int>(), rows.front()["Gold"].get<int>()) << "area " << a;
        EXPECT_GE(rows.back()["Gold"].get<int>(), previousLast) << "area " << a;
        previousLast = rows.back()["Gold"].get<int>();
    }
}

}  // namespace
