#pragma once

#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The dungeon screen: the party that will go in, the best floor and score, and the player's rank
// on the dungeon leaderboard.
class DungeonMenu : public engine::Component {
public:
    std::array<engine::Ref<engine::Image>, 4> PartyIcon;
    std::array<engine::Ref<engine::Text>, 4> PartyName;
    engine::Ref<engine::Text> MaxLevel;
    engine::Ref<engine::Text> MaxScore;
    engine::Ref<engine::Text> Rank;
    int myRank = 0;
    // The setting "gameservices.leaderboard.dungeon", read when the component is created, or by the
    // first LoadLeaderBoard when that comes first.
    std::string leaderboardID;

    // Shows the best floor and score and asks for the player's rank.
    void LoadLeaderBoard();
    // Copies the party boxes' pictures and names into the screen's party icons.
    void SetPartyIcons();

protected:
    void Awake() override;
};

}  // namespace game
