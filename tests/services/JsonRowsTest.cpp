#include "services/JsonRows.h"

#include <gtest/gtest.h>

namespace services {
namespace {

TEST(JsonRowsTest, CellsReadAsText) {
    struct Case {
        const char* json;  // the cell as written in the answer
        const char* text;
    };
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
    EXPECT_EQ(result.rows[0].Columns(), (std::vector<std::string>{"Name", "HP", "Speed"}));
    EXPECT_EQ(result.rows[0].Get("HP"), "120");
    EXPECT_EQ(result.rows[0].Get("Speed"), "1.25");

    EXPECT_FALSE(result.rows[1].Has("Name"));
    EXPECT_FALSE(result.rows[1].Find("Name").has_value());
    EXPECT_EQ(result.rows[1].Get("Name"), "");
    EXPECT_TRUE(result.rows[1].Has("HP"));

    EXPECT_EQ(result.rows[2].Columns(), (std::vector<std::string>{"Name", "Zeta", "Alpha"}));
    EXPECT_FALSE(result.rows[2].Has("name"));  // titles match exactly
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
    };
    for (const Case& c : cases) {
        const auto result = JsonRows::Parse(c.text);
        EXPECT_FALSE(result) << c.text;
        EXPECT_TRUE(result.rows.empty()) << c.text;
        EXPECT_NE(result.error.find(c.reasonPart), std::string::npos) << c.text << " gave: " << result.error;
    }
}

TEST(JsonRowsTest, TextThatIsNotUtf8FailsRatherThanGivingBrokenCells) {
    const auto result = JsonRows::Parse("[{\"Name\": \"\xff\xfe\"}]");
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
}

}  // namespace
}  // namespace services
