/*
 * Sells timed buffs for gold. ButtonItem only asks: the message box's accept callback leads to
 * BuyBuff, which takes the gold, extends the buff, announces it, saves it and sends an event.
 * PlayerData's BuffTime holds the moment each buff ends, not a duration, so the time left is
 * always worked out against the current clock.
 */
#include "screens/ShopMenu.h"

#include <string>

#include "engine/WallClock.h"
#include "flow/GameManager.h"
#include "guild/GuildOps.h"
#include "progress/PlayerData.h"

namespace game {

namespace {

// Gives 0 without a price table or for an index outside the table's range, so the labels can be
// written at any time.
int Price(int k) {
    const GameManager* gm = GameManager::one.get();
    return gm != nullptr && gm->myPrice && k >= 0 && k < ShopMenu::kBuffCount
               ? gm->myPrice->ItemPrice[static_cast<std::size_t>(k)]
               : 0;
}

}  // namespace

void ShopMenu::SetPriceList() {
    for (int k = 0; k < kBuffCount; ++k)
        if (PriceText[static_cast<std::size_t>(k)])
            PriceText[static_cast<std::size_t>(k)]->SetText(std::to_string(Price(k)) + " " +
                                                            GameManager::Str(3));
}

void ShopMenu::ButtonItem(int index) {
    GameManager* gm = GameManager::one.get();
    const PlayerData* player = PlayerData::one.get();
    if (index < 0 || index >= kSoldBuffs || gm == nullptr || player == nullptr || !gm->myMessage) return;
    // Each buff owns a pair of text ids: 219 + 2k is its name and 220 + 2k the announcement in
    // SetBuffMessage. Buff 3 uses 225 and 226.
    const std::string name = GameManager::Str(219 + 2 * index);
    const int price = Price(index);
    // This check only picks the message to show. The gold is taken in BuyBuff, which tests it
    // again, as it may have changed by the time the player accepts.
    if (player->HaveGold(price)) {
        // The callback holds a handle instead of the bare pointer and tests it, because the box
        // can be answered after the shop is gone.
        const engine::Ref<ShopMenu> self(*this);
        // The accept callback is the buff's own purchase operation.
        static constexpr void (ShopMenu::*kBuy[])() = {&ShopMenu::BuyBuff0, &ShopMenu::BuyBuff1,
                                                       &ShopMenu::BuyBuff2, &ShopMenu::BuyBuff3,
                                                       &ShopMenu::BuyBuff4, &ShopMenu::BuyBuff5};
        const auto buy = kBuy[index];
        gm->myMessage->SetMessage(name, GameManager::Str(241, name, std::to_string(price)), -1, 1,
                                  [self, buy] {
                                      if (ShopMenu* shop = self.get()) (shop->*buy)();
                                  });
    } else {
        const engine::Ref<GameManager> manager(*gm);
        gm->myMessage->SetMessage(GameManager::Str(72), GameManager::Str(131), -1, 0, [manager] {
            if (GameManager* m = manager.get()) m->ResultOK();
        });
    }
}

engine::TimeSpan ShopMenu::GetBuffTime(int index) {
    const PlayerData* player = PlayerData::one.get();
    if (player == nullptr || index < 0 || index >= static_cast<int>(player->BuffTime.size())) return {};
    const engine::DateTime now = engine::Clock::Now();
    const engine::DateTime until = player->BuffTime[static_cast<std::size_t>(index)];
    // A buff that has run out gives zero, not a negative span, which would otherwise shorten the
    // next purchase in BuyBuff.
    return until > now ? until - now : engine::TimeSpan();
}

void ShopMenu::SetBuffMessage(int buffNum) {
    GameManager* gm = GameManager::one.get();
    const PlayerData* player = PlayerData::one.get();
    if (gm == nullptr || player == nullptr || buffNum < 0 ||
        buffNum >= static_cast<int>(player->BuffTime.size()))
        return;
    gm->PlaySound(8);
    const engine::TimeSpan left = player->BuffTime[static_cast<std::size_t>(buffNum)] - engine::Clock::Now();
    if (gm->myMessage)
        gm->myMessage->SetMessage(GameManager::Str(237),
                                  GameManager::Str(220 + 2 * buffNum, std::to_string(left.Minutes())), -1, 0,
                                  nullptr);
}

void ShopMenu::BuyBuff(int k) {
    PlayerData* player = PlayerData::one.get();
    if (player == nullptr || k < 0 || k >= static_cast<int>(player->BuffTime.size())) return;
    const int price = Price(k);
    // Nothing has been changed before this point, so a failed payment leaves the buff and the
    // purchase total as they were.
    if (!player->ConsumeGold(price)) return;
    player->ShopPurchase[0] += price;
    // The rest of a running buff is added to the new ten minutes: bought at 12:00 with 4 minutes
    // left, it ends at 12:14. GetBuffTime still reads the old end here.
    player->BuffTime[static_cast<std::size_t>(k)] =
        engine::Clock::Now().AddMinutes(kMinutesPerPurchase).Add(GetBuffTime(k));
    // Has to follow the assignment, because the message reads the new end time back from the
    // record.
    SetBuffMessage(k);
    player->SaveBuff(k);
    guild_ops::SendEvent("BuyBuff" + std::to_string(k), {{"MaxLevel", player->MaxLevelOfAll},
                                                         {"LevelSum", player->SumLevel},
                                                         {"GuildSum", player->SumGuild},
                                                         {"RecentArea", guild_ops::Area(*player)}});
}

void ShopMenu::ExitShop() {
    if (GameManager* gm = GameManager::one.get()) gm->OnGuildButton();
}

}  // namespace game
