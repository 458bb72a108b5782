#include "app/BattleRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "engine/Template.h"
#include "support/FakeServices.h"

namespace {

// One run of the runner over its own offline fakes, as the program's battle mode makes it.
app::BattleRunResult RunWith(const std::vector<std::string>& args) {
    testing_support::FakeServices services;
    services.settings().OverlayFile(services::Settings::ContentFile());
    services.device().reachability = services::NetworkReachability::NotReachable;
    const app::ParsedOptions parsed = app::ParseAppOptions(args);
    EXPECT_TRUE(parsed.options) << parsed.error;
    if (!parsed.options) return {};
    app::BattleRunResult result = app::BattleRunner::Run(*parsed.options);
    engine::Templates::Clear();
    return result;
}

app::BattleRunResult RunOnce(unsigned seed, int stage) {
    return RunWith({"--headless", "--battle", "0:" + std::to_string(stage), "--party", "0,1,2", "--seed",
                    std::to_string(seed)});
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
    // Row 0 keeps the fresh profile's level; slot 4 of the party stays empty.
    const int freshLevel = RunOnce(4, 10).partyLevels.at(1);
    const app::BattleRunResult result = RunWith(
        {"--headless", "--battle", "0:10", "--party", "2:17,0,3:23", "--hero", "1:19", "--seed", "4"});
    ASSERT_NE(result.outcome, "error") << result.error;
    ASSERT_EQ(result.partyLevels.size(), 4u);
    EXPECT_EQ(result.partyLevels[0], 19);
    EXPECT_EQ(result.partyLevels[1], 17);
    EXPECT_EQ(result.partyLevels[2], freshLevel);
    EXPECT_EQ(result.partyLevels[3], 23);
}

TEST(BattleRunner, AHeroClassThatIsNotThereIsAnError) {
    const app::BattleRunResult result =
        RunWith({"--headless", "--battle", "0:1", "--hero", "999:5", "--seed", "1"});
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
          Case{{"--headless", "--hero", "5:3"}, false},
          // Levels beyond what a save can hold.
          Case{{"--headless", "--battle", "0:1", "--hero", "1:999", "--seed", "3"}, true},
          Case{{"--headless", "--battle", "0:1", "--hero", "1:1000", "--seed", "3"}, false},
          Case{{"--headless", "--battle", "0:1", "--hero", "1:2147483647", "--seed", "3"}, false},
          Case{{"--headless", "--battle", "0:1", "--party", "1:2147483647", "--seed", "3"}, false},
          Case{{"--headless", "--battle", "0:1", "--party", "1:89478486", "--seed", "3"}, false}}) {
        const app::ParsedOptions parsed = app::ParseAppOptions(c.args);
        EXPECT_EQ(parsed.options.has_value(), c.ok) << parsed.error;
    }
}

}  // namespace
