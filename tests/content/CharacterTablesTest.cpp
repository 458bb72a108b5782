// Checks of the delivered character tables and their sprite lists. The rows are written by hand,
// and the battle, the guild hall and the draws look rows up by number, so the checks look for a row
// out of place, a missing translation, a skill the battle cannot carry out or a stat that breaks
// the damage formula, and a picture that is not where the list says.

#include <gtest/gtest.h>

#include "content/ContentJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/CharacterColumns.h"

namespace {

using content_test::LoadContent;

using nlohmann::json;

enum class Table { Hero, Member, Monster };

struct TableFile {
    Table table;
    const char* rows;
    const char* sprites;
    std::size_t minimumRows;
};

const TableFile kTables[] = {
    {Table::Hero, "tables/HeroCharaData.json", "sprites/HeroSpriteData.json", 40},
    {Table::Member, "tables/NPCCharaData.json", "sprites/NPCSpriteData.json", 35},
    {Table::Monster, "tables/BossCharaData.json", "sprites/BossSpriteData.json", 56},
};

const char* const kTextColumns[] = {"Name", "Class", "Description"};

// The target modes each skill kind acts on and has a description text for.
const std::map<int, std::set<int>> kModesOfKind = {
    {1, {1, 4}},
    {2, {1, 4}},
    {3, {1, 4}},
    {4, {1, 4}},
    {5, {0, 2, 3}},
    {6, {0, 1, 2, 3, 4}},
    {7, {0, 1, 2, 3, 4}},
    {8, {0, 1, 2, 3, 4}},
    {9, {0, 1, 2, 3, 4}},
    {10, {0}},
    {11, {1, 4}},
    {12, {1, 4}},
    {13, {1}},
    {14, {0, 1, 2, 3, 4}},
    {15, {2, 3}},
    {16, {3}},
    {17, {3}},
    {18, {0, 2, 3}},
    {19, {1}},
};

// Projectiles 1 to 21 fly; entry 22 of the projectile list is the buff line, not a projectile.
constexpr int kLastProjectile = 21;
// The effect list's numbers run from 1 to 30.
constexpr int kLastEffect = 30;

bool HasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

std::string Blank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos ? std::string() : text;
}

class CharacterTablesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const TableFile& t : kTables) {
            files_[t.table] = LoadContent(t.rows);
            sprites_[t.table] = LoadContent(t.sprites);
        }
    }

    void SetUp() override {
        for (const TableFile& t : kTables) {
            ASSERT_TRUE(files_[t.table].is_array()) << t.rows << " is missing or not a JSON array";
            ASSERT_TRUE(sprites_[t.table].is_array()) << t.sprites << " is missing or not a JSON array";
        }
    }

    // Row k of a table is element k + 1: element 0 is never read.
    static std::size_t Count(Table t) { return files_[t].empty() ? 0 : files_[t].size() - 1; }
    static const json& Row(Table t, int k) { return files_[t].at(static_cast<std::size_t>(k) + 1); }
    static int Int(const json& row, const char* column) { return row.value(column, -99999); }
    static double Number(const json& row, const char* column) { return row.value(column, -99999.0); }

    static std::map<Table, json> files_;
    static std::map<Table, json> sprites_;
};

std::map<Table, json> CharacterTablesTest::files_;
std::map<Table, json> CharacterTablesTest::sprites_;

std::string What(const TableFile& t, int k) {
    return std::string(t.rows) + " row " + std::to_string(k);
}

TEST_F(CharacterTablesTest, RowsSitAtTheirNumberWithEveryColumn) {
    for (const TableFile& t : kTables) {
        ASSERT_GE(Count(t.table), t.minimumRows) << t.rows;
        const json& notes = files_[t.table][0];
        ASSERT_TRUE(notes.is_object());
        for (int k = 0; k < static_cast<int>(Count(t.table)); ++k) {
            const json& row = Row(t.table, k);
            ASSERT_TRUE(row.is_object()) << What(t, k);
            // A row that lost its place (a dropped or doubled row) no longer matches its number.
            EXPECT_EQ(Int(row, "Row"), k) << What(t, k) << " is out of place";
            // The import keeps only rows with a name; an empty one would shift every later row.
            EXPECT_FALSE(Blank(row.value("Name", std::string())).empty()) << What(t, k);
            for (auto it = notes.begin(); it != notes.end(); ++it) {
                EXPECT_TRUE(row.contains(it.key())) << What(t, k) << " has no column " << it.key();
            }
            EXPECT_EQ(row.size(), notes.size()) << What(t, k) << " has a column the notes do not list";
            for (const char* c : testing_support::kCharacterIntColumns) {
                EXPECT_TRUE(row.contains(c) && row[c].is_number_integer()) << What(t, k) << " " << c;
            }
            for (const char* c : testing_support::kCharacterFloatColumns) {
                EXPECT_TRUE(row.contains(c) && row[c].is_number()) << What(t, k) << " " << c;
            }
        }
    }
}

TEST_F(CharacterTablesTest, TextsInThreeLanguagesOnOneLine) {
    for (const TableFile& t : kTables) {
        for (int k = 0; k < static_cast<int>(Count(t.table)); ++k) {
            const json& row = Row(t.table, k);
            for (const char* suffix : testing_support::kLanguageSuffixes) {
                for (const char* column : kTextColumns) {
                    const std::string name = std::string(column) + suffix;
                    const std::string text = row.value(name, std::string());
                    EXPECT_FALSE(Blank(text).empty()) << What(t, k) << " " << name;
                    EXPECT_FALSE(HasControlCharacter(text)) << What(t, k) << " " << name;
                }
                for (int s = 1; s <= 2; ++s) {
                    const std::string name = "S" + std::to_string(s) + "Name" + suffix;
                    const std::string text = row.value(name, std::string());
                    const bool hasSkill = Int(row, s == 1 ? "Skill1" : "Skill2") != 0;
                    // A skill that exists is named; a row without a second skill names none.
                    EXPECT_EQ(!Blank(text).empty(), hasSkill) << What(t, k) << " " << name;
                    EXPECT_FALSE(HasControlCharacter(text)) << What(t, k) << " " << name;
                }
            }
            // The three languages are translations, not copies of one another.
            EXPECT_NE(row.value("Name", std::string()), row.value("Name_English", std::string()))
                << What(t, k);
            EXPECT_NE(row.value("Description", std::string()),
                      row.value("Description_Japanese", std::string()))
                << What(t, k);
        }
    }
}

struct SkillCells {
    int kind;
    int target;
    int mana;
    double cooldown;
    double param;
    int ptype;
    double param2;
    int effect;
};

SkillCells Skill(const json& row, int s) {
    const std::string p = "S" + std::to_string(s);
    return {row.value("Skill" + std::to_string(s), -1),
            row.value(p + "Target", -1),
            row.value(p + "Mana", -1),
            row.value(p + "CD", -1.0),
            row.value(p + "Param", 0.0),
            row.value(p + "PType", -999),
            row.value(p + "Param2", 0.0),
            row.value(p + "Effect", -1)};
}

bool ValidProjectile(int code) {
    return code >= -1 && code <= kLastProjectile;
}

// Returns what is wrong with a skill's parameters for its kind, or the empty text.
std::string SkillFault(const SkillCells& s) {
    const bool onHostiles = s.target == 1 || s.target == 4;
    switch (s.kind) {
        case 1:
        case 2:
        case 12:
            return s.param > 0 ? "" : "its amount must be above 0";
        case 3:
        case 4: {
            if (s.param <= 0) return "its damage must be above 0";
            const int code = s.ptype >= 100 ? s.ptype % 100 : s.ptype;
            if (s.ptype < -1 || !ValidProjectile(code)) return "no such projectile";
            if (s.ptype >= 100 && code == 0) return "a splash needs a projectile number";
            return "";
        }
        case 5:
            // A walking heal would run at the enemy first; none of the rows means that.
            if (s.param2 != 0) return "a heal is cast from where the healer stands (Param2 0)";
            return s.param > 0 ? "" : "it must heal";
        case 6:
            if (s.ptype < 1 || s.ptype > 6) return "buff type out of 1 to 6";
            if (s.param2 <= 0) return "the buff needs a duration";
            if (s.param == 0) return "the buff changes nothing";
            // A negative amount on friends or a positive one on foes helps the wrong side.
            return (s.param < 0) == onHostiles ? "" : "amount has the wrong sign for its targets";
        case 7:
        case 8:
        case 9:
            if (s.param == 0) return "it changes nothing";
            if (s.kind == 9 && std::abs(s.param) >= 50) return "haste or slow of 50% or more";
            return (s.param < 0) == onHostiles ? "" : "amount has the wrong sign for its targets";
        case 10:
        case 11:
        case 18:
            return s.param > 0 && s.param <= 5 ? "" : "duration out of 0 to 5 seconds";
        case 13:
            return s.param > 0 && s.param <= 10 ? "" : "duration out of 0 to 10 seconds";
        case 14:
            return s.param >= 0 && s.param2 >= 0 ? "" : "a dispel cannot take HP or MP";
        case 15:
            return s.param > 0 && s.param <= 100 ? "" : "revival share out of 1 to 100 percent";
        case 16:
            // The share grows with the level up to double; more than half would take everything.
            return s.param > 0 && s.param <= 0.5 ? "" : "absorb share out of 0 to 0.5";
        case 17:
            return s.param > 0 && s.param <= 0.25 ? "" : "cooldown cut out of 0 to 0.25";
        case 19:
            return "";
        default:
            return "unknown kind";
    }
}

TEST_F(CharacterTablesTest, SkillsAreOnesTheBattleCanCarryOut) {
    std::set<int> kindsSeen;
    for (const TableFile& t : kTables) {
        for (int k = 0; k < static_cast<int>(Count(t.table)); ++k) {
            const json& row = Row(t.table, k);
            for (int s = 1; s <= 2; ++s) {
                const SkillCells cells = Skill(row, s);
                const std::string what = What(t, k) + " skill " + std::to_string(s);
                if (s == 2 && cells.kind == 0) {
                    // The form of a missing second skill: every number 0, so it reads as no skill.
                    EXPECT_TRUE(cells.target == 0 && cells.mana == 0 && cells.cooldown == 0 &&
                                cells.param == 0 && cells.ptype == 0 && cells.param2 == 0 &&
                                cells.effect == 0)
                        << what;
                    continue;
                }
                ASSERT_TRUE(kModesOfKind.count(cells.kind) == 1) << what << ": kind " << cells.kind;
                kindsSeen.insert(cells.kind);
                EXPECT_EQ(kModesOfKind.at(cells.kind).count(cells.target), 1u)
                    << what << ": kind " << cells.kind << " does not act on target mode " << cells.target;
                EXPECT_EQ(SkillFault(cells), "") << what << " (kind " << cells.kind << ")";
                EXPECT_GE(cells.cooldown, 3) << what << ": the battle never restarts a skill sooner";
                EXPECT_GE(cells.mana, 0) << what;
                EXPECT_TRUE(cells.effect >= 0 && cells.effect <= kLastEffect) << what;
                if (t.table != Table::Monster) {
                    // Party fighters pay mana: a skill dearer than the whole pool is never cast.
                    EXPECT_LE(cells.mana, Int(row, "maxMP")) << what;
                    // A party caster would raise a foe on the enemy side, and a member's absorb
                    // would fell the other members.
                    EXPECT_NE(cells.kind, 19) << what;
                    if (t.table == Table::Member) {
                        EXPECT_NE(cells.kind, 16) << what;
                    }
                } else {
                    // The main-target code is the party's; an enemy's focus would turn it on its own side.
                    EXPECT_NE(cells.kind, 13) << what;
                    EXPECT_EQ(cells.mana, 0) << what << ": enemies pay no mana";
                }
            }
            EXPECT_NE(Skill(row, 1).kind, 0) << What(t, k) << " has no first skill";
        }
    }
    for (int kind = 1; kind <= 19; ++kind) {
        EXPECT_EQ(kindsSeen.count(kind), 1u) << "no row has a skill of kind " << kind;
    }
}

TEST_F(CharacterTablesTest, StatsFitTheBattle) {
    for (const TableFile& t : kTables) {
        for (int k = 0; k < static_cast<int>(Count(t.table)); ++k) {
            const json& row = Row(t.table, k);
            const std::string what = What(t, k);
            EXPECT_GT(Number(row, "Delay"), 0) << what;
            EXPECT_GT(Number(row, "AttDly"), 0) << what;
            EXPECT_GT(Number(row, "Speed"), 0) << what;
            EXPECT_GT(Number(row, "Size"), 0) << what;
            EXPECT_GE(Number(row, "Range"), 0.5) << what;
            EXPECT_GT(Int(row, "BaseHP"), 0) << what;
            EXPECT_GE(Int(row, "GrowHP"), 0) << what;
            EXPECT_GE(Int(row, "maxMP"), 0) << what;
            const int attackType = Int(row, "AttType");
            EXPECT_TRUE(attackType == 0 || attackType == 1) << what;
            EXPECT_GT(Number(row, attackType == 1 ? "Magic" : "Attack"), 0)
                << what << ": its basic attack does nothing";
            EXPECT_TRUE(ValidProjectile(Int(row, "Projectile"))) << what;
            EXPECT_TRUE(Int(row, "AttEffect") >= 0 && Int(row, "AttEffect") <= kLastEffect) << what;
            // Rates are chances in 100: a rate written as a fraction would never come up.
            EXPECT_TRUE(Number(row, "CritRate") >= 1 && Number(row, "CritRate") <= 50) << what;
            EXPECT_TRUE(Number(row, "Combo") >= 1 && Number(row, "Combo") <= 50) << what;
            EXPECT_TRUE(Number(row, "CritMulti") >= 1.2 && Number(row, "CritMulti") <= 3) << what;
            EXPECT_GE(Number(row, "Pdef"), 0) << what;
            EXPECT_GE(Number(row, "Mdef"), 0) << what;
            EXPECT_GE(Int(row, "Level"), 0) << what;
        }
    }
}

// A physical strike against a defence, as the battle reduces it.
double Reduced(double damage, double defence) {
    return damage * 100 / (defence + 100);
}

TEST_F(CharacterTablesTest, FirstBattlesCanBeWonButNotInOneBlow) {
    // The starting class and the starting members against the first-area monsters at level 2.
    std::vector<const json*> party = {&Row(Table::Hero, 0)};
    for (int k = 0; k < static_cast<int>(Count(Table::Member)); ++k) {
        if (Int(Row(Table::Member, k), "Join") == 1) party.push_back(&Row(Table::Member, k));
    }
    for (int m : {0, 1, 2, 16, 40, 45}) {
        const json& monster = Row(Table::Monster, m);
        const int level = 2 + Int(monster, "Level");
        const double monsterHP = Int(monster, "BaseHP") + Int(monster, "GrowHP") * level;
        const double monsterPower = std::max<double>(Number(monster, "Attack"), level);
        for (const json* fighter : party) {
            const bool magic = Int(*fighter, "AttType") == 1;
            const double power = Number(*fighter, magic ? "Magic" : "Attack");
            const double hit = Reduced(power, Number(monster, magic ? "Mdef" : "Pdef"));
            const double hitsToKill = monsterHP / hit;
            EXPECT_GE(hitsToKill, 2) << "monster " << m << " falls to one strike of "
                                     << fighter->value("Name_English", "");
            EXPECT_LE(hitsToKill, 25)
                << "monster " << m << " outlasts " << fighter->value("Name_English", "");
            const double fighterHP =
                Int(*fighter, "BaseHP") + Int(*fighter, "GrowHP") * Int(*fighter, "Level");
            const double hitsToFall = fighterHP / Reduced(monsterPower, Number(*fighter, "Pdef"));
            EXPECT_GE(hitsToFall, 8) << fighter->value("Name_English", "") << " falls too fast to monster "
                                     << m;
        }
    }
}

TEST_F(CharacterTablesTest, HeroClassesFitTheDrawsAndTheMatchup) {
    for (int k = 0; k < static_cast<int>(Count(Table::Hero)); ++k) {
        const json& row = Row(Table::Hero, k);
        const int classType = Int(row, "ClassType");
        EXPECT_TRUE(classType >= 1 && classType <= 4) << "hero class " << k << " has no matchup class";
        // Passed as a message-box icon, where 100 and above are member portraits.
        EXPECT_TRUE(Int(row, "Image") >= 0 && Int(row, "Image") <= 99) << "hero class " << k;
    }
}

TEST_F(CharacterTablesTest, GuildMembersFitTheirRoles) {
    const int count = static_cast<int>(Count(Table::Member));
    int joined = 0;
    std::set<int> genders;
    for (int k = 0; k < count; ++k) {
        const json& row = Row(Table::Member, k);
        const std::string what = "member " + std::to_string(k);
        EXPECT_GT(Int(row, "Stamina"), 0) << what;
        const int image = Int(row, "Image");
        EXPECT_TRUE(image >= 0 && image < 900) << what << ": passed as a message-box icon + 100";
        // Picture 34 is row 11's second picture, shown only while she is the spouse.
        EXPECT_NE(image, 34) << what;
        if (k != 34) {
            EXPECT_EQ(image, k) << what << ": the reveal shuffle shows picture r for row r";
        }
        const int level = Int(row, "Level");
        const int faction = Int(row, "Faction");
        EXPECT_TRUE(level >= 1 && level <= 99) << what;
        // The saved member code holds faction x 2000 + level x 2 + join; keep it in its range.
        EXPECT_TRUE(faction >= -500 && faction < 1000) << what;
        joined += Int(row, "Join") == 1 ? 1 : 0;
        EXPECT_TRUE(Int(row, "Join") == 0 || Int(row, "Join") == 1) << what;
        genders.insert(Int(row, "Gender"));
        EXPECT_EQ(Int(row, "Race") != 0, k >= 20 && k <= 29)
            << what << ": rows 20 to 29 are the ones who are not human";
        const int classType = Int(row, "ClassType");
        EXPECT_TRUE(classType >= 1 && classType <= 4) << what;
    }
    // A full party needs three members besides the guild master; a new guild stays small.
    EXPECT_GE(joined, 3);
    EXPECT_LE(joined, 5);
    EXPECT_EQ(genders, (std::set<int>{0, 1}));
    // Story events wait for these rows to pass a level or an affection; none may start past it.
    const struct {
        int row;
        int levelAbove;
        int affectionAbove;
    } storyRows[] = {{0, 20, 100000},   {1, 100000, 500}, {9, 30, 100000},
                     {11, 100000, 700}, {17, 30, 100000}, {26, 20, 100000}};
    for (const auto& s : storyRows) {
        ASSERT_LT(s.row, count);
        const json& row = Row(Table::Member, s.row);
        EXPECT_LE(Int(row, "Level"), s.levelAbove) << "member " << s.row;
        EXPECT_LE(Int(row, "Faction"), s.affectionAbove) << "member " << s.row;
    }
    // Rows granted only by story scenes or released later never start in the guild.
    for (int k = 20; k < count; ++k) {
        EXPECT_EQ(Int(Row(Table::Member, k), "Join"), 0) << "member " << k;
    }
}

TEST_F(CharacterTablesTest, MonstersFallIntoTheirKillFamilies) {
    std::set<int> families;
    for (int k = 0; k < static_cast<int>(Count(Table::Monster)); ++k) {
        const int race = Int(Row(Table::Monster, k), "Race");
        const bool goblinOrOrc = k >= 40 && k <= 55;
        const bool raceFamily = race == 1 || race == 3 || race == 4 || race == 5;
        // A race family overrides the row family, so goblins and orcs must have another race.
        EXPECT_NE(goblinOrOrc, raceFamily) << "monster " << k << " race " << race;
        if (raceFamily) families.insert(race);
        EXPECT_EQ(Int(Row(Table::Monster, k), "ClassType"), 0) << "monster " << k;
    }
    EXPECT_EQ(families, (std::set<int>{1, 3, 4, 5}));
}

std::vector<std::filesystem::path> PictureFolders() {
    const json settings = LoadContent("settings.json");
    std::vector<std::filesystem::path> folders;
    if (!settings.is_object()) return folders;
    std::stringstream list(settings.value("assets", json::object()).value("pictures", std::string()));
    std::string folder;
    while (std::getline(list, folder, ';')) {
        if (!folder.empty() && std::filesystem::is_directory(folder)) folders.emplace_back(folder);
    }
    return folders;
}

TEST_F(CharacterTablesTest, RowsPointAtListedPictures) {
    for (const TableFile& t : kTables) {
        const json& list = sprites_[t.table];
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_TRUE(list[i].is_string() && !list[i].get<std::string>().empty())
                << t.sprites << " entry " << i;
        }
        std::set<std::string> distinct;
        for (const auto& name : list)
            distinct.insert(name.dump());
        EXPECT_EQ(distinct.size(), list.size()) << t.sprites << ": two rows would share a picture";
        for (int k = 0; k < static_cast<int>(Count(t.table)); ++k) {
            EXPECT_LT(static_cast<std::size_t>(Int(Row(t.table, k), "Image")), list.size()) << What(t, k);
        }
    }
    // Every member row number has an entry, and entry 34 is row 11's second picture.
    EXPECT_GE(sprites_[Table::Member].size(), Count(Table::Member));
    EXPECT_GT(sprites_[Table::Member].size(), 34u);
}

TEST_F(CharacterTablesTest, ListedPicturesExistInTheArtPackage) {
    const std::vector<std::filesystem::path> folders = PictureFolders();
    if (folders.empty()) GTEST_SKIP() << "the art package is not installed; picture files not checked";
    for (const TableFile& t : kTables) {
        for (const auto& entry : sprites_[t.table]) {
            const std::string name = entry.get<std::string>();
            const bool found =
                std::any_of(folders.begin(), folders.end(), [&name](const std::filesystem::path& f) {
                    return std::filesystem::is_regular_file(f / name);
                });
            EXPECT_TRUE(found) << t.sprites << ": " << name << " is in none of the picture folders";
        }
    }
}

}  // namespace
