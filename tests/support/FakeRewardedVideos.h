#pragma once

#include <string>

#include "services/RewardedVideos.h"

namespace services {

// Rewarded videos for tests: readiness and the result are scripted. A show while not ready answers
// Failed; otherwise the scripted result. Answers arrive on a later MainThread::RunDue.
class FakeRewardedVideos final : public RewardedVideos {
public:
    void Initialize(std::string gameId, bool testMode) override;
    bool IsSupported() const override { return supported_; }
    bool IsInitialized() const override { return initialized_; }
    bool IsReady() const override { return ready_; }
    void Show(ResultCallback done) override;

    void SetSupported(bool supported) { supported_ = supported; }
    void SetReady(bool ready) { ready_ = ready; }
    void SetResult(AdResult result) { result_ = result; }
    void SetDelay(double seconds) { delay_ = seconds; }

    int ShowCount() const { return shows_; }
    int InitializeCount() const { return initializeCount_; }
    const std::string& GameId() const { return gameId_; }
    bool TestMode() const { return testMode_; }

private:
    bool supported_ = true;
    bool initialized_ = false;
    bool ready_ = true;
    AdResult result_ = AdResult::Finished;
    double delay_ = 0.0;
    int shows_ = 0;
    int initializeCount_ = 0;
    std::string gameId_;
    bool testMode_ = false;
};

}  // namespace services
