#include "services/JsonRows.h"

#include <gtest/gtest.h>

#include <string>

namespace services {
namespace {

TEST(JsonRowsTest, CellsReadAsText) {
    struct Case {
        const char* json;  // the cell as written in the answer
        const char* text;
    };
    // Numbers are the delicate part: 1e3 is whole and reads as 1000, while 18446744073709551615,
    // the largest unsigned 64-bit value, must not pass through a double. The last case joins the
    // surrogate pair d83d dc09 into the single character U+1F409.
    const Case cases[] = {
        {R"("Fire Mage")", "Fire Mage"},
        {R"("")", ""},
        {R"("12")", "12"},
        {"1", "1"},
        {"-20", "-20"},
        {"0", "0"},
        {"1.0", "1"},  // a whole number never shows a decimal point
        {"150.00", "150"},
        {"0.5", "0.5"},
        {"-0.125", "-0.125"},
        {"0.1", "0.1"},
        {"3.14159", "3.14159"},
        {"1e3", "1000"},
        {"2.5e-7", "2.5e-07"},
        {"9007199254740993", "9007199254740993"},  // beyond a double's integers, still exact
        {"18446744073709551615", "18446744073709551615"},
        {"true", "True"},
        {"false", "False"},
        {"null", ""},
        {R"([1,"a"])", R"([1,"a"])"},
        {R"("\u00e9\ud55c\u5b57 \ud83d\udc09")", "é한字 \U0001F409"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"([{"Cell": )") + c.json + "}]";
        const JsonRows::Result result = JsonRows::Parse(text);
        ASSERT_TRUE(result) << c.json << ": " << result.error;
        ASSERT_EQ(result.rows.size(), 1u);
        EXPECT_EQ(result.rows[0].Get("Cell"), c.text) << c.json;
    }
}

TEST(JsonRowsTest, RowsKeepTheirColumnsInOrderAndMissingColumnsShow) {
    const auto result = JsonRows::Parse(R"([
        {"Name": "Knight", "HP": 120, "Speed": 1.25},
        {"HP": 80},
        {"Name": "Archer", "Zeta": "z", "Alpha": "a"}
    ])");
    ASSERT_TRUE(result) << result.error;
    ASSERT_EQ(result.rows.size(), 3u);
    // Sorted keys would give HP, Name, Speed; the row must keep the order in which the object was
    // written.
    EXPECT_EQ(result.rows[0].Columns(), (std::vector<std::string>{"Name", "HP", "Speed"}));
    EXPECT_EQ(result.rows[0].Get("HP"), "120");
    EXPECT_EQ(result.rows[0].Get("Speed"), "1.25");

    EXPECT_FALSE(result.rows[1].Has("Name"));
    EXPECT_FALSE(result.rows[1].Find("Name").has_value());
    // Get returns empty text for a missing column as for an empty cell, so Has or Find is needed
    // to tell them apart.
    EXPECT_EQ(result.rows[1].Get("Name"), "");
    EXPECT_TRUE(result.rows[1].Has("HP"));

    EXPECT_EQ(result.rows[2].Columns(), (std::vector<std::string>{"Name", "Zeta", "Alpha"}));
    EXPECT_FALSE(result.rows[2].Has("name"));  // titles match exactly
}

// A column given twice keeps its first place and its last value; a cell that is an array or an
// object, in any row, reads as its JSON text while the other rows read as plain cells.
TEST(JsonRowsTest, RepeatedColumnsAndStructuredCellsInALongerTable) {
    const auto result = JsonRows::Parse(R"([
        {"A": 1, "B": "b", "A": 3},
        {"Name": "Knight", "HP": 120},
        {"Name": "Mage", "Tags": {"x": [1, 2.5, null]}, "HP": -4}
    ])");
    ASSERT_TRUE(result) << result.error;
    ASSERT_EQ(result.rows.size(), 3u);
    EXPECT_EQ(result.rows[0].Columns(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(result.rows[0].Get("A"), "3");
    EXPECT_EQ(result.rows[1].Get("HP"), "120");
    EXPECT_EQ(result.rows[2].Columns(), (std::vector<std::string>{"Name", "Tags", "HP"}));
    EXPECT_EQ(result.rows[2].Get("Tags"), R"({"x":[1,2.5,null]})");
    EXPECT_EQ(result.rows[2].Get("HP"), "-4");
}

TEST(JsonRowsTest, AnEmptyArrayIsATableOfNoRows) {
    const auto result = JsonRows::Parse(" [ ] ");
    EXPECT_TRUE(result);
    EXPECT_TRUE(result.rows.empty());
    EXPECT_TRUE(result.error.empty());
}

TEST(JsonRowsTest, AnythingButAnArrayOfObjectsFailsWithAReason) {
    struct Case {
        const char* text;
        const char* reasonPart;
    };
    const Case cases[] = {
        {R"({"Name": "Knight"})", "not an array of rows but object"},
        {R"("Incorrect Password.")", "not an array of rows but string"},
        {"Incorrect Password.", "not JSON"},
        {R"([{"Name": "Knight"}, 5])", "row 1 is not an object but number"},
        {R"([[1, 2]])", "row 0 is not an object but array"},
        {R"([{"Name": "Kni)", "not JSON"},
        {"", "not JSON"},
        {"[{}] trailing", "not JSON"},
        {"42", "not an array of rows but number"},
        {"null", "not an array of rows but null"},
        // A text that is not JSON says so, whatever shape its start has.
        {R"([5, {"Name": ])", "not JSON"},
        {R"({"Name": [1, 2], "HP": )", "not JSON"},
        // The first element that is not an object is named, nested ones and later ones aside.
        {R"([{"a": 1}, {"b": 2}, [{"c": 3}], "x"])", "row 2 is not an object but array"},
        {R"([{"a": 1}, true, {"b": [1]}])", "row 1 is not an object but boolean"},
        {R"({"rows": [{"Name": "Knight"}]})", "not an array of rows but object"},
    };
    for (const Case& c : cases) {
        const auto result = JsonRows::Parse(c.text);
        EXPECT_FALSE(result) << c.text;
        EXPECT_TRUE(result.rows.empty()) << c.text;
        EXPECT_NE(result.error.find(c.reasonPart), std::string::npos) << c.text << " gave: " << result.error;
    }
}

TEST(JsonRowsTest, TextThatIsNotUtf8FailsRatherThanGivingBrokenCells) {
    // The bytes ff and fe never occur in UTF-8.
    const auto result = JsonRows::Parse("[{\"Name\": \"\xff\xfe\"}]");
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
}

// n arrays, one inside the other, around `inner`.
std::string Nested(std::size_t n, const std::string& inner) {
    // For example, Nested(2, "7") gives [[7]].
    return std::string(n, '[') + inner + std::string(n, ']');
}

// Outside answers that must fail as data, never throw or overflow the stack.
TEST(JsonRowsTest, HostileAnswersFailAsUnreadableData) {
    struct Case {
        std::string text;
        const char* reasonPart;
    };
    // 1e400 exceeds the largest double, about 1.8e308, and such a number fails the whole text;
    // likewise 1e309 discards the good row before it. The run of 5000 opening braces is not valid
    // JSON either, yet its reason is the nesting, so depth has to be judged before syntax.
    const Case cases[] = {
        {"1e400", "not JSON"},
        {R"([{"Korean": 1e400}])", "not JSON"},
        {R"([{"Korean": -1e400}])", "not JSON"},
        {R"([{"HP": 1e308}, {"HP": 1e309}])", "not JSON"},
        // A cell nested 10,000 levels deep: about 20 KB of brackets.
        {"[{\"Name\": " + Nested(10000, "1") + "}]", "nested deeper than 64 levels"},
        {Nested(100000, ""), "nested deeper than 64 levels"},
        {"[{\"a\":" + std::string(5000, '{') + "}]", "nested deeper than 64 levels"},
        // One level past the limit: the table is level 1 and the row level 2.
        {"[{\"Name\": " + Nested(63, "") + "}]", "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        const auto result = JsonRows::Parse(c.text);
        EXPECT_FALSE(result) << c.text.substr(0, 40);
        EXPECT_TRUE(result.rows.empty());
        EXPECT_NE(result.error.find(c.reasonPart), std::string::npos)
            << c.text.substr(0, 40) << " gave: " << result.error;
    }
}

TEST(JsonRowsTest, NestingUpToTheLimitReads) {
    // 1 (table) + 1 (row) + 62 = 64 levels.
    const auto result = JsonRows::Parse("[{\"Name\": " + Nested(62, "7") + "}]");
    ASSERT_TRUE(result) << result.error;
    // An array cell reads as its own compact JSON text.
    EXPECT_EQ(result.rows[0].Get("Name"), Nested(62, "7"));
    // The largest doubles still read.
    const auto big = JsonRows::Parse(R"([{"HP": 1.7976931348623157e308, "Tiny": 4.9e-324}])");
    // 4.9e-324 is close to zero but still a double, so it must not count as out of range.
    ASSERT_TRUE(big) << big.error;
    EXPECT_EQ(big.rows[0].Get("HP"), "1.7976931348623157e+308");
}

TEST(JsonRowsTest, NestingDepthIgnoresBracketsInsideStrings) {
    struct Case {
        const char* text;
        std::size_t depth;
    };
    // The depth is the deepest point reached, so [][][] gives 1. In the fourth case the openers
    // run [ { [ { [ and give 5. An escaped quote does not end a string, and closing brackets
    // without an opener do not push the count below zero, so ]]]][ still gives 1.
    const Case cases[] = {
        {"", 0},
        {"42", 0},
        {"[]", 1},
        {R"([{"a": [1, {"b": []}]}])", 5},
        {R"(["[[[[", "{{{"])", 1},
        {R"(["\"[[[", "\\", [2]])", 2},
        {"[][][]", 1},
        {"]]]][", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonRows::NestingDepth(c.text), c.depth) << c.text;
}

}  // namespace
}  // namespace services
