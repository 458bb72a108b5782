#include "app/ProgramServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ContentFile.h"
#include "services/PlatformTestSupport.h"
#include "services/Services.h"
#include "support/TempFolder.h"

namespace app {
namespace {

// What one start of the services shows the game: the achievement list of the local platform and
// the settings the start was given.
struct Start {
    std::vector<std::string> achievements;  // id, title, description and hidden, one text each
    std::string settings;
};

Start StartServices(const TempFolder& profile, const std::string& language,
                    const std::vector<std::pair<std::string, std::string>>& extra, bool keepNothing) {
    AppOptions options;
    options.profile = profile.Path().string();
    options.settings = {{"device.language", language}, {"gameservices.latency", "0"}};
    options.settings.insert(options.settings.end(), extra.begin(), extra.end());
    services::platform_test::Frames frames;
    const ProgramServices services(options, keepNothing);
    Start start;
    start.settings = services::Services::settings().Describe();
    services::Services::gameServices().Authenticate([](bool) {});
    frames.RunFor(0.1);
    services::Services::gameServices().LoadAchievementDescriptions([&start](const auto& list) {
        for (const services::AchievementDescription& d : list)
            start.achievements.push_back(d.id + "|" + d.title + "|" + d.description +
                                         (d.hidden ? "|hidden" : ""));
    });
    frames.RunFor(0.1);
    return start;
}

// While content is kept (a list of battles) the services read the delivered settings and the
// achievement table once; every start still gets its own language and its own command line.
TEST(ProgramServices, StartsWhileContentIsKeptSeeWhatFreshStartsSee) {
    const TempFolder profile;
    const Start englishAlone = StartServices(profile, "en", {{"test.marker", "1"}}, true);
    const Start koreanAlone = StartServices(profile, "ko", {}, true);
    ASSERT_EQ(englishAlone.achievements.size(), 40u);
    ASSERT_NE(englishAlone.achievements, koreanAlone.achievements) << "the languages differ";
    ASSERT_NE(englishAlone.settings.find("test.marker"), std::string::npos);

    game::ContentFile::KeepInMemory(true);
    const Start english = StartServices(profile, "en", {{"test.marker", "1"}}, true);
    const bool kept = game::ContentFile::KeptValue("services.achievements") != nullptr &&
                      game::ContentFile::KeptValue("services.settings") != nullptr;
    const Start korean = StartServices(profile, "ko", {}, true);
    const Start englishAgain = StartServices(profile, "en", {{"test.marker", "1"}}, false);
    game::ContentFile::KeepInMemory(false);

    EXPECT_TRUE(kept) << "read once for the starts that follow";
    EXPECT_EQ(english.achievements, englishAlone.achievements);
    EXPECT_EQ(korean.achievements, koreanAlone.achievements);
    EXPECT_EQ(englishAgain.achievements, englishAlone.achievements);
    EXPECT_EQ(english.settings, englishAlone.settings);
    EXPECT_EQ(korean.settings, koreanAlone.settings) << "one start's command line stays its own";
    EXPECT_EQ(korean.settings.find("test.marker"), std::string::npos);
    EXPECT_EQ(englishAgain.settings, englishAlone.settings);
}

}  // namespace
}  // namespace app
