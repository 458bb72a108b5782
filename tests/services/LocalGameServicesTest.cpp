/*
 * Drives sign-in, achievements, leaderboard scores and overlay views through their asynchronous
 * calls, on a simulated frame clock. Make builds a service over the fixture's folder and normally
 * signs it in, since calls made before sign-in are refused. The small helpers wrap each call in
 * Await, which runs frames until the answer arrives and checks that it comes once. All services of
 * one test share the same folder, so building a second one is how a test sees what the first had
 * saved.
 */
#include "services/LocalGameServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "services/PlatformTestSupport.h"

namespace services {
namespace {

using platform_test::Frames;
using platform_test::ScratchFolder;

// The one board that the configuration fills with other players' scores.
constexpr const char* kBoard = "dungeon";

// Keeps the requests in the order they arrive, so a test can check both when a view opened and
// which one it was.
struct RecordingViewHook : GameServicesViewHook {
    void OpenView(const GameServicesViewRequest& request) override { opened.push_back(request); }
    std::vector<GameServicesViewRequest> opened;
};

class LocalGameServicesTest : public ::testing::Test {
protected:
    // Builds the same small world for each service: two achievements, one of them hidden, and one
    // board with rivals. The score 300 appears twice so that ties matter when ranks are counted.
    LocalGameServicesConfig Config(FaultMode fault = FaultMode::None) const {
        LocalGameServicesConfig config;
        config.folder = folder.Path();
        config.fault = fault;
        config.userName = "Aria";
        config.achievements = {
            {"ach.level10", "Level 10", "Reach level 10", false},
            {"ach.secret", "Secret", "Find the secret", true},
        };
        config.otherScores = {{kBoard, {500, 300, 300, 100}}};
        return config;
    }

    // The expected sign-in result follows from the fault mode, so a service made with a fault is
    // expected to fail here. Pass false for signIn when the test wants to look at the state before
    // sign-in or make that call itself.
    std::unique_ptr<LocalGameServices> Make(FaultMode fault = FaultMode::None, bool signIn = true) {
        auto services = std::make_unique<LocalGameServices>(Config(fault));
        if (signIn) {
            const bool ok = Await<bool>([&](auto done) { services->Authenticate(done); });
            EXPECT_EQ(ok, fault == FaultMode::None);
        }
        return services;
    }

    // Makes a call and returns its one answer, which must come on a later frame.
    template <class T>
    T Await(const std::function<void(std::function<void(T)>)>& call) {
        std::optional<T> answer;
        // Counted apart from the value, because a second answer would merely overwrite the first
        // and go unnoticed.
        int answers = 0;
        call([&](T value) {
            answer = std::move(value);
            ++answers;
        });
        // No frame has run yet, so a value here means the callback was called from inside the
        // request.
        EXPECT_FALSE(answer.has_value()) << "answered inside the call";
        EXPECT_TRUE(frames.RunUntil([&] { return answer.has_value(); })) << "never answered";
        // Runs about a dozen more frames after the answer, to give a wrongly repeated callback
        // time to show up in the count.
        frames.RunFor(0.2);
        EXPECT_EQ(answers, 1);
        // Without an answer the failure is already recorded, and a default value lets the test
        // carry on without throwing.
        return answer.value_or(T{});
    }

    bool Report(GameServices& s, const std::string& id, double percent) {
        return Await<bool>([&](auto done) { s.ReportProgress(id, percent, done); });
    }
    bool ReportScore(GameServices& s, std::int64_t score, const std::string& board = kBoard) {
        return Await<bool>([&](auto done) { s.ReportScore(score, board, done); });
    }
    std::vector<AchievementState> States(GameServices& s) {
        return Await<std::vector<AchievementState>>([&](auto done) {
            // The service hands out a reference, while Await keeps a value, so the list is copied
            // here. The callback is captured by copy because the outer lambda has returned by the
            // time the answer comes.
            s.LoadAchievements([done](const std::vector<AchievementState>& v) { done(v); });
        });
    }
    std::pair<bool, std::optional<LeaderboardScore>> LocalScore(GameServices& s,
                                                                const std::string& board = kBoard) {
        using Answer = std::pair<bool, std::optional<LeaderboardScore>>;
        // Await handles a single value, so the two callback arguments are packed into a pair. True
        // with no score means that nothing was reported yet; false means that the load itself was
        // refused.
        return Await<Answer>([&](auto done) {
            s.LoadLocalPlayerScore(board, [done](bool ok, const std::optional<LeaderboardScore>& score) {
                done(Answer{ok, score});
            });
        });
    }
    // The progress of one achievement; NaN when the platform returned no state for it.
    double Percent(GameServices& s, const std::string& id) {
        const std::vector<AchievementState> states = States(s);
        const AchievementState* state = Find(states, id);
        // NaN equals no number, so a missing state cannot pass a check for 0 percent.
        return state ? state->percentCompleted : std::nan("");
    }
    // The pointer leads into the caller's vector, so callers keep that vector in a named variable
    // for as long as they use the result. Null means the id is not in the list.
    static const AchievementState* Find(const std::vector<AchievementState>& states, const std::string& id) {
        for (const AchievementState& s : states) {
            if (s.id == id) return &s;
        }
        return nullptr;
    }

    ScratchFolder folder;
    Frames frames;
};

TEST_F(LocalGameServicesTest, SignInGivesTheUserName) {
    auto services = Make(FaultMode::None, false);
    EXPECT_FALSE(services->IsAuthenticated());
    // The configured name stays hidden until sign-in has succeeded.
    EXPECT_EQ(services->UserName(), "");
    EXPECT_TRUE(Await<bool>([&](auto done) { services->Authenticate(done); }));
    EXPECT_TRUE(services->IsAuthenticated());
    EXPECT_EQ(services->UserName(), "Aria");
}

TEST_F(LocalGameServicesTest, ReportedProgressIsKeptAndNeverGoesBack) {
    auto services = Make();
    EXPECT_TRUE(Report(*services, "ach.level10", 45.5));
    // A lower report still counts as a success; it just leaves the stored 45.5 alone.
    EXPECT_TRUE(Report(*services, "ach.level10", 20.0));

    const std::vector<AchievementState> states = States(*services);
    ASSERT_EQ(states.size(), 2u) << "one state for every known achievement";
    const AchievementState* level = Find(states, "ach.level10");
    ASSERT_NE(level, nullptr);
    EXPECT_DOUBLE_EQ(level->percentCompleted, 45.5);
    EXPECT_FALSE(level->completed);
    const AchievementState* secret = Find(states, "ach.secret");
    ASSERT_NE(secret, nullptr);
    EXPECT_DOUBLE_EQ(secret->percentCompleted, 0.0);
    EXPECT_FALSE(secret->completed);
}

TEST_F(LocalGameServicesTest, AHundredPercentUnlocksAndIsKeptInTheProfile) {
    {
        auto services = Make();
        // Just below the limit, so rounding up to completed would be caught.
        EXPECT_TRUE(Report(*services, "ach.level10", 99.9));
        const std::vector<AchievementState> before = States(*services);
        ASSERT_NE(Find(before, "ach.level10"), nullptr);
        EXPECT_FALSE(Find(before, "ach.level10")->completed);
        EXPECT_TRUE(Report(*services, "ach.secret", 100.0));
        // Progress above 100 is accepted and stored as 100, as the reopened service shows below.
        EXPECT_TRUE(Report(*services, "ach.level10", 150.0));
    }
    // The first service was destroyed at the end of its block, so these states can come only from
    // the folder.
    auto reopened = Make();
    const std::vector<AchievementState> states = States(*reopened);
    for (const char* id : {"ach.level10", "ach.secret"}) {
        SCOPED_TRACE(id);
        const AchievementState* s = Find(states, id);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->completed);
        EXPECT_DOUBLE_EQ(s->percentCompleted, 100.0);
    }
}

TEST_F(LocalGameServicesTest, ResetClearsEveryAchievementButNotTheScores) {
    {
        auto services = Make();
        Report(*services, "ach.level10", 100.0);
        Report(*services, "ach.secret", 30.0);
        ReportScore(*services, 250);
        EXPECT_TRUE(Await<bool>([&](auto done) { services->ResetAllAchievements(done); }));
        for (const AchievementState& s : States(*services)) {
            EXPECT_DOUBLE_EQ(s.percentCompleted, 0.0) << s.id;
            EXPECT_FALSE(s.completed) << s.id;
        }
    }
    // Both the cleared achievements and the score of 250 must have reached the folder, not just
    // the memory of the first service.
    auto reopened = Make();
    for (const AchievementState& s : States(*reopened))
        EXPECT_FALSE(s.completed) << s.id;
    const auto [ok, score] = LocalScore(*reopened);
    ASSERT_TRUE(score.has_value());
    EXPECT_EQ(score->value, 250);
}

TEST_F(LocalGameServicesTest, UnknownAchievementsAndBadProgressAreRefused) {
    auto services = Make();
    EXPECT_FALSE(Report(*services, "ach.unknown", 100.0));
    EXPECT_FALSE(Report(*services, "ach.level10", std::nan("")));
    // Infinity is refused outright, unlike a finite value above 100, which is cut down to 100.
    EXPECT_FALSE(Report(*services, "ach.level10", std::numeric_limits<double>::infinity()));
    for (const AchievementState& s : States(*services))
        EXPECT_DOUBLE_EQ(s.percentCompleted, 0.0) << s.id;
}

TEST_F(LocalGameServicesTest, DescriptionsAreTheKnownAchievements) {
    auto services = Make();
    const auto descriptions = Await<std::vector<AchievementDescription>>([&](auto done) {
        services->LoadAchievementDescriptions(
            [done](const std::vector<AchievementDescription>& d) { done(d); });
    });
    ASSERT_EQ(descriptions.size(), 2u);
    // Checking by index also pins the order, which is that of the configuration.
    EXPECT_EQ(descriptions[0].id, "ach.level10");
    EXPECT_EQ(descriptions[0].title, "Level 10");
    EXPECT_FALSE(descriptions[0].hidden);
    EXPECT_EQ(descriptions[1].id, "ach.secret");
    EXPECT_TRUE(descriptions[1].hidden);
}

TEST_F(LocalGameServicesTest, TheBoardKeepsTheBestScore) {
    {
        auto services = Make();
        EXPECT_TRUE(ReportScore(*services, 200));
        // Accepted although it is worse than 200; the next line shows that the board still holds
        // 200.
        EXPECT_TRUE(ReportScore(*services, 150));
        EXPECT_EQ(LocalScore(*services).second.value().value, 200);
        EXPECT_TRUE(ReportScore(*services, 400));
    }
    auto reopened = Make();
    const auto [ok, score] = LocalScore(*reopened);
    EXPECT_TRUE(ok);
    ASSERT_TRUE(score.has_value());
    EXPECT_EQ(score->value, 400);
    EXPECT_EQ(score->boardId, kBoard);
}

TEST_F(LocalGameServicesTest, RankCountsTheBetterScoresOnly) {
    auto services = Make();
    const auto [ok, none] = LocalScore(*services);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(none.has_value()) << "no score reported yet";

    // Other players: 500, 300, 300, 100.
    const std::vector<std::pair<std::int64_t, int>> cases = {{50, 5}, {100, 4}, {300, 2}, {301, 2}, {600, 1}};
    // The scores must rise from case to case, since the board keeps the best one and a lower
    // report would change nothing. The rank is one more than the number of strictly higher scores:
    // 50 has four above it and ranks 5, while 300 has only 500 above it and ranks 2, sharing the
    // place with its equals.
    for (const auto& [score, rank] : cases) {
        SCOPED_TRACE(score);
        ReportScore(*services, score);
        const auto answer = LocalScore(*services);
        ASSERT_TRUE(answer.second.has_value());
        EXPECT_EQ(answer.second.value().rank, rank);
    }
    // This board is not in the configuration, yet it takes a score. With no rivals on it, even 10
    // ranks first.
    ReportScore(*services, 10, "weekly");
    EXPECT_EQ(LocalScore(*services, "weekly").second.value().rank, 1);
    // An empty board id is refused even when signed in.
    EXPECT_FALSE(ReportScore(*services, 10, ""));
}

TEST_F(LocalGameServicesTest, EverythingFailsBeforeSignIn) {
    auto services = Make(FaultMode::None, false);
    EXPECT_FALSE(Report(*services, "ach.level10", 50.0));
    EXPECT_FALSE(ReportScore(*services, 100));
    EXPECT_FALSE(Await<bool>([&](auto done) { services->ResetAllAchievements(done); }));
    // This callback carries no success flag, so a refusal shows as an empty list, where a
    // signed-in service would return both achievements.
    EXPECT_TRUE(States(*services).empty());
    const auto [ok, score] = LocalScore(*services);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(score.has_value());

    // Nothing of it was kept.
    Await<bool>([&](auto done) { services->Authenticate(done); });
    // Signing in on the same service would bring out a report that had been stored or held back
    // while signed out.
    EXPECT_DOUBLE_EQ(Percent(*services, "ach.level10"), 0.0);
    EXPECT_FALSE(LocalScore(*services).second.has_value());
}

TEST_F(LocalGameServicesTest, FaultModesFailSignInAndReports) {
    for (FaultMode mode : {FaultMode::Unreachable, FaultMode::Error}) {
        SCOPED_TRACE(std::string(FaultModeName(mode)));
        // Sign-in is left out of Make so that the test can examine its failure and the state after
        // it.
        auto services = Make(mode, false);
        EXPECT_FALSE(Await<bool>([&](auto done) { services->Authenticate(done); }));
        EXPECT_FALSE(services->IsAuthenticated());
        EXPECT_EQ(services->UserName(), "");
    }
    // A platform lost after sign-in refuses reports and loads.
    auto services = Make();
    // The fault is switched on under a service that is already signed in, which the loop above
    // does not cover.
    services->SetFaultMode(FaultMode::Unreachable);
    EXPECT_FALSE(Report(*services, "ach.level10", 50.0));
    EXPECT_FALSE(ReportScore(*services, 100));
    EXPECT_TRUE(States(*services).empty());
    services->SetFaultMode(FaultMode::None);
    // Zero and not NaN shows two things: loads work again without a new sign-in, and the refused
    // 50 was not applied late.
    EXPECT_DOUBLE_EQ(Percent(*services, "ach.level10"), 0.0);
}

TEST_F(LocalGameServicesTest, ViewsAreRecordedAndReachTheHookOnTheNextFrame) {
    auto services = Make();
    auto hook = std::make_shared<RecordingViewHook>();
    // The test keeps its own shared pointer to the hook so that it can read what was opened.
    services->SetViewHook(hook);
    EXPECT_FALSE(services->ViewRequested().has_value());

    services->ShowAchievementsView();
    // The request can be read as soon as the call returns, while the hook has to wait for a frame.
    ASSERT_TRUE(services->ViewRequested().has_value());
    EXPECT_EQ(services->ViewRequested()->view, GameServicesView::Achievements);
    EXPECT_TRUE(hook->opened.empty()) << "the overlay opens on a later frame";
    frames.Frame();
    ASSERT_EQ(hook->opened.size(), 1u);
    EXPECT_EQ(hook->opened[0].view, GameServicesView::Achievements);

    services->ShowLeaderboardView(kBoard);
    // The newer request replaces the recorded one, whereas the hook's list keeps both.
    EXPECT_EQ(services->ViewRequested()->view, GameServicesView::Leaderboard);
    EXPECT_EQ(services->ViewRequested()->boardId, kBoard);
    frames.Frame();
    ASSERT_EQ(hook->opened.size(), 2u);
    EXPECT_EQ(hook->opened[1].boardId, kBoard);

    services->CloseView();
    EXPECT_FALSE(services->ViewRequested().has_value());
}

TEST_F(LocalGameServicesTest, AnUnreadableStateFileIsKeptAsideAndPlayStartsEmpty) {
    // JSON cut off in the middle, so that it cannot be parsed as a whole.
    const std::string garbage = "{\"achievements\": {\"ach.level10\": 1";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the service is built.
    std::ofstream(folder.Path() / LocalGameServices::kStateFile) << garbage;
    // Emptied so that the message checked below must come from opening this service.
    engine::Log::Clear();
    auto services = Make();
    EXPECT_TRUE(engine::Log::Contains("unreadable"));
    // The broken text held a 1 for this achievement, so 0 shows that no part of it was used.
    EXPECT_DOUBLE_EQ(Percent(*services, "ach.level10"), 0.0);

    const std::filesystem::path aside =
        folder.Path() / (std::string(LocalGameServices::kStateFile) + ".unreadable");
    // Read in binary to compare the set-aside copy byte for byte with what was there.
    std::ifstream in(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), garbage);

    // After the damaged file is out of the way, saving must work again and survive a reopening.
    EXPECT_TRUE(Report(*services, "ach.level10", 10.0));
    auto reopened = Make();
    EXPECT_DOUBLE_EQ(Percent(*reopened, "ach.level10"), 10.0);
}

TEST_F(LocalGameServicesTest, AnswersOnTheirWayAreDroppedWhenTheServiceCloses) {
    auto services = Make();
    bool answered = false;
    services->ReportProgress("ach.level10", 100.0, [&](bool) { answered = true; });
    // Destroyed before any frame has run, while the answer is still waiting. The second of frames
    // that follows gives it ample time to arrive if it had not been dropped.
    services.reset();
    frames.RunFor(1.0);
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace services
