#include "screens/DungeonMenu.h"

#include "flow/GameManager.h"
#include "progress/PlayerData.h"
#include "screens/MissionMenu.h"
#include "services/Services.h"

namespace game {

namespace {

std::string DungeonBoard() {
    return services::Services::Installed()
               ? services::Services::settings().GetText("gameservices.leaderboard.dungeon")
               : std::string();
}

}  // namespace

void DungeonMenu::Awake() {
    myRank = 0;
    leaderboardID = DungeonBoard();
}

void DungeonMenu::LoadLeaderBoard() {
    const PlayerData* player = PlayerData::one.get();
    if (player == nullptr) return;
    if (MaxLevel) MaxLevel->SetText(GameManager::Str(428, std::to_string(player->MaxDungeonLevel)));
    if (MaxScore) MaxScore->SetText(GameManager::Str(364, std::to_string(player->MaxScore)));
    if (!services::Services::Installed()) return;
    services::GameServices& platform = services::Services::gameServices();
    if (!platform.IsAuthenticated()) return;
    // The screen is first opened before its panel has ever been active, that is before Awake.
    if (leaderboardID.empty()) leaderboardID = DungeonBoard();
    const engine::Ref<DungeonMenu> self(*this);
    platform.LoadLocalPlayerScore(
        leaderboardID, [self](bool /*success*/, const std::optional<services::LeaderboardScore>& score) {
            DungeonMenu* menu = self.get();
            if (menu == nullptr || !score) return;
            menu->myRank = score->rank;
            if (menu->Rank) menu->Rank->SetText(GameManager::Str(431, std::to_string(menu->myRank)));
        });
}

void DungeonMenu::SetPartyIcons() {
    CopyPartyIcons(PartyIcon, PartyName);
}

}  // namespace game
