/*
 * Holds the settings catalogue and the delivered content file to each other, and pins down which
 * values are accepted for a key. The fixture loads the content file afresh for each test; Find and
 * Check receive it along with the key, since keys of a family such as the achievements are judged
 * by the names the file delivers.
 */
#include <gtest/gtest.h>

#include <string>

#include "services/Settings.h"
#include "services/SettingsCatalogue.h"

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
    // Near misses sit beside accepted values: a timeout of 0 is refused, and a latency of nan is
    // refused although C++ number parsing can accept that text.
    const Case cases[] = {
        {"device.language", "ja", true},
        {"device.language", "Korean", true},
        {"device.language", "", true},
        {"device.language", "klingon", false},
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
        // Check returns a reason on refusal and nothing on acceptance, so ok is the negation of
        // having one.
        EXPECT_EQ(!why.has_value(), c.ok) << c.key << "=" << c.value;
        if (why) {
            // For the empty key this holds trivially, since an empty text is found in any string.
            EXPECT_NE(why->find(c.key), std::string::npos) << *why;
        }
    }
}

}  // namespace
