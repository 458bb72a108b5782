/*
 * Checks how the device answers for language, reachability, screen size, version and device id are
 * worked out from a settings object, the process environment and a profile folder. The language,
 * reachability and screen tests keep one device and change the settings or environment under it,
 * so its answers must follow changes made after construction. The id tests build a new device for
 * each question instead, which stands for a new run over the same folder. Locale variables belong
 * to the whole process, so tests that touch them do it through a scope guard.
 */
#include "services/LocalDeviceInfo.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>

#include "engine/Log.h"
#include "support/TempFolder.h"

namespace services {
namespace {

// Sets (or with null clears) locale variables for one scope and restores them after.
class ScopedLocale {
public:
    // All three variables are written on every construction, and a null argument removes one.
    // Otherwise a locale set on the machine running the tests could decide the result.
    ScopedLocale(const char* lcAll, const char* lcMessages, const char* lang) {
        Set("LC_ALL", lcAll);
        Set("LC_MESSAGES", lcMessages);
        Set("LANG", lang);
    }
    ~ScopedLocale() {
        // A variable that was unset before is removed again rather than left empty. The last
        // argument of setenv must be 1, because with 0 it would keep the value the test had put
        // there.
        for (auto& [name, old] : saved_) {
            if (old) {
                setenv(name.c_str(), old->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

private:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied before the variable changes, since a later setenv or unsetenv
        // may invalidate the pointer from getenv. An empty optional records "was not set", which
        // differs from "was set to nothing".
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class LocalDeviceInfoTest : public ::testing::Test {
protected:
    // Lives in the fixture so that it outlasts the devices made in the test bodies, which see
    // settings changed after they were built.
    Settings settings;
    TempFolder folder;
};

TEST(LocalDeviceInfoLanguageTest, LanguageFromCodesLocalesAndNames) {
    struct Case {
        const char* text;
        const char* name;  // null: not recognised
        const char* code;
    };
    // Region, encoding and modifier play no part: "pt-BR" gives pt, "de_DE@euro" gives de. Full
    // English names match in either case, and "no" is reported under the code nb.
    const Case cases[] = {
        {"ko_KR.UTF-8", "Korean", "ko"},  {"ja_JP.eucJP", "Japanese", "ja"},
        {"en_US.UTF-8", "English", "en"}, {"en", "English", "en"},
        {"ko", "Korean", "ko"},           {"pt-BR", "Portuguese", "pt"},
        {"de_DE@euro", "German", "de"},   {"Korean", "Korean", "ko"},
        {"JAPANESE", "Japanese", "ja"},   {"zh_TW.Big5", "Chinese", "zh"},
        {"no_NO", "Norwegian", "nb"},     {"C", nullptr, nullptr},
        {"POSIX", nullptr, nullptr},      {"C.UTF-8", nullptr, nullptr},
        {"", nullptr, nullptr},           {"xx_YY", nullptr, nullptr},
        {"Klingon", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const auto l = LocalDeviceInfo::LanguageFrom(c.text);
        if (c.name == nullptr) {
            EXPECT_FALSE(l.has_value()) << c.text << " gave " << (l ? l->name : "");
        } else {
            // Must be an ASSERT, because the next lines dereference the optional.
            ASSERT_TRUE(l.has_value()) << c.text;
            EXPECT_EQ(l->name, c.name) << c.text;
            EXPECT_EQ(l->code, c.code) << c.text;
        }
    }
}

TEST_F(LocalDeviceInfoTest, LanguageSettingFirstThenTheEnvironmentInLocaleOrder) {
    // The same device serves every scope below, so it has to read the environment at each call and
    // not once at construction.
    LocalDeviceInfo device(settings, Profile(folder.Path()));
    {
        ScopedLocale env(nullptr, nullptr, "ja_JP.UTF-8");
        EXPECT_EQ(device.Language().name, "Japanese");
        settings.SetText("device.language", "ko");
        EXPECT_EQ(device.Language().name, "Korean");  // the setting wins
        EXPECT_EQ(device.Language().code, "ko");
        settings.SetText("device.language", "Elvish");  // unknown setting: the environment decides
        EXPECT_EQ(device.Language().name, "Japanese");
        // The scopes below depend on an empty setting leaving the choice to the environment.
        settings.SetText("device.language", "");
    }
    {
        // Each variable names a different language, so the answer tells which one was read.
        ScopedLocale env("ko_KR.UTF-8", "en_US.UTF-8", "ja_JP.UTF-8");
        EXPECT_EQ(device.Language().name, "Korean");  // LC_ALL over the others
    }
    {
        // With LC_ALL empty the next in line is LC_MESSAGES; Japanese here would mean that LANG
        // had been taken before it.
        ScopedLocale env("", "en_GB.UTF-8", "ja_JP.UTF-8");
        EXPECT_EQ(device.Language().name, "English");  // an empty variable does not count
    }
    {
        ScopedLocale env(nullptr, nullptr, "C");
        // A locale without a language still gives an answer, with a placeholder name and an empty
        // code.
        EXPECT_EQ(device.Language().name, "Unknown");
        EXPECT_EQ(device.Language().code, "");
    }
    {
        ScopedLocale env(nullptr, nullptr, nullptr);
        EXPECT_EQ(device.Language().name, "Unknown");
    }
}

TEST_F(LocalDeviceInfoTest, ReachabilityFromTheSetting) {
    LocalDeviceInfo device(settings, Profile(folder.Path()));
    EXPECT_EQ(device.Reachability(), NetworkReachability::ViaLocalAreaNetwork);  // unset
    // Unrecognised text such as "satellite" gives the same answer as an unset value, the local
    // network.
    const std::pair<const char*, NetworkReachability> cases[] = {
        {"none", NetworkReachability::NotReachable},
        {"carrier", NetworkReachability::ViaCarrierData},
        {"lan", NetworkReachability::ViaLocalAreaNetwork},
        {"LAN", NetworkReachability::ViaLocalAreaNetwork},
        {"satellite", NetworkReachability::ViaLocalAreaNetwork},
    };
    for (const auto& [value, expected] : cases) {
        settings.SetText("device.reachability", value);
        EXPECT_EQ(device.Reachability(), expected) << value;
    }
    // The numeric values are pinned too, so reordering the enumerators fails here.
    EXPECT_EQ(static_cast<int>(NetworkReachability::ViaCarrierData), 1);
    EXPECT_EQ(static_cast<int>(NetworkReachability::ViaLocalAreaNetwork), 2);
}

TEST_F(LocalDeviceInfoTest, ScreenSizeFromSettingsUntilTheWindowSaysOtherwise) {
    LocalDeviceInfo device(settings, Profile(folder.Path()));
    EXPECT_EQ(device.ScreenWidth(), 1080);
    EXPECT_EQ(device.ScreenHeight(), 1920);
    settings.SetInt("screen.width", 540);
    settings.SetInt("screen.height", 960);
    EXPECT_EQ(device.ScreenWidth(), 540);
    EXPECT_EQ(device.ScreenHeight(), 960);
    // A size reported by the window takes precedence over the settings, which still say 540 by
    // 960.
    device.SetScreenSize(720, 1280);
    EXPECT_EQ(device.ScreenWidth(), 720);
    EXPECT_EQ(device.ScreenHeight(), 1280);
    device.SetScreenSize(0, -5);  // ignored
    EXPECT_EQ(device.ScreenWidth(), 720);
    // A negative setting falls back to the default of 1080. This needs a new device, because the
    // first one still holds the window's width of 720.
    settings.SetInt("screen.width", -1);
    EXPECT_EQ(LocalDeviceInfo(settings, Profile(folder.Path())).ScreenWidth(), 1080);
}

TEST_F(LocalDeviceInfoTest, VersionIsTheBuildVersion) {
    EXPECT_EQ(LocalDeviceInfo(settings, Profile(folder.Path())).Version(), GUILDHALL_VERSION);
}

TEST_F(LocalDeviceInfoTest, DeviceIdIsMadeOnceKeptPrivateAndNeverLogged) {
    const Profile profile(folder / "profile");
    // Emptied first, so that the search at the end of the test looks at lines logged from here on.
    engine::Log::Clear();
    // The device is a temporary, so the id can outlive it only through the profile folder.
    const std::string id = LocalDeviceInfo(settings, profile).DeviceId();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;

    // The same install keeps it across runs.
    EXPECT_EQ(LocalDeviceInfo(settings, profile).DeviceId(), id);
    const auto file = profile.Folder() / LocalDeviceInfo::kIdFileName;
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The mask keeps the group and other bits: mode 0600 leaves 0 and passes, while 0644 would
    // leave 044 and fail.
    EXPECT_EQ(st.st_mode & 0077, 0u);  // not readable by others

    // Another install gets another one.
    TempFolder other;
    EXPECT_NE(LocalDeviceInfo(settings, Profile(other.Path())).DeviceId(), id);

    for (const engine::LogLine& line : engine::Log::Recent())
        EXPECT_EQ(line.text.find(id), std::string::npos);
}

TEST_F(LocalDeviceInfoTest, DamagedIdFileIsReplacedByAValidId) {
    const Profile profile(folder.Path());
    { std::ofstream(profile.File(LocalDeviceInfo::kIdFileName)) << "not-an-id\n"; }
    const std::string id = LocalDeviceInfo(settings, profile).DeviceId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_NE(id, "not-an-id");
    // Asking again through a new device shows that the replacement was written to the file and not
    // just made up for one call.
    EXPECT_EQ(LocalDeviceInfo(settings, profile).DeviceId(), id);
}

}  // namespace
}  // namespace services
