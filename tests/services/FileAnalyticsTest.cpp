/*
 * Checks that analytics events are appended to a file as one JSON object per line. Events go in
 * through SendEvent, and the tests read the file back line by line and parse each line on its own.
 * A fixed clock makes the time field predictable.
 */
#include "services/FileAnalytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/FakeWallClock.h"
#include "support/TempFolder.h"

namespace services {
namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(FileAnalyticsTest, EachEventIsOneJsonLineAppended) {
    TempFolder folder;
    ScopedFakeClock clock(*engine::DateTime::FromParts(2024, 5, 1, 12, 30, 0));
    const auto file = folder / FileAnalytics::kFileName;
    {
        // This writer is gone before the next one opens the file, so the count of three lines
        // shows that opening does not truncate.
        FileAnalytics analytics(file);
        analytics.SendEvent("StageClear", {{"Stage", 3}, {"Area", 1}, {"Big", 5000000000LL}});
        analytics.SendEvent("HeroSummon");
    }
    FileAnalytics again(file);  // a later run appends
    again.SendEvent("Smite\"Refill\n", {{"Count", -2}});

    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u);
    // ordered_json keeps the order of the text, so the dump shows Stage, Area, Big as sent; plain
    // json would sort Area first.
    const auto first = nlohmann::ordered_json::parse(lines[0]);
    EXPECT_EQ(first["event"], "StageClear");
    EXPECT_EQ(first["time"], "2024-05-01 12:30:00");
    EXPECT_EQ(first["values"].dump(), R"({"Stage":3,"Area":1,"Big":5000000000})");

    const auto second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(second["event"], "HeroSummon");
    EXPECT_TRUE(second["values"].is_object());
    EXPECT_TRUE(second["values"].empty());

    const auto third = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(third["event"], "Smite\"Refill\n");  // quotes and line breaks stay inside the line
    EXPECT_EQ(third["values"]["Count"], -2);
}

TEST(FileAnalyticsTest, NamelessEventsAreDroppedAndUnwritableFilesLogged) {
    TempFolder folder;
    const auto file = folder / FileAnalytics::kFileName;
    FileAnalytics analytics(file);
    analytics.SendEvent("");
    EXPECT_FALSE(std::filesystem::exists(file));

    // The parent folder does not exist, and sending must not create it.
    FileAnalytics nowhere(folder / "missing" / "analytics.jsonl");
    nowhere.SendEvent("StageClear");  // logged, not thrown
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

}  // namespace
}  // namespace services
