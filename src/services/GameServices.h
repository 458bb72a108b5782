#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace services {

struct AchievementDescription {
    std::string id;  // the platform identifier
    std::string title;
    std::string description;
    bool hidden = false;  // not listed until completed
};

struct AchievementState {
    std::string id;
    double percentCompleted = 0.0;  // 0 to 100
    bool completed = false;
};

// The local player's entry on a leaderboard.
struct LeaderboardScore {
    std::string boardId;
    std::int64_t value = 0;
    int rank = 0;  // 1 is the best
};

// The game-services platform: sign-in, achievements and leaderboards. Every answer arrives through
// its callback on the main thread during a later frame, never inside the call. Null callbacks are
// allowed.
class GameServices {
public:
    using SuccessCallback = std::function<void(bool success)>;
    using DescriptionsCallback = std::function<void(const std::vector<AchievementDescription>&)>;
    using StatesCallback = std::function<void(const std::vector<AchievementState>&)>;
    // success, and the local player's score when the board holds one.
    using ScoreCallback = std::function<void(bool success, const std::optional<LeaderboardScore>&)>;

    virtual ~GameServices() = default;

    // Signs the local user in.
    virtual void Authenticate(SuccessCallback done) = 0;
    virtual bool IsAuthenticated() const = 0;
    // The signed-in user's name; empty before sign-in.
    virtual std::string UserName() const = 0;

    // Progress in percent; 100 or more completes the achievement. Progress never goes back.
    virtual void ReportProgress(std::string achievementId, double percent, SuccessCallback done) = 0;
    // Empty arrays when nothing could be loaded.
    virtual void LoadAchievementDescriptions(DescriptionsCallback done) = 0;
    virtual void LoadAchievements(StatesCallback done) = 0;
    virtual void ResetAllAchievements(SuccessCallback done) = 0;

    // The board keeps the player's best score.
    virtual void ReportScore(std::int64_t score, std::string boardId, SuccessCallback done) = 0;
    virtual void LoadLocalPlayerScore(std::string boardId, ScoreCallback done) = 0;

    virtual void ShowAchievementsView() = 0;
    virtual void ShowLeaderboardView(std::string boardId) = 0;
};

}  // namespace services
