/*
 * Fixes the outcome when Show is called, so later script changes do not alter a pending answer.
 */
#include "support/FakeRewardedVideos.h"

#include <utility>

#include "engine/MainThread.h"

namespace services {

void FakeRewardedVideos::Initialize(std::string gameId, bool testMode) {
    ++initializeCount_;
    gameId_ = std::move(gameId);
    testMode_ = testMode;
    // Copies the support flag now; a later SetSupported leaves IsInitialized unchanged.
    initialized_ = supported_;
}

void FakeRewardedVideos::Show(ResultCallback done) {
    ++shows_;
    const AdResult result = ready_ && supported_ ? result_ : AdResult::Failed;
    if (done) engine::MainThread::Post([done = std::move(done), result]() { done(result); }, delay_);
}

}  // namespace services
