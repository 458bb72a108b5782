#include "services/DesktopServices.h"

#include <gtest/gtest.h>

#include <optional>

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

TEST(DesktopServicesIntegration, GameServicesKnowEveryAchievementOfTheSettings) {
    TempFolder folder;
    platform_test::Frames frames;
    ServiceSet set =
        DesktopServices::Create(Profile(folder.Path()), SettingsWith({"gameservices.latency=0"}));
    bool signedIn = false;
    set.gameServices->Authenticate([&](bool ok) { signedIn = ok; });
    frames.RunFor(0.3);
    ASSERT_TRUE(signedIn);
    std::vector<AchievementDescription> known;
    set.gameServices->LoadAchievementDescriptions([&](const auto& list) { known = list; });
    frames.RunFor(0.3);
    EXPECT_EQ(known.size(), 40u);
}

}  // namespace
}  // namespace services
