// Stand-ins for guild operations that the town screens call, until the guild hall defines them:
// the random class follows its rules in full, the hero slot only switches the current class, the new-class
// draw draws nothing and the roster reload keeps the roster and the smite services sell nothing yet.
#include "engine/Random.h"
#include "flow/GameManager.h"
#include "guild/GuildMenu.h"
#include "progress/PlayerData.h"

namespace game {

void GuildMenu::SetRandomHero() {
    GameManager* gm = GameManager::one.get();
    PlayerData* player = PlayerData::one.get();
    if (gm == nullptr || player == nullptr || !gm->HeroCharaData) return;
    const int rows = gm->HeroCharaData->CharacterDataTotal();
    const auto open = [player](int c) {
        return c >= 0 && c < static_cast<int>(player->ClassOpen.size()) &&
               player->ClassOpen[static_cast<std::size_t>(c)];
    };
    int result = 0;
    bool found = false;
    for (int tries = 0; tries <= 500 && !found; ++tries) {
        const int c = engine::Random::Range(0, rows);
        if (open(c) && c != player->Class) {
            result = c;
            found = true;
        }
    }
    if (result == 0 && open(35)) result = 35;
    if (result != player->Class) gm->ChangedHero = result;
    SetHero(result);
}

void GuildMenu::SetGuildHero(int myIndex, int setNumber) {
    if (PlayerData* player = PlayerData::one.get(); player != nullptr && myIndex == 0)
        player->ResetExp(setNumber);
}

void GuildMenu::ReloadGuildCharacters(bool /*showMessage*/) {}

void GameManager::UpgradeSmiteLevel() {}
void GameManager::UpgradeSmiteStock() {}
void GameManager::RefillSmite() {}
void GameManager::RefillSmiteAD() {}

bool GameManager::NewCharacter(int /*bonus*/) {
    NewCharaNum = 0;
    return false;
}

}  // namespace game
