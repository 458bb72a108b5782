#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/FaultMode.h"
#include "services/GameServices.h"
#include "services/GameServicesViewHook.h"

namespace services {

struct LocalGameServicesConfig {
    std::filesystem::path folder;  // the profile folder
    double latencySeconds = 0.1;
    FaultMode fault = FaultMode::None;  // unreachable or error: sign-in, reports and loads fail
    std::string userName = "Player";    // the local user's name after sign-in
    // The achievements the platform knows; reports of other identifiers are refused.
    std::vector<AchievementDescription> achievements;
    // Scores of other players by board, so that the local player's rank means something.
    std::map<std::string, std::vector<std::int64_t>> otherScores;
    // For a run that keeps nothing (a headless battle on a throwaway profile): the state starts
    // empty and lives in memory; no file is read or written.
    bool inMemory = false;
};

// Game services kept in the profile folder: achievement progress and best scores in a JSON file.
// Reports, loads and resets need a signed-in user, as on a hosted platform. The views are not drawn
// here: a request is recorded and handed to the view hook, where the drawing layer attaches its
// overlay panel.
class LocalGameServices final : public GameServices {
public:
    static constexpr const char* kStateFile = "game-services.json";

    explicit LocalGameServices(LocalGameServicesConfig config);
    ~LocalGameServices() override;
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    void Authenticate(SuccessCallback done) override;
    bool IsAuthenticated() const override;
    std::string UserName() const override;
    void ReportProgress(std::string achievementId, double percent, SuccessCallback done) override;
    void LoadAchievementDescriptions(DescriptionsCallback done) override;
    void LoadAchievements(StatesCallback done) override;
    void ResetAllAchievements(SuccessCallback done) override;
    void ReportScore(std::int64_t score, std::string boardId, SuccessCallback done) override;
    void LoadLocalPlayerScore(std::string boardId, ScoreCallback done) override;
    void ShowAchievementsView() override;
    void ShowLeaderboardView(std::string boardId) override;

    // The view asked for last and not closed yet.
    std::optional<GameServicesViewRequest> ViewRequested() const;
    // Called by the overlay when the player closes the view.
    void CloseView();
    // The overlay's entry point; null detaches it.
    void SetViewHook(std::shared_ptr<GameServicesViewHook> hook);

    // Applies to calls made from now on.
    void SetFaultMode(FaultMode mode);
    std::filesystem::path StatePath() const;

private:
    struct State;

    // Runs `fn(state, reachable)` after the latency; `reachable` is false under a fault.
    template <class Fn>
    void Later(Fn fn);
    void RequestView(GameServicesViewRequest request);

    std::shared_ptr<State> state_;
};

}  // namespace services
