#include "app/BattleRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/sdl/PictureStore.h"
#include "engine/ui/PictureSource.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"

namespace {

// One run of the runner over its own offline fakes, as the program's battle mode makes it.
app::BattleRunResult RunWith(const std::vector<std::string>& args) {
    // Has to live until the runner has returned, so it is a local of the whole function.
    testing_support::FakeServices services;
    services.settings().OverlayFile(services::Settings::ContentFile());
    services.device().reachability = services::NetworkReachability::NotReachable;
    const app::ParsedOptions parsed = app::ParseAppOptions(args);
    EXPECT_TRUE(parsed.options) << parsed.error;
    // EXPECT_TRUE does not stop the function, and reading an empty optional below would be
    // undefined.
    if (!parsed.options) return {};
    app::BattleRunResult result = app::BattleRunner::Run(*parsed.options);
    // Templates are held in shared state, so they are dropped before the next run in this process.
    engine::Templates::Clear();
    return result;
}

app::BattleRunResult RunOnce(unsigned seed, int stage) {
    // Stage 10 becomes "0:10", row 10 of area 0; the party rows carry no level, so they keep the
    // profile's.
    return RunWith({"--headless", "--battle", "0:" + std::to_string(stage), "--party", "0,1,2", "--seed",
                    std::to_string(seed)});
}

TEST(BattleRunner, TheSameSeedReplaysTheBattleAndAnotherSeedFightsAnother) {
    const app::BattleRunResult first = RunOnce(7, 10);
    const app::BattleRunResult again = RunOnce(7, 10);
    const app::BattleRunResult other = RunOnce(8, 10);
    // Two failed runs could also agree with each other, so the comparison only counts once the
    // battle has really been fought.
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
    // Entry 0 of partyLevels is the hero and the party follows in order. Row 0 comes first in
    // RunOnce's party, hence at(1) above, but second in this one, so its level is expected at
    // index 2.
    const app::BattleRunResult result = RunWith(
        {"--headless", "--battle", "0:10", "--party", "2:17,0,3:23", "--hero", "1:19", "--seed", "4"});
    ASSERT_NE(result.outcome, "error") << result.error;
    ASSERT_EQ(result.partyLevels.size(), 4u);
    EXPECT_EQ(result.partyLevels[0], 19);
    EXPECT_EQ(result.partyLevels[1], 17);
    EXPECT_EQ(result.partyLevels[2], freshLevel);
    EXPECT_EQ(result.partyLevels[3], 23);
}

TEST(BattleRunner, AClassOrMemberRowThatIsNotThereIsRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    for (const Case& c :
         {Case{{"--hero", "999:5"}, "no hero class 999"}, Case{{"--party", "999"}, "no guild member row 999"},
          Case{{"--party", "2,999:4"}, "no guild member row 999"}}) {
        std::vector<std::string> args{"--headless", "--battle", "0:1", "--seed", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const app::BattleRunResult result = RunWith(args);
        EXPECT_EQ(result.outcome, "error") << c.error;
        EXPECT_NE(app::BattleRunner::Describe(result).find(c.error), std::string::npos)
            << app::BattleRunner::Describe(result);
    }
    // The program stops with a failure instead of fighting without the member.
    const app::ParsedOptions parsed =
        app::ParseAppOptions({"--headless", "--battle", "0:0", "--party", "999", "--seed", "1"});
    ASSERT_TRUE(parsed.options);
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(app::RunBattleMode(*parsed.options, out), 1);
    std::fclose(out);
}

TEST(BattleRunner, AStageThatIsNotThereIsAnError) {
    const app::BattleRunResult result = RunOnce(7, 99);
    EXPECT_EQ(result.outcome, "error");
    EXPECT_NE(app::BattleRunner::Describe(result).find("no stage 0:99"), std::string::npos);
}

// The battle draws nothing, so it asks the store for no picture: with an empty picture folder no
// fighter's sprite is reported missing. Afterwards the program's pictures come from the store again.
TEST(BattleRunner, TheBattleReadsNoPictureAndGivesTheStoreBackAfterwards) {
    const TempFolder noPictures;
    testing_support::FakeServices services;
    services.settings().OverlayFile(services::Settings::ContentFile());
    services.settings().SetText("assets.pictures", noPictures.Path().string());
    services.device().reachability = services::NetworkReachability::NotReachable;
    engine::Log::Clear();
    const app::ParsedOptions parsed =
        app::ParseAppOptions({"--headless", "--battle", "0:5", "--party", "0,1,2", "--seed", "1"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const app::BattleRunResult result = app::BattleRunner::Run(*parsed.options);
    engine::Templates::Clear();

    EXPECT_TRUE(result.error.empty()) << result.error;
    EXPECT_GT(result.frames, 0);
    EXPECT_EQ(engine::Log::Count("Picture not found: units/"), 0u);
    EXPECT_EQ(&engine::PictureSource::Get(), &engine::sdl::PictureStore::Source());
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
          Case{{"--headless", "--battle", "0:1", "--party", "1:89478486", "--seed", "3"}, false},

          Case{{"--headless", "--battle", "0:1", "--seed", "3", "--policy", "careful", "--wait", "30"}, true},
          Case{{"--headless", "--battle", "0:1", "--seed", "3", "--policy", "bold"}, false},
          Case{{"--headless", "--battle", "0:1", "--seed", "3", "--wait", "-5"}, false},
          Case{{"--headless", "--battles", "list.txt", "--policy", "careful"}, true},
          Case{{"--headless", "--battles", "list.txt", "--battle", "0:1", "--seed", "3"}, false},
          Case{{"--battles", "list.txt"}, false}, Case{{"--headless", "--policy", "careful"}, false}}) {
        const app::ParsedOptions parsed = app::ParseAppOptions(c.args);
        EXPECT_EQ(parsed.options.has_value(), c.ok) << parsed.error;
    }
}

// ---- Battles on a kept profile, as the program runs them.

app::AppOptions Options(std::vector<std::string> args) {
    args.insert(args.begin(), "--headless");
    const app::ParsedOptions parsed = app::ParseAppOptions(args);
    EXPECT_TRUE(parsed.options) << parsed.error;
    return parsed.options.value_or(app::AppOptions{});
}

// The fields of the profile line: "gold" -> "1034", "party" -> "2,-1,-1", ...
std::map<std::string, std::string> ProfileFields(const std::string& line) {
    std::map<std::string, std::string> fields;
    std::istringstream words(line);
    std::string word;
    words >> word;
    EXPECT_EQ(word, "profile") << line;
    while (words >> word) {
        const std::size_t eq = word.find('=');
        if (eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return fields;
}

int Gold(const app::BattleRunResult& r) {
    return std::stoi(ProfileFields(r.profile)["gold"]);
}

// Plays AREA:STAGE on the profile with the first seed from `seed` on that the party wins.
app::BattleRunResult WinOn(const TempFolder& profile, const std::string& stage, unsigned seed) {
    app::BattleRunResult result;
    for (unsigned s = seed; s < seed + 12; ++s) {
        result = app::RunProgramBattle(Options({"--battle", stage, "--party", "2", "--seed",
                                                std::to_string(s), "--profile", profile.Path().string()}));
        if (result.outcome == "win" || result.outcome == "error") break;
    }
    return result;
}

TEST(BattleRunnerProfile, AWinIsStoredAndTheMissionScreenThenOffersTheNextStage) {
    const TempFolder profile;
    app::BattleRunResult first = WinOn(profile, "0:0", 1);
    ASSERT_EQ(first.outcome, "win") << first.error;
    std::map<std::string, std::string> fields = ProfileFields(first.profile);
    EXPECT_EQ(fields["stages"], "2,0,0,0") << first.profile;
    EXPECT_EQ(fields["master"].substr(0, 2), "0:");
    // A later run of the program starts from what the first one stored: stage 0:1 is offered,
    // 0:2 is not yet.
    const app::BattleRunResult refused = app::RunProgramBattle(
        Options({"--battle", "0:2", "--party", "2", "--seed", "1", "--profile", profile.Path().string()}));
    EXPECT_EQ(refused.outcome, "error");
    EXPECT_EQ(refused.error, "stage 0:2 is not open on this profile");
    const app::BattleRunResult second = WinOn(profile, "0:1", 1);
    ASSERT_EQ(second.outcome, "win") << second.error;
    EXPECT_EQ(ProfileFields(second.profile)["stages"], "3,0,0,0") << second.profile;
    EXPECT_GT(Gold(second), Gold(first));
}

TEST(BattleRunnerProfile, AReplayPaysAReplaysGold) {
    // Stages 0:0 and 0:1 have one enemy and gold figures of 30 and 35: a first win pays the figure
    // plus 1 to 9 for the guild master's kill, a replay half the figure plus the same.
    const TempFolder profile;
    auto play = [&profile](const std::string& stage) {
        const app::BattleRunResult r = app::RunProgramBattle(Options(
            {"--battle", stage, "--party", "2", "--seed", "1", "--profile", profile.Path().string()}));
        EXPECT_EQ(r.outcome, "win") << app::BattleRunner::Describe(r);
        return r.outcome == "win" ? Gold(r) : -1;
    };
    const int first = play("0:0");
    const int replay = play("0:0");
    const int next = play("0:1");
    const int again = play("0:1");
    EXPECT_GE(replay - first, 16);
    EXPECT_LE(replay - first, 24);
    EXPECT_GE(next - replay, 36);
    EXPECT_LE(next - replay, 44);
    EXPECT_GE(again - next, 18);
    EXPECT_LE(again - next, 26);
}

TEST(BattleRunnerProfile, TheAskedPartyMemberFightsInEveryBattleOfAUsedProfile) {
    const TempFolder profile;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const app::BattleRunResult result =
            app::RunProgramBattle(Options({"--battle", "0:0", "--party", "2", "--seed", std::to_string(seed),
                                           "--profile", profile.Path().string()}));
        ASSERT_NE(result.outcome, "error") << result.error;
        ASSERT_EQ(result.partyLevels.size(), 4u);
        EXPECT_GT(result.partyLevels[1], 0) << "battle " << seed;
        EXPECT_NE(ProfileFields(result.profile)["party"].substr(0, 2), "-1") << result.profile;
    }
}

TEST(BattleRunnerProfile, TheClockNeverRunsBehindTheProfilesStamps) {
    const TempFolder profile;
    EXPECT_EQ(app::BattleRunner::ProfileClock(profile.Path().string(), 0), app::BattleRunner::BaseClock());
    // A run stamped ten weeks later than the base clock, as a game opened since would have.
    const engine::DateTime later = app::BattleRunner::BaseClock().AddMinutes(100800);
    const app::BattleRunResult ahead =
        app::RunProgramBattle(Options({"--battle", "0:0", "--party", "2", "--seed", "1", "--wait", "100800",
                                       "--profile", profile.Path().string()}));
    ASSERT_NE(ahead.outcome, "error") << ahead.error;
    const engine::DateTime next = app::BattleRunner::ProfileClock(profile.Path().string(), 0);
    EXPECT_GT(next, later);
    EXPECT_EQ(app::BattleRunner::ProfileClock(profile.Path().string(), 0), next);
    EXPECT_EQ(app::BattleRunner::ProfileClock(profile.Path().string(), 5), next.AddMinutes(5));
}

TEST(BattleRunnerProfile, APurchaseBeforeTheBattleIsPaidFromTheProfilesGold) {
    const TempFolder plain;
    const TempFolder buying;
    const app::BattleRunResult kept = app::RunProgramBattle(
        Options({"--battle", "0:0", "--party", "best", "--seed", "1", "--profile", plain.Path().string()}));
    const app::BattleRunResult spent =
        app::RunProgramBattle(Options({"--battle", "0:0", "--party", "best", "--seed", "1", "--buy",
                                       "smite-level", "--profile", buying.Path().string()}));
    ASSERT_EQ(kept.outcome, "win") << app::BattleRunner::Describe(kept);
    ASSERT_NE(spent.outcome, "error") << spent.error;
    EXPECT_LT(Gold(spent), Gold(kept) - 30);
    // The best party of a new game is its one joined member, in the one open member box.
    const std::string party = ProfileFields(kept.profile)["party"];
    EXPECT_NE(party.substr(0, 2), "-1") << kept.profile;
    EXPECT_EQ(party.substr(party.find(',')), ",-1,-1") << kept.profile;
}

// The lines RunBattleMode prints, wall times cut off (they differ from run to run).
std::vector<std::string> ModeLines(const app::AppOptions& options, int& code) {
    std::FILE* out = std::tmpfile();
    EXPECT_NE(out, nullptr);
    if (out == nullptr) return {};
    code = app::RunBattleMode(options, out);
    std::rewind(out);
    std::vector<std::string> lines;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        if (const std::size_t wall = line.find(" wall_ms="); wall != std::string::npos) line.erase(wall);
        lines.push_back(line);
    }
    std::fclose(out);
    return lines;
}

TEST(BattleRunnerList, EachBattleOfAListPlaysAsItDoesAlone) {
    const TempFolder work;
    const std::vector<std::string> battles{"--battle 0:0 --seed 1 --party 2",
                                           "--battle 0:3 --seed 4 --party 1,2,3",
                                           "--battle 0:10 --seed 7 --party 0,1,2 --hero 1:6"};
    {
        std::ofstream list(work / "list.txt");
        list << "# three battles\n\n";
        for (const std::string& b : battles)
            list << b << "\n";
    }
    int code = -1;
    const std::vector<std::string> listed =
        ModeLines(Options({"--battles", (work / "list.txt").string()}), code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(listed.size(), battles.size() + 1);
    for (std::size_t i = 0; i < battles.size(); ++i) {
        std::vector<std::string> args;
        std::istringstream words(battles[i]);
        for (std::string w; words >> w;)
            args.push_back(w);
        int alone = -1;
        const std::vector<std::string> lines = ModeLines(Options(args), alone);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(listed[i], lines[0]) << battles[i];
        EXPECT_EQ(lines[0].rfind("outcome=", 0), 0u) << lines[0];
    }
    const std::string& total = listed.back();
    EXPECT_EQ(total.rfind("total battles=3 seconds=", 0), 0u) << total;
    EXPECT_NE(total.find(" wall_seconds="), std::string::npos);
    EXPECT_NE(total.find(" speed="), std::string::npos);
}

TEST(BattleRunnerList, AListOnAKeptProfilePlaysAsTheSameRunsOneAfterAnother) {
    const TempFolder work;
    const TempFolder listed;
    const TempFolder apart;
    const std::vector<std::string> battles{"--battle 0:0 --seed 1 --party 2",
                                           "--battle 0:0 --seed 2 --party 2",
                                           "--battle 0:1 --seed 3 --party 2 --wait 30"};
    {
        std::ofstream list(work / "list.txt");
        for (const std::string& b : battles)
            list << b << "\n";
    }
    int code = -1;
    const std::vector<std::string> lines = ModeLines(
        Options({"--battles", (work / "list.txt").string(), "--profile", listed.Path().string()}), code);
    ASSERT_EQ(lines.size(), 2 * battles.size() + 1);
    for (std::size_t i = 0; i < battles.size(); ++i) {
        std::vector<std::string> args{"--profile", apart.Path().string()};
        std::istringstream words(battles[i]);
        for (std::string w; words >> w;)
            args.push_back(w);
        int alone = -1;
        const std::vector<std::string> one = ModeLines(Options(args), alone);
        ASSERT_EQ(one.size(), 2u);
        EXPECT_EQ(lines[2 * i], one[0]) << battles[i];
        EXPECT_EQ(lines[2 * i + 1], one[1]) << battles[i];
    }
}

TEST(BattleRunnerList, AStreamAnswersEachLineAsItComesAndGoesOnPastAMistake) {
    const TempFolder profile;
    std::istringstream in(
        "--battle 0:0 --seed 1 --party 2\n--battle 0:x\n\n--battle 0:0 --seed 1 --party 2\n");
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    app::AppOptions list = Options({"--battles", "-", "--profile", profile.Path().string()});
    EXPECT_EQ(app::RunBattleStream(list, in, out), 1);
    std::rewind(out);
    std::vector<std::string> lines;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr)
        lines.emplace_back(buffer);
    std::fclose(out);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].rfind("outcome=win ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("profile gold=", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("error: --battle needs AREA:STAGE", 0), 0u) << lines[2];
    // The second battle plays on what the first stored: a replay of a stage already won.
    EXPECT_NE(lines[1], lines[4]);
    EXPECT_NE(lines[4].find(" stages=2,0,0,0"), std::string::npos) << lines[4];
    EXPECT_EQ(lines[5].rfind("total battles=2 ", 0), 0u) << lines[5];
}

TEST(BattleRunnerList, AMistakenLineStopsTheListBeforeAnyBattle) {
    const TempFolder work;
    {
        std::ofstream list(work / "list.txt");
        list << "--battle 0:0 --seed 1\n--battle 0:x --seed 2\n";
    }
    const app::BattleList read = app::ReadBattleList(Options({"--battles", (work / "list.txt").string()}));
    EXPECT_TRUE(read.battles.empty());
    EXPECT_NE(read.error.find("line 2"), std::string::npos) << read.error;
    int code = -1;
    const std::vector<std::string> lines =
        ModeLines(Options({"--battles", (work / "list.txt").string()}), code);
    EXPECT_EQ(code, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("error: ", 0), 0u);
}

TEST(BattleRunner, TheCarefulPlayerKeepsTheLastSmiteForTheLastEnemy) {
    // Stage 0:10 has several enemies; the careful player fights another battle than the eager one.
    const app::BattleRunResult eager =
        RunWith({"--headless", "--battle", "0:10", "--party", "0,1,2", "--seed", "5"});
    const app::BattleRunResult careful =
        RunWith({"--headless", "--battle", "0:10", "--party", "0,1,2", "--seed", "5", "--policy", "careful"});
    ASSERT_NE(eager.outcome, "error") << eager.error;
    ASSERT_NE(careful.outcome, "error") << careful.error;
    EXPECT_NE(eager.hash, careful.hash);
}

}  // namespace
