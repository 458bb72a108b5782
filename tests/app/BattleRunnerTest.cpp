#include "app/BattleRunner.h"

#include <gtest/gtest.h>

#include <string>

#include "app/AppOptions.h"
#include "engine/Template.h"
#include "support/FakeServices.h"

namespace {

app::BattleRunResult RunOnce(unsigned seed, int stage) {
    testing_support::FakeServices services;
    services.settings().OverlayFile(services::Settings::ContentFile());
    services.device().reachability = services::NetworkReachability::NotReachable;
    const app::ParsedOptions parsed =
        app::ParseAppOptions({"--headless", "--battle", "0:" + std::to_string(stage), "--party", "0,1,2",
                              "--seed", std::to_string(seed)});
    EXPECT_TRUE(parsed.options) << parsed.error;
    if (!parsed.options) return {};
    app::BattleRunResult result = app::BattleRunner::Run(*parsed.options);
    engine::Templates::Clear();
    return result;
}

TEST(BattleRunner, TheSameSeedReplaysTheBattleAndAnotherSeedFightsAnother) {
    const app::BattleRunResult first = RunOnce(7, 10);
    const app::BattleRunResult again = RunOnce(7, 10);
    const app::BattleRunResult other = RunOnce(8, 10);
    ASSERT_NE(first.outcome, "error") << first.error;
    EXPECT_NE(first.outcome, "timeout");
    EXPECT_GT(first.frames, 0);
    EXPECT_GT(first.seconds, 0.0);
    EXPECT_EQ(first.hash, again.hash);
    EXPECT_EQ(first.frames, again.frames);
    EXPECT_EQ(first.outcome, again.outcome);
    EXPECT_NE(first.hash, other.hash);
    EXPECT_NE(app::BattleRunner::Describe(first).find("outcome=" + first.outcome + " seconds="),
              std::string::npos);
}

TEST(BattleRunner, TheHeroAndPartyLevelsAskedForAreTheLevelsFought) {
    testing_support::FakeServices services;
    services.settings().OverlayFile(services::Settings::ContentFile());
    services.device().reachability = services::NetworkReachability::NotReachable;
    const app::ParsedOptions parsed = app::ParseAppOptions(
        {"--headless", "--battle", "0:10", "--party", "2:17,0,3:23", "--hero", "1:19", "--seed", "4"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const app::BattleRunResult result = app::BattleRunner::Run(*parsed.options);
    engine::Templates::Clear();
    ASSERT_NE(result.outcome, "error") << result.error;
    // Row 0 keeps the fresh profile's level; slot 4 of the party stays empty.
    ASSERT_EQ(result.partyLevels.size(), 4u);
    EXPECT_EQ(result.partyLevels[0], 19);
    EXPECT_EQ(result.partyLevels[1], 17);
    EXPECT_EQ(result.partyLevels[2], RunOnce(4, 10).partyLevels[1]);
    EXPECT_EQ(result.partyLevels[3], 23);
}

TEST(BattleRunner, AHeroClassThatIsNotThereIsAnError) {
    testing_support::FakeServices services;
    services.settings().OverlayFile(services::Settings::ContentFile());
    const app::ParsedOptions parsed =
        app::ParseAppOptions({"--headless", "--battle", "0:1", "--hero", "999:5", "--seed", "1"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const app::BattleRunResult result = app::BattleRunner::Run(*parsed.options);
    engine::Templates::Clear();
    EXPECT_EQ(result.outcome, "error");
    EXPECT_NE(app::BattleRunner::Describe(result).find("no hero class 999"), std::string::npos);
}

TEST(BattleRunner, AStageThatIsNotThereIsAnError) {
    const app::BattleRunResult result = RunOnce(7, 99);
    EXPECT_EQ(result.outcome, "error");
    EXPECT_NE(app::BattleRunner::Describe(result).find("no stage 0:99"), std::string::npos);
}

TEST(BattleRunner, TheCommandLineNeedsTheHeadlessModeAndASeed) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    for (const Case& c :
         {Case{{"--headless", "--battle", "0:1", "--seed", "3"}, true},
          Case{{"--headless", "--battle", "0:1", "--party", "2,-1,4", "--seed", "3"}, true},
          Case{{"--battle", "0:1", "--seed", "3"}, false}, Case{{"--headless", "--battle", "0:1"}, false},
          Case{{"--headless", "--battle", "0-1", "--seed", "3"}, false},
          Case{{"--headless", "--battle", "0:1", "--party", "1,2,3,4", "--seed", "3"}, false},
          Case{{"--headless", "--seed", "3"}, false},
          Case{{"--headless", "--battle", "0:1", "--party", "2:14,5,-1", "--hero", "5:12", "--seed", "3"},
               true},
          Case{{"--headless", "--battle", "0:1", "--party", "2:0", "--seed", "3"}, false},
          Case{{"--headless", "--battle", "0:1", "--party", "2:", "--seed", "3"}, false},
          Case{{"--headless", "--battle", "0:1", "--hero", "5", "--seed", "3"}, false},
          Case{{"--headless", "--battle", "0:1", "--hero", "5:0", "--seed", "3"}, false},
          Case{{"--headless", "--hero", "5:3"}, false}}) {
        const app::ParsedOptions parsed = app::ParseAppOptions(c.args);
        EXPECT_EQ(parsed.options.has_value(), c.ok) << parsed.error;
    }
}

}  // namespace
