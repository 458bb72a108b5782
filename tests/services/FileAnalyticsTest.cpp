#include "services/FileAnalytics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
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
    EXPECT_TRUE(Lines(file).empty());

    FileAnalytics nowhere(folder / "missing" / "analytics.jsonl");
    nowhere.SendEvent("StageClear");  // logged, not thrown
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

// The line as the library writes it: the bytes every event line must keep.
std::string LibraryLine(const std::string& time, const std::string& name, const AnalyticsValues& values) {
    nlohmann::ordered_json line;
    line["time"] = time;
    line["event"] = name;
    nlohmann::ordered_json vals = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values)
        vals[key] = value;
    line["values"] = std::move(vals);
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

struct LineCase {
    const char* what;
    std::string name;
    AnalyticsValues values;
};

// Plain events and every kind of text that needs escaping or replacing, in names and in keys.
const LineCase kLineCases[] = {
    {"plain", "StageClear", {{"MaxLevel", 30}, {"LevelSum", 120}, {"Area", 103}}},
    {"no values", "HeroSummon", {}},
    {"extreme numbers", "Gold", {{"min", INT64_MIN}, {"max", INT64_MAX}, {"zero", 0}, {"neg", -7}}},
    {"a key given twice", "Twice", {{"a", 1}, {"b", 2}, {"a", 3}}},
    {"quote and backslash in the name", "Say \"hi\" \\ bye", {{"n", 1}}},
    {"a quote alone in a key", "Quotes", {{"say \"x\"", 1}}},
    {"a backslash alone in the name", "Back\\slash", {}},
    {"control characters in a key", "Tabs", {{"a\tb\nc\x01", 1}}},
    {"delete character", "Del\x7f", {{"k\x7f", 2}}},
    {"korean and japanese", "길드 ギルド", {{"용사", 4}}},
    {"not utf-8", "Bad\xff\xfe", {{"k\xc3", 5}}},
};

TEST(FileAnalyticsTest, LinesHoldTheLibrarysBytes) {
    ScopedFakeClock clock(*engine::DateTime::FromParts(2024, 5, 1, 12, 30, 0));
    for (const LineCase& c : kLineCases) {
        TempFolder folder;
        const auto file = folder / FileAnalytics::kFileName;
        FileAnalytics(file).SendEvent(c.name, c.values);
        const auto lines = Lines(file);
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0], LibraryLine("2024-05-01 12:30:00", c.name, c.values)) << c.what;
    }
}

// The file stays open between events; the lines of another writer (a second run on the same
// profile) land whole between ours, in the order written.
TEST(FileAnalyticsTest, AKeptFileAppendsBesideAnotherWriter) {
    TempFolder folder;
    const auto file = folder / FileAnalytics::kFileName;
    FileAnalytics ours(file);
    FileAnalytics theirs(file);
    ours.SendEvent("First");
    theirs.SendEvent("Second");
    ours.SendEvent("Third");
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "First");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "Second");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "Third");
}

// The file is opened with the writer, so that an event only writes: moved away after that, it
// still gets the events.
TEST(FileAnalyticsTest, TheFileIsOpenedWithTheWriter) {
    TempFolder folder;
    const auto file = folder / FileAnalytics::kFileName;
    FileAnalytics analytics(file);
    EXPECT_TRUE(std::filesystem::exists(file));
    const auto moved = folder / "moved.jsonl";
    std::filesystem::rename(file, moved);
    analytics.SendEvent("StageClear");
    ASSERT_EQ(Lines(moved).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(file));
}

// A write that fails (a full disk) is logged once, and each later event tries the file again: once
// the disk has room, the events land and a later failure is logged anew.
TEST(FileAnalyticsTest, AFailedWriteIsLoggedOnceAndTheFileTriedAgain) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    engine::Log::Clear();
    FileAnalytics full("/dev/full");
    full.SendEvent("StageClear");
    full.SendEvent("StageClear");
    EXPECT_EQ(engine::Log::Count("usage events cannot be written to /dev/full"), 1u);

    // A link that points at the full device first and at a real file afterwards: the second target is
    // only reached when the file is opened again after the failure.
    TempFolder folder;
    const auto link = folder / "events-link";
    const auto real = folder / FileAnalytics::kFileName;
    std::filesystem::create_symlink("/dev/full", link);
    engine::Log::Clear();
    FileAnalytics events(link);
    events.SendEvent("Lost");
    std::filesystem::remove(link);
    std::filesystem::create_symlink(real, link);
    events.SendEvent("Kept");
    const auto lines = Lines(real);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "Kept");
    EXPECT_EQ(engine::Log::Count("usage events cannot be written"), 1u);
}

}  // namespace
}  // namespace services
