#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/GameServices.h"

namespace services {

// Game services for tests: records every report and view request and answers with scripted
// results on a later MainThread::RunDue, after the scripted delay. Reports do not change the
// scripted states.
class FakeGameServices final : public GameServices {
public:
    struct ProgressReport {
        std::string achievementId;
        double percent = 0.0;
    };
    struct ScoreReport {
        std::string boardId;
        std::int64_t score = 0;
    };

    void Authenticate(SuccessCallback done) override;
    bool IsAuthenticated() const override { return *authenticated_; }
    std::string UserName() const override { return *authenticated_ ? userName_ : std::string(); }
    void ReportProgress(std::string achievementId, double percent, SuccessCallback done) override;
    void LoadAchievementDescriptions(DescriptionsCallback done) override;
    void LoadAchievements(StatesCallback done) override;
    void ResetAllAchievements(SuccessCallback done) override;
    void ReportScore(std::int64_t score, std::string boardId, SuccessCallback done) override;
    void LoadLocalPlayerScore(std::string boardId, ScoreCallback done) override;
    void ShowAchievementsView() override { ++achievementsViews_; }
    void ShowLeaderboardView(std::string boardId) override {
        leaderboardViews_.push_back(std::move(boardId));
    }

    // Scripting.
    void SetDelay(double seconds) { delay_ = seconds; }
    // The sign-in's answer; a successful one marks the user signed in when it arrives.
    void SetAuthenticateResult(bool success) { authenticateResult_ = success; }
    void SetAuthenticated(bool authenticated) { *authenticated_ = authenticated; }
    void SetUserName(std::string name) { userName_ = std::move(name); }
    // The answer of progress and score reports.
    void SetReportResult(bool success) { reportResult_ = success; }
    void SetResetResult(bool success) { resetResult_ = success; }
    void SetDescriptions(std::vector<AchievementDescription> d) { descriptions_ = std::move(d); }
    void SetStates(std::vector<AchievementState> s) { states_ = std::move(s); }
    // The local player's score, answered to queries of its board (boardId) only.
    void SetLocalScore(std::optional<LeaderboardScore> score, bool success = true);

    // What was asked.
    const std::vector<ProgressReport>& ProgressReports() const { return progress_; }
    const std::vector<ScoreReport>& ScoreReports() const { return scores_; }
    int AuthenticateCount() const { return authenticateCount_; }
    int ResetCount() const { return resetCount_; }
    int DescriptionLoads() const { return descriptionLoads_; }
    int StateLoads() const { return stateLoads_; }
    const std::vector<std::string>& ScoreLoads() const { return scoreLoads_; }
    int AchievementsViewCount() const { return achievementsViews_; }
    const std::vector<std::string>& LeaderboardViews() const { return leaderboardViews_; }

private:
    double delay_ = 0.0;
    // Shared with the sign-in's answer, which may arrive after the fake is gone.
    std::shared_ptr<bool> authenticated_ = std::make_shared<bool>(false);
    bool authenticateResult_ = true;
    std::string userName_ = "Tester";
    bool reportResult_ = true;
    bool resetResult_ = true;
    std::vector<AchievementDescription> descriptions_;
    std::vector<AchievementState> states_;
    std::optional<LeaderboardScore> localScore_;
    bool scoreLoadResult_ = true;
    std::vector<ProgressReport> progress_;
    std::vector<ScoreReport> scores_;
    int authenticateCount_ = 0;
    int resetCount_ = 0;
    int descriptionLoads_ = 0;
    int stateLoads_ = 0;
    std::vector<std::string> scoreLoads_;
    int achievementsViews_ = 0;
    std::vector<std::string> leaderboardViews_;
};

}  // namespace services
