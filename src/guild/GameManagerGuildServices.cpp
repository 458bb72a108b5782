/*
 * Runs the paid services of the guild: refilling and improving the smite, and reloading or
 * recovering the roster. Each service has two steps, a button method that makes the offer in a box
 * and an OK method that runs on the answer. Gold services compute the price again, stop if
 * ConsumeGold refuses, and only then change the player's data and add to ShopPurchase. Video
 * services pay out in their result method, and only for a finished video. The ShopPurchase totals
 * in turn release some members for the draw.
 */
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "flow/GameManager.h"
#include "guild/GuildOps.h"
#include "progress/PlayerData.h"
#include "services/Services.h"

namespace game {
namespace {

using guild_ops::Ask;
using guild_ops::Notice;

constexpr int kMaxSmiteLevel = 100;
constexpr int kMaxSmiteStock = 20;

std::string PricedBody(const std::string& head, int price) {
    return head + "\r\n(" + GameManager::Str(117) + ": " + std::to_string(price) + " " + GameManager::Str(3) +
           ")";
}

// The formula is passed as a member pointer so that one helper serves the different prices;
// without a price table the result is 0.
int Price(const GameManager& gm, int (PriceData::*formula)(int) const, int level) {
    const PriceData* table = gm.myPrice.get();
    return table ? (table->*formula)(level) : 0;
}

services::AnalyticsValues SmiteValues(const PlayerData& p) {
    return {{"MaxLevel", p.MaxLevelOfAll}, {"LevelSum", p.SumLevel}, {"SmiteLevel", p.SmiteLevel},
            {"SmiteNow", p.nowSmite},      {"SmiteMax", p.maxSmite}, {"Area", guild_ops::Area(p)}};
}

services::AnalyticsValues RosterValues(const PlayerData& p) {
    return {{"MaxLevel", p.MaxLevelOfAll},
            {"LevelSum", p.SumLevel},
            {"GuildSum", p.SumGuild},
            {"Area", guild_ops::Area(p)}};
}

bool VideoReady() {
    if (!services::Services::Installed()) return false;
    const services::RewardedVideos& v = services::Services::videos();
    return v.IsSupported() && v.IsInitialized() && v.IsReady();
}

void NoVideoNotice(GameManager& gm) {
    engine::Log::Info("Ads not ready for default placement");
    Notice(gm, GameManager::Str(134), GameManager::Str(135));
}

// The price follows the number of missing points, so it must be read before the stock is refilled:
// 3 left of 10 asks the price of 7 points.
int RefillPrice(const GameManager& gm, const PlayerData& p) {
    return Price(gm, &PriceData::GetPrice_RefillSmite, p.maxSmite - p.nowSmite);
}

}  // namespace

// ---- Smite refill for gold.

void GameManager::RefillSmite() {
    PlayerData* p = PlayerData::one.get();
    if (p == nullptr) return;
    const int price = RefillPrice(*this, *p);
    if (p->nowSmite >= p->maxSmite) return Notice(*this, Str(111), Str(112));
    if (p->Gold < price) return Notice(*this, Str(72), Str(110));
    Ask(*this, Str(108), Str(109, std::to_string(price)), &GameManager::RefillSmiteOK);
}

void GameManager::RefillSmiteOK() {
    PlayerData* p = PlayerData::one.get();
    if (p == nullptr) return;
    // The stock may have filled while the box was open: no point is sold for its base price.
    if (p->nowSmite >= p->maxSmite) return;
    const int price = RefillPrice(*this, *p);
    if (!p->ConsumeGold(price)) return;
    PlaySound(8);
    // One purchase point per full 100 gold, so 250 gold adds 2. Member row 32 is released for the
    // draw once ShopPurchase[2] reaches 500.
    p->ShopPurchase[2] += price / 100;
    const int added = p->GetSmite(p->maxSmite - p->nowSmite);
    UpdatePlayerIssue();
    Notice(*this, Str(113), Str(114, std::to_string(added)));
    guild_ops::RefreshPriceLists(*this);
    guild_ops::SendEvent("SmiteRefill", SmiteValues(*p));
}

// ---- Smite refill by video.

void GameManager::RefillSmiteAD() {
    const PlayerData* p = PlayerData::one.get();
    if (p == nullptr) return;
    if (p->nowSmite >= p->maxSmite) return Notice(*this, Str(111), Str(112));
    Ask(*this, Str(108), Str(167), &GameManager::RefillSmiteADOK);
}

void GameManager::RefillSmiteADOK() {
    if (!VideoReady()) return NoVideoNotice(*this);
    engine::Ref<GameManager> self = this;
    // The answer comes later, so the callback holds a Ref and drops the result if that Ref is
    // empty by then.
    services::Services::videos().Show([self](services::AdResult r) {
        if (GameManager* gm = self.get()) gm->RefillSmiteADResult(r);
    });
}

void GameManager::RefillSmiteADResult(services::AdResult result) {
    PlayerData* p = PlayerData::one.get();
    if (p == nullptr) return;
    switch (result) {
        case services::AdResult::Finished: {
            // The box shows what GetSmite returns as added, not the fixed 3.
            const int added = p->GetSmite(3);
            // Counts as much as 200 gold spent on the smite.
            p->ShopPurchase[2] += 2;
            UpdatePlayerIssue();
            Notice(*this, Str(113), Str(114, std::to_string(added)));
            guild_ops::RefreshPriceLists(*this);
            guild_ops::SendEvent("SmiteRefillAD", SmiteValues(*p));
            break;
        }
        // A skipped or failed video changes nothing in the player's data and only shows a box.
        case services::AdResult::Skipped:
            Notice(*this, Str(132), Str(286));
            break;
        case services::AdResult::Failed:
            Notice(*this, Str(134), Str(135));
            break;
    }
}

// ---- Smite level and stock.

void GameManager::UpgradeSmiteLevel() {
    const PlayerData* p = PlayerData::one.get();
    if (p == nullptr) return;
    const int price = Price(*this, &PriceData::GetPrice_UpgradeSmite, p->SmiteLevel);
    if (p->SmiteLevel >= kMaxSmiteLevel) return Notice(*this, Str(119), Str(120));
    if (p->Gold < price) return Notice(*this, Str(72), Str(118));
    Ask(*this, Str(115), PricedBody(Str(116), price), &GameManager::UpgradeSmiteLevelOK);
}

void GameManager::UpgradeSmiteLevelOK() {
    PlayerData* p = PlayerData::one.get();
    if (p == nullptr) return;
    // A second confirmation queued behind the first would raise the level past its end.
    if (p->SmiteLevel >= kMaxSmiteLevel) return;
    // Taken from the level before the increase, so the charge and the purchase points below rest
    // on the same price.
    const int price = Price(*this, &PriceData::GetPrice_UpgradeSmite, p->SmiteLevel);
    if (!p->ConsumeGold(price)) return;
    PlaySound(8);
    p->SmiteLevel += 1;
    p->SetSmiteDamage();
    p->ShopPurchase[2] += price / 100;
    if (p->SmiteLevel == kMaxSmiteLevel) p->SetAchieveMent(achievementMaxVorsenLevel);
    p->SaveSmite();
    UpdatePlayerIssue();
    // The text shows the stored level plus one: a rise from 4 to 5 reads as 6.
    Notice(*this, Str(121), Str(122, std::to_string(p->SmiteLevel + 1)));
    guild_ops::RefreshPriceLists(*this);
    guild_ops::SendEvent("SmiteUpgrade", SmiteValues(*p));
}

void GameManager::UpgradeSmiteStock() {
    const PlayerData* p = PlayerData::one.get();
    if (p == nullptr) return;
    // The formula gets the stock minus 5: a stock of 5 passes 0, and the last sale, at 19, passes
    // 14.
    const int price = Price(*this, &PriceData::GetPrice_StockUpSmite, p->maxSmite - 5);
    if (p->maxSmite >= kMaxSmiteStock) return Notice(*this, Str(119), Str(127));
    if (p->Gold < price) return Notice(*this, Str(72), Str(118));
    Ask(*this, Str(124), PricedBody(Str(125) + "\r\n" + Str(126), price), &GameManager::UpgradeSmiteStockOK);
}

void GameManager::UpgradeSmiteStockOK() {
    PlayerData* p = PlayerData::one.get();
    if (p == nullptr) return;
    if (p->maxSmite >= kMaxSmiteStock) return;
    const int price = Price(*this, &PriceData::GetPrice_StockUpSmite, p->maxSmite - 5);
    if (!p->ConsumeGold(price)) return;
    PlaySound(8);
    p->maxSmite += 1;
    // The added place comes filled, so the number of missing points stays the same: 7 of 10
    // becomes 8 of 11.
    p->nowSmite += 1;
    p->ShopPurchase[2] += price / 100;
    if (p->maxSmite == kMaxSmiteStock) p->SetAchieveMent(achievementVorsenMaxStock);
    p->SaveSmite();
    UpdatePlayerIssue();
    Notice(*this, Str(121), Str(128));
    guild_ops::RefreshPriceLists(*this);
    guild_ops::SendEvent("SmiteStockUp", SmiteValues(*p));
}

// ---- Roster reload for gold or a video.

void GameManager::ButtonReloadCharacter() {
    const PlayerData* p = PlayerData::one.get();
    if (p == nullptr) return;
    const int price = Price(*this, &PriceData::GetPrice_UpdateGuild, 0);
    if (p->Gold < price) return Notice(*this, Str(72), Str(131));
    Ask(*this, Str(129), PricedBody(Str(130), price), &GameManager::ButtonReloadCharacterOK);
}

void GameManager::ButtonReloadCharacterOK() {
    PlayerData* p = PlayerData::one.get();
    if (p == nullptr) return;
    const int price = Price(*this, &PriceData::GetPrice_UpdateGuild, 0);
    if (!p->ConsumeGold(price)) return;
    PlaySound(8);
    // Roster services add to ShopPurchase[1], which releases member row 30 for the draw at 500.
    p->ShopPurchase[1] += price / 100;
    GameState = GS::Guild;
    UpdateUIPanel();
    // The type is written with game:: because the member GuildMasterMenu hides the type of the
    // same name inside the class.
    if (game::GuildMasterMenu* master = GuildMasterMenu.get()) master->SetPriceList();
    StartRoutine(FadeForReload());
    guild_ops::SendEvent("ReloadCharacter", RosterValues(*p));
}

// Swaps the roster between two fades: the wait equals the 0.5 second fade-in, the reload follows,
// and the fade-out starts 0.1 seconds later.
engine::Routine GameManager::FadeForReload() {
    StartRoutine(DoFadeIn(0.5f));
    co_await engine::WaitSeconds(0.5f);
    if (GuildMenu* hall = myGuildMenu.get()) hall->ReloadGuildCharacters(true);
    co_await engine::WaitSeconds(0.1f);
    StartRoutine(DoFadeOut(0.5f));
}

void GameManager::ButtonADReloadCharacter() {
    Ask(*this, Str(132), Str(133), &GameManager::ButtonADReloadCharacterOK);
}

void GameManager::ButtonADReloadCharacterOK() {
    StartRoutine(ADReloadCharacter());
}

// Readiness is checked before the fade starts, so a video that is not ready leaves the screen as
// it was. Once a video is shown, the fade-in has already run and the result method has to bring
// about the fade-out.
engine::Routine GameManager::ADReloadCharacter() {
    if (!VideoReady()) {
        NoVideoNotice(*this);
        co_return;
    }
    StartRoutine(DoFadeIn(0.5f));
    co_await engine::WaitSeconds(0.5f);
    engine::Ref<GameManager> self = this;
    if (!services::Services::Installed()) co_return;
    services::Services::videos().Show([self](services::AdResult r) {
        if (GameManager* gm = self.get()) gm->ButtonADReloadCharacterResult(r);
    });
}

void GameManager::ButtonADReloadCharacterResult(services::AdResult result) {
    PlayerData* p = PlayerData::one.get();
    if (p == nullptr) return;
    switch (result) {
        case services::AdResult::Finished:
            p->ShopPurchase[1] += 2;
            // The fade-in ran before the video, so this routine only reloads and fades out, unlike
            // FadeForReload.
            StartRoutine(FadeForReloadAD());
            guild_ops::SendEvent("ReloadCharacterAD", RosterValues(*p));
            break;
        case services::AdResult::Skipped:
            Notice(*this, Str(132), Str(286));
            // No reload follows here, so the fade-out must start directly or the screen would stay
            // faded.
            StartRoutine(DoFadeOut(0.5f));
            break;
        case services::AdResult::Failed:
            Notice(*this, Str(134), Str(135));
            StartRoutine(DoFadeOut(0.5f));
            break;
    }
}

engine::Routine GameManager::FadeForReloadAD() {
    if (GuildMenu* hall = myGuildMenu.get()) hall->ReloadGuildCharacters(true);
    co_await engine::WaitSeconds(0.1f);
    StartRoutine(DoFadeOut(0.5f));
}

// ---- Roster recovery.

void GameManager::ButtonRecoverCharacter() {
    const PlayerData* p = PlayerData::one.get();
    if (p == nullptr) return;
    const int price = Price(*this, &PriceData::GetPrice_RecoverGuild, 0);
    if (p->Gold < price) return Notice(*this, Str(72), Str(131));
    Ask(*this, Str(136), PricedBody(Str(137), price), &GameManager::ButtonRecoverCharacterOK);
}

void GameManager::ButtonRecoverCharacterOK() {
    PlayerData* p = PlayerData::one.get();
    if (p == nullptr) return;
    const int price = Price(*this, &PriceData::GetPrice_RecoverGuild, 0);
    if (!p->ConsumeGold(price)) return;
    PlaySound(8);
    p->ShopPurchase[1] += price / 100;
    const int n = recoverGuildCount;
    GetGuildFaction(50);
    // Repeated recoveries give less: 150 / (n + 3) yields 50, 37, 30, then 25 stamina. The count
    // was read before it is raised below, so the first recovery at a count of 0 gets the full 50.
    const int stamina = 150 / (n + 3);
    if (GuildMenu* hall = myGuildMenu.get()) {
        hall->SetFocusCharacter(hall->FocusIndex);
        hall->RecoverGuildCharacters(stamina);
    }
    recoverGuildCount += 1;
    guild_ops::SendEvent("RecoverCharacter", RosterValues(*p));
}

// Adds 0 to maxFaction - 1 to the affection of the members in the hall, starting at slot 1. From
// 500 on, the gain first needs a roll that passes with a chance of 200 / affection: 40% at 500,
// 20% at 1000.
void GameManager::GetGuildFaction(int maxFaction) {
    PlayerData* p = PlayerData::one.get();
    const GuildMenu* hall = myGuildMenu.get();
    if (p == nullptr || hall == nullptr) return;
    for (int slot = 1; slot < hall->SlotCount(); ++slot) {
        int* a = guild_ops::Affection(*p, hall->GuildCharacters[static_cast<std::size_t>(slot)].setIndex);
        if (a == nullptr) continue;
        if (*a < 500) {
            *a += engine::Random::Range(0, maxFaction);
        } else if (engine::Random::Range(0, *a) < 200) {
            *a += engine::Random::Range(0, maxFaction);
        }
        // The gains above do not lower a value, so this lifts one that was already far below: -620
        // plus 30 becomes -500.
        if (*a < -500) *a = -500;
    }
    p->SaveGuildBox(-1);
}

}  // namespace game
