#include "services/DesktopServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "services/FileAnalytics.h"
#include "services/LocalGameServices.h"
#include "services/PlatformTestSupport.h"
#include "support/TempFolder.h"

namespace services {
namespace {

// Each entry is one key=value pair, as in backend.latency=0, loaded together with the content
// file; the middle layer stays empty.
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
        // The inner scope destroys the first set before the second is created, so whatever the
        // second one knows must have come from the profile folder.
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
    // ASSERT stops the test here, because the next line dereferences the error.
    ASSERT_FALSE(signIn->Ok());
    EXPECT_EQ(signIn->error->code, BackendErrorCode::Network);
}

// Signs in, then asks for the descriptions, running frames after each call, and returns a copy
// that outlives the folder and the services. The check uses EXPECT since gtest's ASSERT needs a
// function returning void.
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
    // A null title means only that the title must differ from the English one, so the en row has
    // to come first to fill english.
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
        // A backward search from position 0 can match only at the start, so this rejects titles
        // that begin with achievement, not those that merely contain it.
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

// What one run of the services answers to the same calls, as text: stores, achievements, scores.
std::vector<std::string> RunOnce(const Profile& profile, StoreKeeping keeping, bool report = true) {
    platform_test::Frames frames;
    ServiceSet set = DesktopServices::Create(
        profile, SettingsWith({"gameservices.latency=0", "backend.latency=0", "device.reachability=none"}),
        keeping);
    std::vector<std::string> said;
    if (report) said.push_back(set.saves->Save("nGold", "!stamp[/]120") ? "saved" : "not saved");
    said.push_back(set.saves->Load("nGold").value_or("none"));
    if (report) set.preferences->SetInt("Language", 2);
    said.push_back(std::to_string(set.preferences->GetInt("Language", -1)));
    set.analytics->SendEvent("StageClear", {{"stage", 3}});
    set.gameServices->Authenticate([&](bool ok) { said.push_back(ok ? "signed in" : "not signed in"); });
    frames.RunFor(0.1);
    if (report) {
        set.gameServices->ReportProgress("guildhall.achievement.00", 50.0,
                                         [&](bool ok) { said.push_back(ok ? "reported" : "refused"); });
        set.gameServices->ReportProgress("guildhall.achievement.01", 100.0,
                                         [&](bool ok) { said.push_back(ok ? "reported" : "refused"); });
        set.gameServices->ReportScore(1200, "guildhall.board.score",
                                      [&](bool ok) { said.push_back(ok ? "scored" : "not scored"); });
    }
    frames.RunFor(0.1);
    set.gameServices->LoadAchievements([&](const std::vector<AchievementState>& states) {
        for (const AchievementState& a : states)
            if (a.percentCompleted > 0.0)
                said.push_back(a.id + " " + std::to_string(a.percentCompleted) +
                               (a.completed ? " done" : ""));
    });
    set.gameServices->LoadLocalPlayerScore(
        "guildhall.board.score", [&](bool, const std::optional<LeaderboardScore>& s) {
            said.push_back(s ? std::to_string(s->value) + " rank " + std::to_string(s->rank) : "no score");
        });
    frames.RunFor(0.1);
    return said;
}

// A run that keeps nothing answers as a run kept in the profile does, and leaves no trace: the
// profile's folder is not even made. A run kept in the profile keeps what it was told.
TEST(DesktopServicesIntegration, ARunThatKeepsNothingAnswersAlikeAndWritesNothing) {
    TempFolder folder;
    const Profile kept(folder / "kept");
    const Profile throwaway(folder / "throwaway");
    const std::vector<std::string> fromProfile = RunOnce(kept, StoreKeeping::InProfile);
    const std::vector<std::string> fromMemory = RunOnce(throwaway, StoreKeeping::InMemory);
    EXPECT_EQ(fromMemory, fromProfile);
    EXPECT_GE(fromProfile.size(), 10u);
    EXPECT_FALSE(std::filesystem::exists(throwaway.Folder()));
    EXPECT_TRUE(std::filesystem::exists(kept.Folder() / FileAnalytics::kFileName));
    EXPECT_TRUE(std::filesystem::exists(kept.Folder() / LocalGameServices::kStateFile));
    // Each throwaway run starts afresh; the kept profile remembers.
    const std::vector<std::string> keptLater = RunOnce(kept, StoreKeeping::InProfile, false);
    const std::vector<std::string> throwawayLater = RunOnce(throwaway, StoreKeeping::InMemory, false);
    EXPECT_NE(keptLater, throwawayLater);
    EXPECT_EQ(throwawayLater, (std::vector<std::string>{"none", "-1", "signed in", "no score"}));
    EXPECT_FALSE(std::filesystem::exists(throwaway.Folder()));
}

}  // namespace
}  // namespace services
