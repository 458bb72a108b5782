#pragma once

#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "services/GameServicesViewHook.h"
#include "services/LocalGameServices.h"
#include "services/SimulatedVideos.h"
#include "services/VideoOverlayHook.h"

namespace engine {
class Text;
}

namespace services {

// The full-screen panels of the local platform: the achievements and leaderboard views of the game
// services and the simulated rewarded video with its countdown and skip button. Each panel is a
// canvas of its own, drawn over the game, kept across scene loads and removed when it closes.
class ServiceOverlay : public GameServicesViewHook, public VideoOverlayHook {
public:
    static constexpr int kSortingOrder = 1000;

    ServiceOverlay(std::weak_ptr<LocalGameServices> gameServices, std::weak_ptr<SimulatedVideos> videos);
    ~ServiceOverlay() override;

    // Installs one overlay as the hook of both services.
    static std::shared_ptr<ServiceOverlay> Attach(const std::shared_ptr<LocalGameServices>& gameServices,
                                                  const std::shared_ptr<SimulatedVideos>& videos);

    void OpenView(const GameServicesViewRequest& request) override;
    void VideoStarted(double countdownSeconds) override;
    void VideoCountdown(double remainingSeconds) override;
    void VideoEnded(AdResult result) override;

    engine::Object* viewPanel() const { return view_.get(); }
    engine::Object* videoPanel() const { return video_.get(); }
    std::string viewText() const;
    std::string videoText() const;

private:
    struct Panel {
        engine::Object* root = nullptr;
        engine::Text* body = nullptr;
    };
    Panel MakePanel(const std::string& name, const std::string& title, const std::string& buttonLabel,
                    std::function<void()> onButton);
    void CloseView();
    void ShowAchievements();
    void ShowLeaderboard(const std::string& boardId);
    void SetViewBody(const std::string& text);

    std::weak_ptr<LocalGameServices> gameServices_;
    std::weak_ptr<SimulatedVideos> videos_;
    engine::Ref<engine::Object> view_;
    engine::Ref<engine::Text> viewBody_;
    engine::Ref<engine::Object> video_;
    engine::Ref<engine::Text> videoBody_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace services
