#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "services/Settings.h"
#include "services/SettingsCatalogue.h"
#include "support/TempFolder.h"

namespace {

using services::Settings;
using services::SettingsCatalogue;

class SettingsCatalogueTest : public ::testing::Test {
protected:
    SettingsCatalogueTest() { delivered.OverlayFile(Settings::ContentFile()); }
    Settings delivered;
};

TEST_F(SettingsCatalogueTest, EveryDeliveredSettingIsListedAndEveryListedOneIsDelivered) {
    for (const std::string& key : delivered.Keys())
        EXPECT_NE(SettingsCatalogue::Find(key, delivered), nullptr) << key << " is missing from --help";
    for (const services::SettingInfo& s : SettingsCatalogue::All()) {
        // An entry with a placeholder such as <name> stands for a family of keys, so the file
        // cannot hold it literally.
        if (std::string(s.key).find('<') != std::string::npos) continue;
        EXPECT_TRUE(delivered.Has(s.key)) << s.key << " has no default in content/settings.json";
    }
    const std::string text = SettingsCatalogue::Describe();
    EXPECT_NE(text.find("device.language"), std::string::npos);
    EXPECT_NE(text.find("gameservices.achievements.<name>"), std::string::npos);
}

TEST_F(SettingsCatalogueTest, ValuesOfTheWrongFormAndUnknownKeysAreRefusedWithAReason) {
    struct Case {
        const char* key;
        const char* value;
        bool ok;
    };
    const Case cases[] = {
        {"device.language", "ja", true},
        {"device.language", "Korean", true},
        {"device.language", "", true},
        {"device.language", "klingon", false},
        {"device.language", "Japanese", true},
        {"device.language", "ko_KR.UTF-8", true},
        {"device.language", "fr", false},  // a language the game does not speak
        {"device.language", "German", false},
        {"device.reachability", "CARRIER", true},
        {"device.reachability", "wifi", false},
        {"web.connect_timeout", "5", true},
        {"web.connect_timeout", "0", false},
        {"web.connect_timeout", "5s", false},
        {"backend.latency", "0.25", true},
        {"backend.latency", "-1", false},
        {"backend.latency", "nan", false},
        {"backend.latency", "", false},
        {"ads.test_mode", "yes", true},
        {"ads.test_mode", "maybe", false},
        {"gameservices.fault", "error", true},
        {"gameservices.fault", "broken", false},
        {"store.page", "anything at all", true},
        {"gameservices.achievements.achievementFirstGift", "x", true},
        {"gameservices.achievements.noSuchAchievement", "x", false},
        {"gameservices.achievements.", "x", false},
        {"device.langage", "ja", false},
        {"", "x", false},
    };
    for (const Case& c : cases) {
        const auto why = SettingsCatalogue::Check(c.key, c.value, delivered);
        EXPECT_EQ(!why.has_value(), c.ok) << c.key << "=" << c.value;
        if (why) {
            EXPECT_NE(why->find(c.key), std::string::npos) << *why;
        }
    }
}

// A profile's settings file is held to the same list as --set: each mistake is named with the
// file and the key, and a file that is not a JSON object is one reason of its own.
TEST_F(SettingsCatalogueTest, ASettingsFileIsCheckedKeyByKeyNamingTheFile) {
    TempFolder folder;
    auto write = [&](const char* name, const char* text) {
        std::ofstream(folder / name) << text;
        return folder / name;
    };
    const auto good = write("good.json", R"({"device": {"language": "ja"}, "backend.latency": 0.5,
        "gameservices": {"achievements": {"achievementFirstGift": "x"}}})");
    EXPECT_TRUE(SettingsCatalogue::CheckFile(good, delivered).empty());
    EXPECT_TRUE(SettingsCatalogue::CheckFile(folder / "absent.json", delivered).empty());

    const auto typo = write("typo.json", R"({"device": {"nosuch": 1, "language": "fr"},
        "web": {"connect_timeout": "soon"}, "ads.enabled": true})");
    const std::vector<std::string> why = SettingsCatalogue::CheckFile(typo, delivered);
    ASSERT_EQ(why.size(), 3u);
    for (const std::string& line : why)
        EXPECT_EQ(line.rfind(typo.string() + ": ", 0), 0u) << line;
    EXPECT_NE(why[0].find("device.language needs ko, en or ja"), std::string::npos) << why[0];
    EXPECT_NE(why[1].find("unknown setting 'device.nosuch'"), std::string::npos) << why[1];
    EXPECT_NE(why[2].find("web.connect_timeout needs whole number >= 1, not 'soon'"), std::string::npos)
        << why[2];

    const auto broken = write("broken.json", R"({"device": {"language": "ja",}})");
    const std::vector<std::string> unreadable = SettingsCatalogue::CheckFile(broken, delivered);
    ASSERT_EQ(unreadable.size(), 1u);
    EXPECT_NE(unreadable[0].find(broken.string() + " is not readable JSON (the mistake is near byte"),
              std::string::npos)
        << unreadable[0];
    const auto list = write("list.json", R"(["device.language=ja"])");
    ASSERT_EQ(SettingsCatalogue::CheckFile(list, delivered).size(), 1u);
}

}  // namespace
