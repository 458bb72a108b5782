/*
 * Sells gifts for the guild member in focus, or a proposal to that member, and runs the scene that
 * follows. buyGift picks the offer from the member's affection, and the player's answer arrives
 * later in resultGiftOK or resultProposeOK, which check the conditions again before taking gold.
 * EnterGift then prepares the scene and switches GameState to Gift, and giftResult leads back to
 * the guild. The Gift state doubles as the lock against paying twice.
 */
#include <algorithm>
#include <string>

#include "flow/GameManager.h"
#include "guild/GuildOps.h"
#include "progress/PlayerData.h"

namespace game {
namespace {

int AffectionOf(PlayerData& p, int row) {
    const int* a = guild_ops::Affection(p, row);
    return a ? *a : 0;
}

int GiftPrice(const GameManager& gm, int affection) {
    // The floor of 100 also applies when there is no price table; proposals have no such floor and
    // then cost 0.
    return std::max(gm.myPrice ? gm.myPrice->GetPrice_Gift(affection) : 0, 100);
}

int ProposePrice(const GameManager& gm, int affection) {
    return gm.myPrice ? gm.myPrice->GetPrice_Propose(affection) : 0;
}

int ImageOfRow(const engine::Ref<CharacterData>& table, int row) {
    const CharacterData* t = table.get();
    const auto set = t ? t->Row(row) : nullptr;
    return set ? set->Image : 0;
}

}  // namespace

void GameManager::buyGift() {
    PlayerData* p = PlayerData::one.get();
    const GuildMenu* hall = myGuildMenu.get();
    if (p == nullptr || hall == nullptr || hall->FocusIndex < 1) return;
    const int row = hall->FocusSet;
    const std::string name = guild_ops::MemberName(*this, row);
    const int affection = AffectionOf(*p, row);
    const auto poor = [this](int price) {
        guild_ops::Notice(*this, Str(72),
                          Str(73) + "\r\n" + Str(71) + " " + std::to_string(price) + " " + Str(3));
    };
    // Below 1000 a gift is offered, even to the spouse; from 1000 on the offer becomes a proposal,
    // unless the member is already engaged to the player.
    if (affection < 1000) {
        const int price = GiftPrice(*this, affection);
        if (p->Gold < price) return poor(price);
        guild_ops::Ask(*this, Str(33),
                       Str(70, name) + "\r\n" + Str(71) + std::to_string(price) + " " + Str(3),
                       &GameManager::resultGiftOK);
        return;
    }
    if (row == p->EngagedNPC) return guild_ops::Notice(*this, Str(74), Str(78, name));
    const int price = ProposePrice(*this, affection);
    if (p->Gold < price) return poor(price);
    guild_ops::Ask(*this, Str(74),
                   Str(75, name) + "\r\n" + Str(76) + "\r\n" + Str(77) + std::to_string(price) + " " + Str(3),
                   &GameManager::resultProposeOK);
}

namespace {

void EnterGift(GameManager& gm, PlayerData& p, bool propose) {
    // Callers must have checked that myGuildMenu exists and taken the gold before they come here.
    const int row = gm.myGuildMenu->FocusSet;
    if (Giftdemo* demo = gm.myGiftdemo.get())
        demo->Set(ImageOfRow(gm.HeroCharaData, p.Class), ImageOfRow(gm.NPCCharaData, row), row, propose);
    gm.GameState = GS::Gift;
    p.SetAchieveMent(propose ? achievementWillYouBeWithMe : achievementFirstGift);
    gm.UpdateUIPanel();
    guild_ops::SendEvent(propose ? "Propose" : "GivePresent", guild_ops::PartnerValues(p, row));
}

}  // namespace

void GameManager::resultGiftOK() {
    PlayerData* p = PlayerData::one.get();
    // A second confirmation while the scene runs pays nothing and starts nothing.
    if (p == nullptr || !myGuildMenu || GameState == GS::Gift || myGuildMenu->FocusIndex < 1) return;
    const int affection = AffectionOf(*p, myGuildMenu->FocusSet);
    // An affection that reached 1000 while the box was open ends the gift here, before any gold is
    // taken.
    if (affection >= 1000) return;
    if (!p->ConsumeGold(GiftPrice(*this, affection))) return;
    EnterGift(*this, *p, false);
}

void GameManager::resultProposeOK() {
    PlayerData* p = PlayerData::one.get();
    if (p == nullptr || !myGuildMenu || GameState == GS::Gift || myGuildMenu->FocusIndex < 1) return;
    const int row = myGuildMenu->FocusSet;
    const int affection = AffectionOf(*p, row);
    // At the moment of the answer a proposal still needs 1000 affection and a member who is not
    // already the spouse.
    if (affection < 1000 || row == p->EngagedNPC) return;
    if (!p->ConsumeGold(ProposePrice(*this, affection))) return;
    EnterGift(*this, *p, true);
}

void GameManager::giftResult() {
    if (GuildMenu* hall = myGuildMenu.get()) {
        if (hall->FocusIndex >= 1) hall->RecoverStamina(hall->FocusIndex);
    }
    GameState = GS::Guild;
    UpdateUIPanel();
}

void GameManager::CancelGift() {
    if (GameState != GS::Gift) return;
    // With no scene object to cancel, the state is put back directly; otherwise GameState would
    // stay at Gift.
    if (Giftdemo* demo = myGiftdemo.get()) return demo->Cancel();
    giftResult();
}

// Plays the proposal scene for the focused member without a price, an affection check, an
// achievement or an event.
void GameManager::GiftTest() {
    PlayerData* p = PlayerData::one.get();
    if (p == nullptr || !myGuildMenu || GameState == GS::Gift) return;
    const int row = myGuildMenu->FocusSet;
    if (Giftdemo* demo = myGiftdemo.get())
        demo->Set(ImageOfRow(HeroCharaData, p->Class), ImageOfRow(NPCCharaData, row), row, true);
    GameState = GS::Gift;
    UpdateUIPanel();
}

}  // namespace game
