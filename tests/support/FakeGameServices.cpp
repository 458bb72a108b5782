#include "support/FakeGameServices.h"

#include <utility>

#include "engine/MainThread.h"

namespace services {

void FakeGameServices::Authenticate(SuccessCallback done) {
    ++authenticateCount_;
    const bool success = authenticateResult_;
    // Posted even without a callback, unlike the other requests, because the answer itself sets
    // the signed-in flag. A failed sign-in leaves the flag alone, so a user already signed in
    // stays so.
    engine::MainThread::Post(
        [flag = authenticated_, success, done = std::move(done)]() {
            if (success) *flag = true;
            if (done) done(success);
        },
        delay_);
}

void FakeGameServices::ReportProgress(std::string achievementId, double percent, SuccessCallback done) {
    // Recorded even when reportResult_ is false.
    progress_.push_back(ProgressReport{std::move(achievementId), percent});
    if (done) engine::MainThread::Post([done = std::move(done), ok = reportResult_]() { done(ok); }, delay_);
}

void FakeGameServices::LoadAchievementDescriptions(DescriptionsCallback done) {
    ++descriptionLoads_;
    if (done) engine::MainThread::Post([done = std::move(done), d = descriptions_]() { done(d); }, delay_);
}

void FakeGameServices::LoadAchievements(StatesCallback done) {
    ++stateLoads_;
    if (done) engine::MainThread::Post([done = std::move(done), s = states_]() { done(s); }, delay_);
}

void FakeGameServices::ResetAllAchievements(SuccessCallback done) {
    ++resetCount_;
    if (done) engine::MainThread::Post([done = std::move(done), ok = resetResult_]() { done(ok); }, delay_);
}

void FakeGameServices::ReportScore(std::int64_t score, std::string boardId, SuccessCallback done) {
    scores_.push_back(ScoreReport{std::move(boardId), score});
    if (done) engine::MainThread::Post([done = std::move(done), ok = reportResult_]() { done(ok); }, delay_);
}

void FakeGameServices::LoadLocalPlayerScore(std::string boardId, ScoreCallback done) {
    // The player's score is on its own board only: a query of another board finds none.
    std::optional<LeaderboardScore> score = localScore_;
    if (score && score->boardId != boardId) score.reset();
    scoreLoads_.push_back(std::move(boardId));
    if (done) {
        engine::MainThread::Post(
            [done = std::move(done), ok = scoreLoadResult_, score]() { done(ok, score); }, delay_);
    }
}

// The two values are independent: an empty score with success true scripts a load that works but
// finds no score.
void FakeGameServices::SetLocalScore(std::optional<LeaderboardScore> score, bool success) {
    localScore_ = std::move(score);
    scoreLoadResult_ = success;
}

}  // namespace services
