#include "services/Settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "support/TempFolder.h"

namespace services {
namespace {

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // a test loads it.
    std::ofstream(file) << text;
}

// Every line of the log ring, joined, so a test can look for a secret anywhere in it.
std::string AllLogText() {
    std::string all;
    for (const engine::LogLine& line : engine::Log::Recent())
        all += line.text + "\n";
    return all;
}

class SettingsTest : public ::testing::Test {
protected:
    TempFolder folder;
};

TEST_F(SettingsTest, LayersApplyContentThenProfileThenCommandLine) {
    WriteFile(folder / "content.json", R"({"import": {"address": "https://content.example/exec", "pass": ""},
        "backend": {"latency": 0.2, "unreachable": false}, "screen": {"width": 1080}})");
    // The profile mixes a flat dotted key with a nested object; both spellings reach the same
    // setting, so backend.latency here replaces the nested 0.2 of the content file.
    WriteFile(folder / "profile.json",
              R"({"backend.latency": 1.5, "import": {"address": "https://profile.example"}})");
    Settings s;
    s.LoadLayers(folder / "content.json", folder / "profile.json",
                 {"import.address=https://cli.example/x?y=1", "backend.unreachable=true"});

    EXPECT_EQ(s.GetText("import.address"), "https://cli.example/x?y=1");  // command line over profile
    EXPECT_FLOAT_EQ(s.GetFloat("backend.latency"), 1.5f);                 // profile over content
    EXPECT_TRUE(s.GetBool("backend.unreachable"));
    EXPECT_EQ(s.GetInt("screen.width"), 1080);  // content alone
    // The content file gives the password as an empty text, which still counts as present.
    EXPECT_TRUE(s.Has("import.pass"));

    s.SetInt("screen.width", 720);  // runtime over everything
    EXPECT_EQ(s.GetInt("screen.width"), 720);
}

TEST_F(SettingsTest, MissingProfileFileIsNormalAndUnreadableFilesAreLoggedAndIgnored) {
    WriteFile(folder / "content.json", R"({"a": {"b": 1}, "name": "kept"})");
    WriteFile(folder / "broken.json", R"({"a": {"b": 2}, "name": )");
    WriteFile(folder / "array.json", R"([{"a.b": 3}])");
    Settings s;
    engine::Log::Clear();
    s.LoadLayers(folder / "content.json", folder / "no-such-profile.json", {});
    EXPECT_FALSE(engine::Log::Contains("cannot be read"));

    EXPECT_FALSE(s.OverlayFile(folder / "broken.json"));
    EXPECT_TRUE(
        engine::Log::Contains("broken.json is not readable JSON (the mistake is near byte 25); ignored"));
    EXPECT_FALSE(s.OverlayFile(folder / "array.json"));
    EXPECT_TRUE(engine::Log::Contains("does not hold a JSON object"));
    EXPECT_FALSE(s.OverlayFile(folder / "absent.json"));
    EXPECT_TRUE(engine::Log::Contains("absent.json cannot be read"));

    // Nothing of a refused file is taken, not even its readable start.
    EXPECT_EQ(s.GetInt("a.b"), 1);
    EXPECT_EQ(s.GetText("name"), "kept");
}

TEST_F(SettingsTest, JsonValuesBecomeTextsThatReadAsTheirTypes) {
    Settings s;
    ASSERT_TRUE(s.OverlayJson(R"({"i": 42, "neg": -7, "f": 0.25, "t": true, "n": null, "s": "text",
                                  "list": [1, 2], "deep": {"er": {"est": "x"}}})",
                              "test"));
    EXPECT_EQ(s.GetText("i"), "42");
    EXPECT_EQ(s.GetInt("neg"), -7);
    EXPECT_EQ(s.GetText("f"), "0.25");
    // The stored text 42 serves both number types; a getter parses it on reading rather than
    // relying on the JSON type.
    EXPECT_FLOAT_EQ(s.GetFloat("i"), 42.0f);
    EXPECT_TRUE(s.GetBool("t"));
    EXPECT_EQ(s.GetText("t"), "true");
    EXPECT_EQ(s.GetText("n", "fallback"), "");  // present and empty
    // A list is not flattened into indexed keys but kept as one compact JSON text, without the
    // space of the input.
    EXPECT_EQ(s.GetText("list"), "[1,2]");
    EXPECT_EQ(s.GetText("deep.er.est"), "x");
    EXPECT_FALSE(s.Has("deep.er"));  // only leaves are settings
}

TEST_F(SettingsTest, TypedReadsFallBackOnMissingOrMistypedValues) {
    struct Case {
        const char* value;
        int asInt;
        float asFloat;
        // The bool fallback is true, so a true here does not tell a parsed value from a fallback;
        // the rows with false, such as 0 and off, are the ones that prove a parse.
        bool asBool;
    };
    // Fallbacks: int 99, float 9.5, bool true.
    const Case cases[] = {
        {"12", 12, 12.0f, true},
        {" 7 ", 7, 7.0f, true},
        {"1.5", 99, 1.5f, true},
        {"abc", 99, 9.5f, true},
        {"", 99, 9.5f, true},
        {"0", 0, 0.0f, false},
        {"FALSE", 99, 9.5f, false},
        {"off", 99, 9.5f, false},
        {"Yes", 99, 9.5f, true},
        {"12abc", 99, 9.5f, true},
        {"99999999999", 99, 99999999999.0f, true},
    };
    Settings s;
    for (const Case& c : cases) {
        s.SetText("k", c.value);
        EXPECT_EQ(s.GetInt("k", 99), c.asInt) << '"' << c.value << '"';
        EXPECT_FLOAT_EQ(s.GetFloat("k", 9.5f), c.asFloat) << '"' << c.value << '"';
        EXPECT_EQ(s.GetBool("k", true), c.asBool) << '"' << c.value << '"';
    }
    EXPECT_EQ(s.GetInt("missing", 5), 5);
    EXPECT_EQ(s.GetText("missing", "dflt"), "dflt");
    // Without an explicit fallback a missing bool reads as false.
    EXPECT_FALSE(s.GetBool("missing"));
}

TEST_F(SettingsTest, SetterValuesReadBack) {
    Settings s;
    s.SetFloat("f", 0.1f);
    s.SetBool("b", false);
    s.SetInt("i", -3);
    // The comparison has no tolerance, so SetFloat has to keep enough digits to give back the
    // identical float.
    EXPECT_EQ(s.GetFloat("f"), 0.1f);
    EXPECT_FALSE(s.GetBool("b", true));
    EXPECT_EQ(s.GetInt("i"), -3);
    s.Remove("i");
    EXPECT_FALSE(s.Has("i"));
    // Keys come back sorted, not in the order of setting: f was set before b.
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"b", "f"}));
}

TEST_F(SettingsTest, CommandLineEntries) {
    // Both spellings of the option are mixed with foreign arguments, which are skipped. The last
    // --set has no entry after it and must be dropped without reading past the end of the list.
    const std::vector<std::string> args = {"guildhall",   "--set", "a=1", "--profile", "/tmp/p",
                                           "--set=b=x=y", "--set", "c=",  "--set"};
    EXPECT_EQ(Settings::SetEntriesFromArgs(args), (std::vector<std::string>{"a=1", "b=x=y", "c="}));

    Settings s;
    EXPECT_TRUE(s.ApplyEntry("b=x=y"));
    EXPECT_EQ(s.GetText("b"), "x=y");  // only the first '=' splits
    // Spaces around the key are trimmed, so the entry is found under the plain name.
    EXPECT_TRUE(s.ApplyEntry(" spaced.key =v"));
    EXPECT_EQ(s.GetText("spaced.key"), "v");
    EXPECT_FALSE(s.ApplyEntry("no-equals"));
    EXPECT_FALSE(s.ApplyEntry("=value"));
    // The refused =value must not have left a setting under an empty key.
    EXPECT_FALSE(s.Has(""));
}

TEST_F(SettingsTest, SecretsAreMaskedInDescribeAndNeverLogged) {
    const std::string pass = "abcdefghijklmnopqrstuvwxy";
    WriteFile(folder / "profile.json",
              R"({"import": {"pass": "abcdefghijklmnopqrstuvwxy"}, "backend": {"token": "tok-123456"}})");
    Settings s;
    // Marked before the layers load, because loading logs the values it applies. The password and
    // the token are expected to be secret without a mark.
    s.MarkSecret("custom.key");
    engine::Log::Clear();
    s.LoadLayers(folder / "missing-content.json", folder / "profile.json",
                 {"custom.key=hidden-value", "import.pass=" + pass, "plain=shown-value"});
    s.GetInt("import.pass");  // a failed typed read logs the key, not the value
    s.GetBool("custom.key");

    EXPECT_EQ(s.GetText("import.pass"), pass);  // the program can still use it
    EXPECT_TRUE(s.IsSecret("import.pass"));
    EXPECT_TRUE(s.IsSecret("backend.token"));
    EXPECT_FALSE(s.IsSecret("plain"));
    EXPECT_EQ(s.Shown("import.pass"), "***");

    const std::string described = s.Describe();
    // The line break in the searched text shows that nothing of the value follows the mask.
    EXPECT_NE(described.find("import.pass = ***\n"), std::string::npos);
    EXPECT_NE(described.find("custom.key = ***\n"), std::string::npos);
    EXPECT_NE(described.find("plain = shown-value\n"), std::string::npos);

    const std::string logged = AllLogText();
    // The three secrets arrive by different routes: the password through profile and command line,
    // hidden-value through the command line, the token through the profile alone.
    for (const std::string& secret : {pass, std::string("hidden-value"), std::string("tok-123456")}) {
        EXPECT_EQ(described.find(secret), std::string::npos) << secret;
        EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
    }
    EXPECT_NE(logged.find("shown-value"), std::string::npos);  // ordinary values are logged
}

TEST_F(SettingsTest, AnEmptySecretShowsEmpty) {
    Settings s;
    s.SetText("import.pass", "");
    // An empty secret is shown as empty rather than masked, so a description reveals that no value
    // is set.
    EXPECT_EQ(s.Shown("import.pass"), "");
    EXPECT_EQ(s.Shown("absent"), "");
}

TEST_F(SettingsTest, DeliveredDefaultsAreReadable) {
    Settings s;
    engine::Log::Clear();
    ASSERT_TRUE(s.OverlayFile(Settings::ContentFile()));
    // The fallback differs from the expected empty text, so a key missing from the file fails the
    // check instead of passing as empty.
    EXPECT_EQ(s.GetText("import.pass", "unset"), "");
    EXPECT_EQ(s.GetText("import.address", "unset"), "");
    EXPECT_EQ(s.GetText("backend.folder", "unset"), "");
    EXPECT_EQ(s.GetText("device.reachability"), "lan");
    EXPECT_EQ(s.GetText("device.language", "unset"), "");
    EXPECT_EQ(s.GetInt("screen.width"), 1080);
    EXPECT_EQ(s.GetInt("screen.height"), 1920);
    EXPECT_FALSE(s.GetBool("backend.unreachable", true));
    // The negative fallback makes a missing latency fail too.
    EXPECT_GE(s.GetFloat("backend.latency", -1.0f), 0.0f);
    EXPECT_TRUE(s.Has("backend.error"));
    EXPECT_FALSE(s.GetText("gameservices.leaderboard.dungeon").empty());
    EXPECT_FALSE(s.GetText("gameservices.achievements.achievementCampaign4Cleared").empty());
    EXPECT_FALSE(s.GetText("ads.game_id").empty());
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(s.GetText("store.page").rfind("https://", 0), 0u);
    for (const char* sheet : {"stages_achievements", "characters_texts", "story"}) {
        EXPECT_TRUE(s.Has(std::string("import.spreadsheet.") + sheet)) << sheet;
    }
}

TEST_F(SettingsTest, HostileFilesAreRefusedWhole) {
    struct Case {
        std::string json;
        const char* logPart;
    };
    // Bare runs of opening braces are not valid JSON either, so expecting the nesting message
    // shows that depth is judged before syntax. 1e400 is well formed but beyond the range of a
    // double, about 1.8e308. In each case the name comes first, so a partial load would replace
    // the kept one.
    const Case cases[] = {
        // About 30,000 levels: refused before any recursive step.
        {"{\"name\": \"x\", \"a\":" + std::string(30000, '{') + std::string(30000, '}') + "}",
         "nested deeper than 64 levels"},
        {"{\"name\": \"x\", \"a\":" + std::string(30000, '[') + std::string(30000, ']') + "}",
         "nested deeper than 64 levels"},
        {R"({"name": "x", "big": 1e400})", "is not readable JSON"},
    };
    for (const Case& c : cases) {
        Settings s;
        s.SetText("name", "kept");
        engine::Log::Clear();
        EXPECT_FALSE(s.OverlayJson(c.json, "hostile.json"));
        EXPECT_TRUE(engine::Log::Contains(c.logPart)) << c.logPart;
        EXPECT_EQ(s.GetText("name"), "kept");
        EXPECT_FALSE(s.Has("a"));
    }
    // Deep but within the limit still flattens: 1 + 63 levels.
    Settings s;
    std::string deep = "\"leaf\"";
    std::string key;
    // Wraps from the inside out while the key grows alongside: two rounds give {"k": {"k":
    // "leaf"}} and k.k. After 63 rounds the outer top object brings the depth to exactly 64, the
    // deepest level accepted.
    for (int i = 0; i < 63; ++i) {
        deep = "{\"k\": " + deep + "}";
        key += key.empty() ? "k" : ".k";
    }
    ASSERT_TRUE(s.OverlayJson("{\"top\": " + deep + "}", "deep.json"));
    EXPECT_EQ(s.GetText("top." + key), "leaf");
}

// A file read once and overlaid on several settings (one per start of the game in one process)
// gives each what reading the file itself gives: the same values, answers and log lines.
TEST_F(SettingsTest, AFileReadOnceOverlaysAsReadingItDoes) {
    WriteFile(folder / "good.json", R"({"backend": {"latency": 0.5}, "import.pass": "hidden", "n": 3})");
    WriteFile(folder / "broken.json", R"({"backend": {"latency": )");
    WriteFile(folder / "list.json", R"([1, 2])");
    for (const char* name : {"good.json", "broken.json", "list.json", "missing.json"}) {
        const std::filesystem::path file = folder / name;
        engine::Log::Clear();
        Settings direct;
        direct.SetText("earlier", "kept");
        const bool directOk = direct.OverlayFile(file);
        const std::string directLog = AllLogText();

        const Settings::FileRead read = Settings::ReadFileValues(file);
        for (int start = 0; start < 2; ++start) {
            engine::Log::Clear();
            Settings again;
            again.SetText("earlier", "kept");
            EXPECT_EQ(again.OverlayRead(read, file), directOk) << name;
            EXPECT_EQ(AllLogText(), directLog) << name;
            EXPECT_EQ(again.Describe(), direct.Describe()) << name << " start " << start;
        }
    }
}

// The keys under a prefix, with their values, in key order; a key that only shares the first
// letters of the prefix's last part is not under it.
TEST_F(SettingsTest, WithPrefixGivesTheKeysUnderThePrefixInOrder) {
    Settings s;
    for (const char* entry : {"ach.b=2", "ach.a=1", "ach=top", "acha.x=no", "ac.h=no", "ach.c=", "zz=no"})
        s.ApplyEntry(entry);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(s.WithPrefix("ach."), (Pairs{{"ach.a", "1"}, {"ach.b", "2"}, {"ach.c", ""}}));
    EXPECT_EQ(s.WithPrefix("zz"), (Pairs{{"zz", "no"}}));
    EXPECT_EQ(s.WithPrefix("b"), Pairs{});
    EXPECT_EQ(s.WithPrefix("").size(), s.Keys().size());
}

}  // namespace
}  // namespace services
