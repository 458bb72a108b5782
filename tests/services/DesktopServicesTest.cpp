#include "services/DesktopServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "services/PlatformTestSupport.h"
#include "support/TempFolder.h"

namespace services {
namespace {

std::shared_ptr<Settings> SettingsWith(const std::vector<std::string>& entries) {
    auto settings = std::make_shared<Settings>();
    settings->LoadLayers(Settings::ContentFile(), {}, entries);
    return settings;
}

TEST(DesktopServicesIntegration, ServicesKeepTheirStateInTheProfile) {
    TempFolder folder;
    platform_test::Frames frames;
    Profile profile(folder.Path());
    {
        ServiceSet set = DesktopServices::Create(profile, SettingsWith({"backend.latency=0"}));
        ASSERT_TRUE(set.saves->Save("nGold", "!stamp[/]120"));
        set.preferences->SetInt("Language", 2);
        set.preferences->Save();
        std::optional<SignInResult> signIn;
        set.backend->SignInWithDevice(set.device->DeviceId(), true,
                                      [&](const SignInResult& r) { signIn = r; });
        EXPECT_FALSE(signIn.has_value());  // never inside the call
        frames.RunFor(0.5);
        ASSERT_TRUE(signIn.has_value());
        EXPECT_TRUE(signIn->Ok());
        EXPECT_TRUE(signIn->newlyCreated);
    }
    ServiceSet again = DesktopServices::Create(profile, SettingsWith({"backend.latency=0"}));
    EXPECT_EQ(again.saves->Load("nGold").value_or(""), "!stamp[/]120");
    EXPECT_EQ(again.preferences->GetInt("Language", 0), 2);
    std::optional<SignInResult> second;
    again.backend->SignInWithDevice(again.device->DeviceId(), true,
                                    [&](const SignInResult& r) { second = r; });
    frames.RunFor(0.5);
    ASSERT_TRUE(second.has_value());
    EXPECT_FALSE(second->newlyCreated);  // the same install finds its account
    EXPECT_TRUE(std::filesystem::exists(folder / "cloud"));
}

TEST(DesktopServicesIntegration, UnreachableSettingGivesTheErrorPath) {
    TempFolder folder;
    platform_test::Frames frames;
    ServiceSet set = DesktopServices::Create(Profile(folder.Path()),
                                             SettingsWith({"backend.unreachable=true", "backend.latency=0"}));
    std::optional<SignInResult> signIn;
    set.backend->SignInWithDevice(set.device->DeviceId(), true, [&](const SignInResult& r) { signIn = r; });
    frames.RunFor(0.5);
    ASSERT_TRUE(signIn.has_value());
    ASSERT_FALSE(signIn->Ok());
    EXPECT_EQ(signIn->error->code, BackendErrorCode::Network);
}

std::vector<AchievementDescription> KnownAchievements(const std::vector<std::string>& settings) {
    TempFolder folder;
    platform_test::Frames frames;
    ServiceSet set = DesktopServices::Create(Profile(folder.Path()), SettingsWith(settings));
    bool signedIn = false;
    set.gameServices->Authenticate([&](bool ok) { signedIn = ok; });
    frames.RunFor(0.3);
    EXPECT_TRUE(signedIn);
    std::vector<AchievementDescription> known;
    set.gameServices->LoadAchievementDescriptions([&](const auto& list) { known = list; });
    frames.RunFor(0.3);
    return known;
}

TEST(DesktopServicesIntegration, GameServicesKnowEveryAchievementOfTheSettings) {
    EXPECT_EQ(KnownAchievements({"gameservices.latency=0"}).size(), 40u);
}

// The local platform names its achievements as a platform would, in the device's language, from
// the delivered achievement table; never by their setting keys.
TEST(DesktopServicesIntegration, AchievementTitlesAreInTheDevicesLanguage) {
    const struct {
        const char* language;
        const char* title;
    } cases[] = {{"en", "Rising Star"}, {"ko", nullptr}, {"ja", nullptr}};
    std::string english;
    for (const auto& c : cases) {
        const std::vector<AchievementDescription> known =
            KnownAchievements({"gameservices.latency=0", std::string("device.language=") + c.language});
        const auto first = std::find_if(known.begin(), known.end(), [](const AchievementDescription& d) {
            return d.id == "guildhall.achievement.00";
        });
        ASSERT_NE(first, known.end()) << c.language;
        EXPECT_FALSE(first->description.empty()) << c.language;
        for (const AchievementDescription& d : known)
            EXPECT_EQ(d.title.rfind("achievement", 0), std::string::npos) << c.language << ": " << d.title;
        if (c.title != nullptr) {
            EXPECT_EQ(first->title, c.title);
            english = first->title;
        } else {
            EXPECT_NE(first->title, english) << c.language;
        }
    }
}

// The table's Hidden column reaches the platform, so that the list leaves those achievements out
// until they are completed; every other achievement is listed from the start.
TEST(DesktopServicesIntegration, HiddenAchievementsAreMarkedHidden) {
    const std::vector<AchievementDescription> known =
        KnownAchievements({"gameservices.latency=0", "device.language=en"});
    std::vector<std::string> hidden;
    for (const AchievementDescription& d : known)
        if (d.hidden) hidden.push_back(d.title);
    std::sort(hidden.begin(), hidden.end());
    EXPECT_EQ(hidden, (std::vector<std::string>{"Beyond Species", "End of Love", "Heartbreak",
                                                "Love Knows No Bounds", "So Close"}));
    EXPECT_EQ(known.size(), 40u);
}

}  // namespace
}  // namespace services
