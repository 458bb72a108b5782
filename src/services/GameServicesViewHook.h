#pragma once

#include <string>

namespace services {

enum class GameServicesView { Achievements, Leaderboard };

struct GameServicesViewRequest {
    GameServicesView view = GameServicesView::Achievements;
    std::string boardId;  // the leaderboard view's board
};

// Where the drawing layer attaches the overlay panel of the local game services' views. The overlay
// reads what it shows through the GameServices calls and tells the service when it closes.
class GameServicesViewHook {
public:
    virtual ~GameServicesViewHook() = default;
    // Called on the frame after the view was asked for.
    virtual void OpenView(const GameServicesViewRequest& request) = 0;
};

}  // namespace services
