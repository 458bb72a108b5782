/*
 * Checks that sheet rows from JSON fixtures reach the right fields of the character, stage,
 * achievement and event script tables. The column tests pair a column name with a field reader,
 * then compare each kept row with the sheet row it came from. Other tests put one bad cell into a
 * good sheet and expect the whole sheet to be refused, with the earlier contents untouched. The
 * rest cover lookups out of range, the choice of language, and the text forms of script commands
 * and achievement names.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/AchievementData.h"
#include "data/CharacterData.h"
#include "data/DataTestSupport.h"
#include "data/EventScriptData.h"
#include "data/StageData.h"
#include "data/StageManager.h"
#include "engine/TextUtil.h"
#include "support/FakeServices.h"
#include "support/HeadlessDriver.h"

namespace game {
namespace {

using data_test::FixtureRows;
using data_test::MakeRow;
using data_test::ScopedRecord;

class TableColumnsTest : public ::testing::Test {
protected:
    template <class T>
    T& Make(const char* name) {
        // Returns a reference to the new component; the test does not own it or delete it.
        return engine::CreateObject(name)->AddComponent<T>();
    }

    testing_support::FakeServices services;
    testing_support::HeadlessDriver driver;
};

// The sheet row that became kept row k (rows without "Name" and those before `first` skipped).
const services::JsonRows::Row& KeptSheetRow(const std::vector<services::JsonRows::Row>& rows,
                                            std::size_t first, int k) {
    int seen = -1;
    // Counts named rows from `first` until number k is reached. With first = 1 and no "Name" in
    // row 2, k = 0 gives sheet row 1 and k = 1 gives sheet row 3.
    for (std::size_t i = first; i < rows.size(); ++i) {
        if (rows[i].Has("Name") && ++seen == k) return rows[i];
    }
    ADD_FAILURE() << "no kept row " << k;
    // ADD_FAILURE marks the test failed but does not leave the function, which still has to return
    // a reference to something. The first row serves for that, so `rows` must not be empty.
    return rows.front();
}

double Cell(const services::JsonRows::Row& row, const char* column) {
    // A cell that does not parse turns into -12345, so it cannot pass by matching a field that was
    // left at 0.
    return engine::text::ParseDouble(row.Get(column)).value_or(-12345.0);
}

template <class Row>
struct NumberColumn {
    const char* column;
    // Reading through double lets whole-number and fractional fields share one list and one
    // comparison loop.
    std::function<double(const Row&)> field;
};

template <class Row>
struct TextColumn {
    const char* column;
    std::function<std::string(const Row&)> field;
};

// Builds one list entry from a column name and a CharacterSet member. The two are given separately
// because they often differ, as with "Size" and Scale.
#define NUM(col, member)                                                         \
    {                                                                            \
        col, [](const CharacterSet& r) { return static_cast<double>(r.member); } \
    }
#define TXT(col, member)                                    \
    {                                                       \
        col, [](const CharacterSet& r) { return r.member; } \
    }

// A column wired to the wrong field shows up here, because each field is compared with the cell of
// its own column, and the failure message names that column.
TEST_F(TableColumnsTest, CharacterColumnsReachTheirFields) {
    const std::vector<services::JsonRows::Row> sheet = FixtureRows("characters.json");
    auto& table = Make<CharacterData>("HeroCharaData");
    ASSERT_TRUE(table.SetCharacterData(sheet, false));
    ASSERT_EQ(table.CharacterDataTotal(), 2);

    const std::vector<NumberColumn<CharacterSet>> numbers = {
        NUM("ClassType", ClassType),
        NUM("Race", RaceType),
        NUM("Gender", Gender),
        NUM("Image", Image),
        NUM("Size", Scale),
        NUM("BaseHP", BaseHP),
        NUM("GrowHP", GrowHP),
        NUM("maxMP", maxMP),
        NUM("Stamina", maxStamina),
        NUM("Level", basicLevel),
        NUM("Faction", basicFaction),
        NUM("AttType", AttackType),
        NUM("Projectile", Projectile),
        NUM("AttEffect", AttackEffect),
        NUM("Attack", AttackPower),
        NUM("Magic", MagicPower),
        NUM("Range", AttackRange),
        NUM("Pdef", AttackDef),
        NUM("Mdef", MagicDef),
        NUM("Delay", WaitDelay),
        NUM("Speed", MoveSpeed),
        NUM("AttDly", AttackDelay),
        NUM("Combo", ComboRate),
        NUM("CritRate", CriticalRate),
        NUM("CritMulti", CriticalMultuplier),
        NUM("Skill1", Skill1),
        NUM("S1CD", Skill1Cooldown),
        NUM("S1Mana", Skill1Mana),
        NUM("S1Target", Skill1Target),
        NUM("S1Param", Skill1Param),
        NUM("S1PType", Skill1PType),
        NUM("S1Param2", Skill1Param2),
        NUM("S1Effect", Skill1Effect),
        NUM("Skill2", Skill2),
        NUM("S2CD", Skill2Cooldown),
        NUM("S2Mana", Skill2Mana),
        NUM("S2Target", Skill2Target),
        NUM("S2Param", Skill2Param),
        NUM("S2PType", Skill2PType),
        NUM("S2Param2", Skill2Param2),
        NUM("S2Effect", Skill2Effect),
        NUM("Join", Join),
    };
    const std::vector<TextColumn<CharacterSet>> texts = {
        TXT("Name", Name_Korean),
        TXT("Class", Class_Korean),
        TXT("S1Name", Skill1Name_Korean),
        TXT("S2Name", Skill2Name_Korean),
        TXT("Description", Description_Korean),
        TXT("Name_Japanese", Name_Japanese),
        TXT("Class_Japanese", Class_Japanese),
        TXT("S1Name_Japanese", Skill1Name_Japanese),
        TXT("S2Name_Japanese", Skill2Name_Japanese),
        TXT("Description_Japanese", Description_Japanese),
        TXT("Name_English", Name_English),
        TXT("Class_English", Class_English),
        TXT("S1Name_English", Skill1Name_English),
        TXT("S2Name_English", Skill2Name_English),
        TXT("Description_English", Description_English),
    };
    // There are 42 number columns and 15 text columns. The total is a constant, so adding an entry
    // to either list means raising it too.
    EXPECT_EQ(numbers.size() + texts.size(), 57u);  // every column of the sheet

    for (int k = 0; k < 2; ++k) {
        const std::shared_ptr<const CharacterSet> row = table.Row(k);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->Index, k);
        // The table numbers its kept rows from 0, so table row k has to be traced back to a sheet
        // position that also counts the skipped rows.
        const services::JsonRows::Row& source = KeptSheetRow(sheet, 1, k);
        for (const auto& c : numbers)
            EXPECT_FLOAT_EQ(c.field(*row), Cell(source, c.column)) << c.column;
        for (const auto& c : texts)
            EXPECT_EQ(c.field(*row), source.Get(c.column)) << c.column;
    }
    // Row 0 of the sheet is never read, and the row without "Name" takes no number.
    EXPECT_EQ(table.Row(0)->Name_Korean, "Alpha");
    EXPECT_EQ(table.Row(1)->Name_Korean, "Beta");
}

#undef NUM
#undef TXT

// In the fixture each text cell holds its own row and column name, so a getter reading the wrong
// column gives a visibly wrong string. The Korean name is the exception, plain "Beta". Language 5
// has no column of its own and reads the English one.
TEST_F(TableColumnsTest, CharacterTextsFollowTheLanguageRule) {
    auto& table = Make<CharacterData>("HeroCharaData");
    ASSERT_TRUE(table.SetCharacterData(FixtureRows("characters.json"), false));
    // Only a reference is kept, not the shared pointer, so the table must go on holding this row;
    // do not refill it within this test.
    const CharacterSet& row = *table.Row(1);
    struct Case {
        int language;
        const char* suffix;
    };
    for (const Case c : {Case{0, ""}, Case{1, "_English"}, Case{2, "_Japanese"}, Case{5, "_English"}}) {
        // The getters look at the language when they are called, so the same row object answers
        // differently under each record.
        ScopedRecord record(c.language);
        const std::string s = c.suffix;
        EXPECT_EQ(row.Name(), c.language == 0 ? "Beta" : "Beta:Name" + s);
        EXPECT_EQ(row.Class(), "Beta:Class" + s);
        EXPECT_EQ(row.Skill1Name(), "Beta:S1Name" + s);
        EXPECT_EQ(row.Skill2Name(), "Beta:S2Name" + s);
        EXPECT_EQ(row.Description(), "Beta:Description" + s);
    }
}

// A row number outside the table gives a null pointer, for negative numbers as well. Repeated
// requests for the same number log one line, and a different number logs its own.
TEST_F(TableColumnsTest, ARowOutOfRangeIsNoRowAndLoggedOnce) {
    auto& table = Make<CharacterData>("HeroCharaData");
    table.TableName = "Hero";
    ASSERT_TRUE(table.SetCharacterData(FixtureRows("characters.json"), false));
    EXPECT_FALSE(table.Row(2));
    EXPECT_FALSE(table.Row(2));
    EXPECT_FALSE(table.Row(-1));
    EXPECT_EQ(engine::Log::Count("No Character table \"Hero\" row 2 "), 1u);
    EXPECT_EQ(engine::Log::Count("No Character table \"Hero\" row -1 "), 1u);
}

struct BadCharacterCase {
    const char* name;
    const char* column;
    const char* cell;
    // The reason expected in the log after the row and column, so a case fails if the cell is
    // refused for some other reason.
    const char* why;
};

class BadCharacterTest : public TableColumnsTest, public ::testing::WithParamInterface<BadCharacterCase> {};

// The table is filled with a good sheet first, so the test can tell a refusal that keeps the old
// rows from one that empties the table or replaces only part of it.
TEST_P(BadCharacterTest, RefusesTheWholeTable) {
    const BadCharacterCase& c = GetParam();
    auto& table = Make<CharacterData>("HeroCharaData");
    ASSERT_TRUE(table.SetCharacterData(FixtureRows("characters.json"), false));
    std::vector<services::JsonRows::Row> sheet = FixtureRows("characters.json");
    sheet[3].Set(c.column, c.cell);
    EXPECT_FALSE(table.SetCharacterData(sheet, false));
    // The log gives the position in the sheet, here 3, and not the number in the table, where the
    // same row is 1.
    EXPECT_TRUE(engine::Log::Contains(std::string("row 3, column \"") + c.column + "\": " + c.why))
        << data_test::AllLogText();
    EXPECT_EQ(table.CharacterDataTotal(), 2);
    // The good sheet's value must still be there, including in the case that blanks this very
    // column.
    EXPECT_FLOAT_EQ(table.Row(1)->AttackPower, 2014.5f);
}

// The first four cells fail as numbers, and the last four are valid whole numbers that the
// column's own rule refuses. 1e300 is a valid double, so it is reported as out of range and not as
// text.
INSTANTIATE_TEST_SUITE_P(
    Cells, BadCharacterTest,
    ::testing::Values(
        BadCharacterCase{"TextInAnIntColumn", "BaseHP", "many", "\"many\" is not a whole number"},
        BadCharacterCase{"FractionInAnIntColumn", "Level", "2.5", "\"2.5\" is not a whole number"},
        BadCharacterCase{"EmptyNumber", "Attack", "", "\"\" is not a number"},
        BadCharacterCase{"HugeNumber", "Magic", "1e300", "\"1e300\" is out of range"},
        BadCharacterCase{"DamageKind", "AttType", "4", "damage kind out of range"},
        BadCharacterCase{"SkillKind", "Skill2", "20", "skill kind out of range"},
        BadCharacterCase{"TargetMode", "S1Target", "-1", "target mode out of range"},
        BadCharacterCase{"Picture", "Image", "-2", "negative picture number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableColumnsTest, AMissingNumberColumnRefusesTheTable) {
    auto& table = Make<CharacterData>("HeroCharaData");
    std::vector<services::JsonRows::Row> sheet = FixtureRows("characters.json");
    // The row is copied without GrowHP so that the column is absent. An absent column is reported
    // as "missing", while an empty cell is reported as not being a number.
    services::JsonRows::Row shorter;
    for (const std::string& column : sheet[1].Columns()) {
        if (column != "GrowHP") shorter.Set(column, sheet[1].Get(column));
    }
    sheet[1] = shorter;
    EXPECT_FALSE(table.SetCharacterData(sheet, false));
    EXPECT_TRUE(engine::Log::Contains("row 1, column \"GrowHP\": missing"));
    // No good sheet was loaded before this one, so after the refusal the table is still empty.
    EXPECT_EQ(table.CharacterDataTotal(), 0);
}

TEST_F(TableColumnsTest, StageColumnsReachTheirFields) {
    const std::vector<services::JsonRows::Row> sheet = FixtureRows("stages.json");
    auto& table = Make<StageData>("Area0");
    ASSERT_TRUE(table.SetStageData(sheet, false));
    EXPECT_TRUE(table.loadOK);
    ASSERT_EQ(table.StageDataTotal(), 4);

    using S = StageSet;
    const std::vector<NumberColumn<S>> numbers = {
        {"Level", [](const S& r) { return r.StageLevel; }},
        {"Random", [](const S& r) { return r.Random; }},
        {"Background", [](const S& r) { return r.Background; }},
        {"Music", [](const S& r) { return r.BGM; }},
        {"MobCount", [](const S& r) { return r.MobCount; }},
        {"Flag", [](const S& r) { return r.EventFlag; }},
        {"Gold", [](const S& r) { return r.Gold; }},
        {"Drop1", [](const S& r) { return r.Drop1; }},
        {"Drop2", [](const S& r) { return r.Drop2; }},
        {"Mob1", [](const S& r) { return r.Mob1; }},
        {"Mob1Lv", [](const S& r) { return r.Mob1Level; }},
        {"Mob2", [](const S& r) { return r.Mob2; }},
        {"Mob2Lv", [](const S& r) { return r.Mob2Level; }},
        {"Mob3", [](const S& r) { return r.Mob3; }},
        {"Mob3Lv", [](const S& r) { return r.Mob3Level; }},
        {"Mob4", [](const S& r) { return r.Mob4; }},
        {"Mob4Lv", [](const S& r) { return r.Mob4Level; }},
    };
    const std::vector<TextColumn<S>> texts = {
        {"Name", [](const S& r) { return r.StageName_Korean; }},
        {"Name_English", [](const S& r) { return r.StageName_English; }},
        {"Name_Japanese", [](const S& r) { return r.StageName_Japanese; }},
    };
    // "isBoss" cells 0, -1, 1 and 2.
    const bool boss[] = {false, false, true, true};
    for (int k = 0; k < 4; ++k) {
        const std::shared_ptr<const StageSet> row = table.Stage(k);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->StageIndex, k);
        EXPECT_EQ(row->isBoss, boss[k]) << k;
        const services::JsonRows::Row& source = KeptSheetRow(sheet, 1, k);
        for (const auto& c : numbers)
            EXPECT_EQ(c.field(*row), Cell(source, c.column)) << c.column;
        for (const auto& c : texts)
            EXPECT_EQ(c.field(*row), source.Get(c.column)) << c.column;
    }
    {
        // The record lives only inside this block. Once both blocks have closed there is no
        // record, and the name is the Korean one again.
        ScopedRecord english(1);
        EXPECT_EQ(table.Stage(2)->StageName(), "Third:en");
    }
    {
        ScopedRecord japanese(2);
        EXPECT_EQ(table.Stage(2)->StageName(), "Third:ja");
    }
    EXPECT_EQ(table.Stage(2)->StageName(), "Third");
    EXPECT_FALSE(table.Stage(4));
}

// A stage row has columns for four enemies, Mob1 to Mob4, so a count of 5 has no column to read
// from, and a count of 0 is refused as well.
TEST_F(TableColumnsTest, AStageOfNoEnemiesOrFiveIsRefused) {
    auto& table = Make<StageData>("Area0");
    for (const char* count : {"0", "5"}) {
        // Each count starts from a fresh copy of the fixture, so the changed cell is the one
        // difference from a good sheet.
        std::vector<services::JsonRows::Row> sheet = FixtureRows("stages.json");
        sheet[2].Set("MobCount", count);
        EXPECT_FALSE(table.SetStageData(sheet, false)) << count;
    }
    EXPECT_FALSE(table.loadOK);
    EXPECT_EQ(table.StageDataTotal(), 0);
}

TEST_F(TableColumnsTest, StageManagerLooksUpTablesWithinItsLists) {
    auto& manager = Make<StageManager>("Stages");
    auto& area0 = Make<StageData>("Area0");
    auto& event3 = Make<StageData>("Event3");
    auto& dungeon = Make<StageData>("Dungeon");
    manager.Area = {&area0};
    // Slots 0 to 2 are deliberately null. An empty slot and an index past the end of the list both
    // answer nullptr.
    manager.EventArea = {nullptr, nullptr, nullptr, &event3};
    manager.Dungeon = {&dungeon};
    EXPECT_EQ(manager.AreaTable(0), &area0);
    EXPECT_EQ(manager.AreaTable(1), nullptr);
    EXPECT_EQ(manager.AreaTable(-1), nullptr);
    EXPECT_EQ(manager.EventAreaTable(3), &event3);
    EXPECT_EQ(manager.EventAreaTable(0), nullptr);
    EXPECT_EQ(manager.EventAreaTable(9), nullptr);
    EXPECT_EQ(manager.DungeonTable(), &dungeon);
    EXPECT_EQ(engine::Log::Count("No Stage table area 1 "), 1u);
    // The list itself is not edited. Once the object is destroyed and a step has run, slot 3 must
    // answer nullptr like an empty slot, not a pointer to the dead table.
    engine::Destroy(&event3.object());
    driver.Step();
    EXPECT_EQ(manager.EventAreaTable(3), nullptr);
}

// Unlike the character and stage sheets, this one is read from its first row, so table row k is
// sheet row k and no offset is needed.
TEST_F(TableColumnsTest, AchievementColumnsReachTheirFieldsFromRowZero) {
    // The codes come from the settings, so test codes are put there before the table is filled and
    // before AchieveCode is asked.
    data_test::SetTestAchievementCodes(services.settings());
    const std::vector<services::JsonRows::Row> sheet = FixtureRows("achievements.json");
    auto& table = Make<AchievementData>("AchievementData");
    ASSERT_TRUE(table.SetAchievementData(sheet, false));
    EXPECT_TRUE(table.loadOK);
    ASSERT_EQ(table.AchievementDataTotal(), 40);
    for (int k = 0; k < 40; ++k) {
        const std::shared_ptr<const AchievementSet> row = table.Row(k);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->index, k);
        EXPECT_EQ(row->Name, sheet[static_cast<std::size_t>(k)].Get("Name"));
        EXPECT_EQ(row->Code, AchievementData::AchieveCode(k));
        // The fixture's gold rises with the row, from 100 in row 0 to 4000 in row 39, so a shifted
        // row would be noticed.
        EXPECT_EQ(row->Gold, 100 * (k + 1));
    }
    // The named constant must stand for the last of the 40 rows; the number after it has no code
    // and gives an empty string.
    EXPECT_EQ(AchievementData::AchieveCode(achievementCampaign4Cleared), "test.achievement.39");
    EXPECT_EQ(AchievementData::AchieveCode(40), "");
    EXPECT_EQ(AchieveNameText(achievementFailed5LasthitInARaw), "achievementFailed5LasthitInARaw");
    EXPECT_EQ(AchieveNameFromText("achievementVorsenMaxStock"), achievementVorsenMaxStock);
}

TEST_F(TableColumnsTest, ScriptColumnsReachTheirLines) {
    auto& scene = Make<EventScriptData>("Scene");
    // This title is set beforehand to show that a Title line in the script overwrites it.
    scene.Title_English = "Delivered title";
    ASSERT_TRUE(scene.setData(FixtureRows("script.json")));
    ASSERT_EQ(scene.LineCount(), 5);
    EXPECT_EQ(scene.ScriptTotal, 5);
    EXPECT_TRUE(scene.updated);

    const EventScriptData::ColumnSet c = scene.Data();
    // The script is held as parallel arrays, one per column, and the same index in each belongs to
    // the same line. All of them must therefore have one entry per line, also where a line has
    // nothing for a column.
    EXPECT_EQ(c->Data_Cmd, (std::vector<CMD>{CMD::Title, CMD::Talk, CMD::None, CMD::Button, CMD::Title}));
    EXPECT_EQ(c->Data_Chara, (std::vector<int>{0, 2, 0, 1, 0}));
    EXPECT_EQ(c->Data_Int1, (std::vector<int>{0, 5, 0, 0, 0}));
    EXPECT_EQ(c->Data_Int2, (std::vector<int>{0, -6, 0, 0, 0}));
    EXPECT_EQ(c->Data_x, (std::vector<float>{0, 1.5f, 0, 0, 0}));
    EXPECT_EQ(c->Data_y, (std::vector<float>{0, -2.25f, 0, 0, 0}));
    EXPECT_EQ(c->Data_time, (std::vector<float>{0, 0.75f, 0, 0, 0}));
    EXPECT_EQ(c->Data_Text_Korean[2], "no command");
    EXPECT_EQ(c->Data_Text_English[2], "");
    EXPECT_EQ(c->Data_Text_Japanese[1], "言葉");

    // Line collects one index across the arrays into a single value; an index past the end gives
    // an empty optional.
    const std::optional<ScriptLine> line = scene.Line(1);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Cmd, CMD::Talk);
    EXPECT_EQ(line->Int2, -6);
    EXPECT_FLOAT_EQ(line->time, 0.75f);
    EXPECT_FALSE(scene.Line(5));

    // The last Title line names the scene.
    EXPECT_EQ(scene.Title(), "끝 제목");
    {
        ScopedRecord english(1);
        EXPECT_EQ(scene.Title(), "Last title");
        EXPECT_EQ(scene.Data_Text(1), "Words");
        // The line was taken before this record existed, yet it answers in English: it carries the
        // texts of the languages and chooses when asked.
        EXPECT_EQ(line->Text(), "Words");
    }
    {
        ScopedRecord japanese(2);
        EXPECT_EQ(scene.Title(), "最後の題");
        EXPECT_EQ(scene.Data_Text(1), "言葉");
    }
    // A line number past the end gives an empty text, so callers need not check the range first.
    EXPECT_EQ(scene.Data_Text(7), "");
    EXPECT_TRUE(engine::Log::Contains("Command = Button"));
    EXPECT_TRUE(engine::Log::Contains("ScriptTotal = 5"));
}

TEST_F(TableColumnsTest, AScriptWithoutTitleLinesKeepsItsTitles) {
    auto& scene = Make<EventScriptData>("Scene");
    scene.Title_Korean = "전달된 제목";
    // Neither row has number columns, and the script is still accepted, unlike a character sheet
    // that lacks one. The second row gives its command as a number and has no text. Two rows make
    // two lines, so the first sheet row is not skipped here.
    ASSERT_TRUE(scene.setData({MakeRow({{"Cmd", "Talk"}, {"Korean", "a"}}), MakeRow({{"Cmd", "0"}})}));
    EXPECT_EQ(scene.Title(), "전달된 제목");
    EXPECT_EQ(scene.LineCount(), 2);
}

struct BadScriptCase {
    const char* name;
    const char* column;
    const char* cell;
};

class BadScriptTest : public TableColumnsTest, public ::testing::WithParamInterface<BadScriptCase> {};

TEST_P(BadScriptTest, RefusesTheWholeScript) {
    const BadScriptCase& c = GetParam();
    auto& scene = Make<EventScriptData>("Scene");
    ASSERT_TRUE(scene.setData(FixtureRows("script.json")));
    std::vector<services::JsonRows::Row> sheet = FixtureRows("script.json");
    sheet[1].Set(c.column, c.cell);
    EXPECT_FALSE(scene.setData(sheet));
    EXPECT_TRUE(engine::Log::Contains(std::string("row 1, column \"") + c.column + "\""));
    EXPECT_EQ(scene.Line(1)->Chara, 2);
}

// Command names are matched by exact case, and an empty command cell is an error, not a line
// without a command.
INSTANTIATE_TEST_SUITE_P(Cells, BadScriptTest,
                         ::testing::Values(BadScriptCase{"UnknownCommand", "Cmd", "Dance"},
                                           BadScriptCase{"CommandInTheWrongCase", "Cmd", "talk"},
                                           BadScriptCase{"CommandNumberBeyondTheList", "Cmd", "20"},
                                           BadScriptCase{"EmptyCommand", "Cmd", ""},
                                           BadScriptCase{"TextInANumber", "x", "left"},
                                           BadScriptCase{"FractionInAnInteger", "Int1", "1.5"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CMDTest, NamesAndNumbersReadBack) {
    // The cast relies on the commands being numbered from 0 to kCMDCount - 1 without gaps. Each
    // must read back both from its name and from its decimal number.
    for (int i = 0; i < kCMDCount; ++i) {
        const CMD command = static_cast<CMD>(i);
        EXPECT_EQ(ParseCMD(CMDName(command)), command);
        EXPECT_EQ(ParseCMD(std::to_string(i)), command);
    }
    // The loop would pass with any set of distinct names, so one name is pinned to its spelling.
    EXPECT_EQ(CMDName(CMD::SFX), "SFX");
    EXPECT_EQ(ParseCMD("-1"), std::nullopt);
}

}  // namespace
}  // namespace game
