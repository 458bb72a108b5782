/*
 * Fills in the guild-master screen's two prices and handles its way back.
 */
#include "guild/GuildMasterMenu.h"

#include <string>

#include "flow/GameManager.h"

namespace game {

void GuildMasterMenu::SetPriceList() {
    const GameManager* gm = GameManager::one.get();
    const PriceData* prices = gm == nullptr ? nullptr : gm->myPrice.get();
    // Without a manager or its price table both labels keep their previous text instead of showing
    // a price of 0.
    if (prices == nullptr) return;
    const auto line = [](int price) {
        return GameManager::Str(20) + ": " + std::to_string(price) + GameManager::Str(3);
    };
    if (engine::Text* t = myPrice1.get()) t->SetText(line(prices->priceRecoverGuildBase));
    if (engine::Text* t = myPrice2.get()) t->SetText(line(prices->priceUpdateGuildBase));
}

void GuildMasterMenu::ExitShop() {
    if (GameManager* gm = GameManager::one.get()) gm->OnGuildButton();
}

}  // namespace game
