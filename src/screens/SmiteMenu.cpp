/*
 * Shows what the three smite services cost and what they bring. Every number is computed afresh
 * from the player record and the price table, so the texts are right only until the smite state
 * changes and SetPriceList has to run again.
 */
#include "screens/SmiteMenu.h"

#include <string>

#include "flow/GameManager.h"
#include "flow/ScreenSwitch.h"
#include "progress/PlayerData.h"

namespace game {

void SmiteMenu::SetPriceList() {
    const GameManager* gm = GameManager::one.get();
    const PlayerData* player = PlayerData::one.get();
    if (gm == nullptr || player == nullptr || !gm->myPrice) return;
    const int level = gm->myPrice->GetPrice_UpgradeSmite(player->SmiteLevel);
    // The stock price goes by the places above 5 and the refill price by the missing charges: with
    // maxSmite 7 and nowSmite 4 the lookups get 2 and 3.
    const int stock = gm->myPrice->GetPrice_StockUpSmite(player->maxSmite - 5);
    const int refill = gm->myPrice->GetPrice_RefillSmite(player->maxSmite - player->nowSmite);
    screen_switch::SetText(SmiteUpgradePrice1, GameManager::Str(211, std::to_string(level)));
    screen_switch::SetText(SmiteUpgradePrice2, GameManager::Str(211, std::to_string(stock)));
    screen_switch::SetText(SmiteUpgradePrice3, GameManager::Str(211, std::to_string(refill)));
    // The first two descriptions show the value after the purchase: damage plus 20 here, one more
    // place in stock below.
    screen_switch::SetText(SmiteUpgradeDesc1, GameManager::Str(212, std::to_string(level),
                                                               std::to_string(player->SmiteDamage + 20)));
    screen_switch::SetText(SmiteUpgradeDesc2, GameManager::Str(214, std::to_string(stock),
                                                               std::to_string(player->maxSmite + 1)));
    screen_switch::SetText(SmiteUpgradeDesc3, GameManager::Str(230, std::to_string(refill)));
}

void SmiteMenu::ExitShop() {
    if (GameManager* gm = GameManager::one.get()) gm->OnGuildButton();
}

}  // namespace game
