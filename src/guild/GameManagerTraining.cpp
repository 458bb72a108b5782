/*
 * Trains with a guild member for gold and stamina and turns the scene's score into experience and
 * a possible level for the partner. Training quotes the price, TrainingOK takes the payment and
 * enters the Training state, and TrainingResult settles the outcome and returns to the guild. The
 * partner's level rises only when the result box is accepted, which calls TrainLevelUp or
 * TrainLevel2Up. TrainPartner carries the member's row from payment to level-up, since the hall's
 * focus can move meanwhile.
 */
#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "flow/GameManager.h"
#include "guild/GuildOps.h"
#include "guild/TrainingRoll.h"
#include "progress/PlayerData.h"

namespace game {
namespace {

int TrainingPrice(const GameManager& gm, const PlayerData& p, int row) {
    const int partnerLevel = row >= 0 && static_cast<std::size_t>(row) < p.AllGuildLevel.size()
                                 ? p.AllGuildLevel[static_cast<std::size_t>(row)]
                                 : 0;
    // The levels of player and partner are added, so 30 and 12 ask the price for 42. A row without
    // a level counts as 0, and the result is raised to at least 100.
    const int price = gm.myPrice ? gm.myPrice->GetPrice_Training(p.Level + partnerLevel) : 0;
    return std::max(price, 100);
}

std::string PriceLine(int price) {
    return GameManager::Str(94) + " " + std::to_string(price) + " " + GameManager::Str(3);
}

}  // namespace

void GameManager::Training() {
    const PlayerData* p = PlayerData::one.get();
    const GuildMenu* hall = myGuildMenu.get();
    if (p == nullptr || hall == nullptr) return;
    const std::string name = guild_ops::MemberName(*this, hall->FocusSet);
    if (hall->StaminaOf(hall->FocusIndex) <= 0) return guild_ops::Notice(*this, Str(91), Str(279, name));
    const int price = TrainingPrice(*this, *p, hall->FocusSet);
    if (p->Gold < price) return guild_ops::Notice(*this, Str(72), Str(95) + "\r\n" + PriceLine(price));
    guild_ops::Ask(*this, Str(91), Str(92, name) + "\r\n" + PriceLine(price), &GameManager::TrainingOK);
}

void GameManager::TrainingOK() {
    PlayerData* p = PlayerData::one.get();
    GuildMenu* hall = myGuildMenu.get();
    // A second confirmation arriving while the scene runs pays nothing and starts nothing.
    if (p == nullptr || hall == nullptr || GameState == GS::Training) return;
    // The partner may have spent its stamina since the offer (a battle between two queued boxes).
    if (hall->FocusIndex < 1 || hall->StaminaOf(hall->FocusIndex) <= 0) return;
    const int price = TrainingPrice(*this, *p, hall->FocusSet);
    TrainPartner = hall->FocusSet;
    if (!p->ConsumeGold(price)) return;
    // Stamina is taken and the state changed only once the gold is paid, so a refused payment
    // costs the partner nothing.
    hall->ConsumeStaminaOne(hall->FocusIndex, 10);
    GameState = GS::Training;
    UpdateUIPanel();
    guild_ops::SendEvent("Training", guild_ops::PartnerValues(*p, hall->FocusIndex));
}

void GameManager::TrainingResult() {
    PlayerData* p = PlayerData::one.get();
    const TrainingDemo* demo = myTrainingdemo.get();
    // Runs once per training: the back key and the scene's end both lead here.
    if (p == nullptr || GameState != GS::Training) return;
    // The partner is taken now: GetExp below refocuses the hall on the guild master.
    const int partner = TrainPartner;
    const std::string name = guild_ops::MemberName(*this, partner);
    const float expResult = demo ? demo->ExpResult : 0.0f;
    // A missing or zero maximum becomes 1, so the percentage below never divides by zero.
    const float maxResult = demo && demo->MaxResult > 0.0f ? demo->MaxResult : 1.0f;
    const int added = demo ? demo->AddedFaction : 0;
    const int partnerLevel = partner >= 0 && static_cast<std::size_t>(partner) < p->AllGuildLevel.size()
                                 ? p->AllGuildLevel[static_cast<std::size_t>(partner)]
                                 : 0;

    // The score as a percentage of the maximum: 30 of 40 gives 75.
    const float pct = expResult * 100.0f / maxResult;
    const int exp = training_roll::Experience(expResult, pct);
    const int K = training_roll::RollBound(pct, partnerLevel, p->Level);
    // M lies between 0 and K - 1, and a bound of 0 or less gives 0. In bands that need the roll, M
    // below 20 wins: K = 100 means a chance of 20%, and K up to 20 wins for certain.
    const int M = K > 0 ? engine::Random::Range(0, K) : 0;
    engine::Log::Debug("Max = " + std::to_string(K) + " / Ran = " + std::to_string(M));

    const training_roll::Band& band = training_roll::BandOf(pct);
    std::string body = GameManager::Str(band.text, name) + "\r\n" + Str(100, std::to_string(exp));
    if (band.showsAffection) body += "\r\n" + GameManager::Str(84, name, std::to_string(added));
    MessageManager::MessageCallback accept;
    if (!band.needsRoll || M < 20) {
        engine::Ref<GameManager> self = this;
        // Decided now and stored in the callback, so the size of the rise is fixed before the box
        // is answered; a doubleIn20 of 3 would mean 3 chances in 20.
        const bool twice = band.doubleIn20 > 0 && engine::Random::Range(0, 20) < band.doubleIn20;
        accept = [self, twice] {
            if (GameManager* gm = self.get()) twice ? gm->TrainLevel2Up() : gm->TrainLevelUp();
        };
    }
    if (myMessage) myMessage->SetMessage(Str(96), body, -1, 0, accept);

    p->GetExp(exp);
    const int spouse = p->EngagedNPC;
    // Training with someone else costs the spouse half of the affection the scene reports as
    // added, in whole numbers: 7 takes away 3.
    if (spouse >= 0 && spouse != partner) {
        if (int* a = guild_ops::Affection(*p, spouse)) *a -= added / 2;
        p->SaveGuildBox(spouse);
    }
    p->SavePlayer();
    p->SaveGuildBox(partner);
    if (GuildMenu* hall = myGuildMenu.get()) {
        hall->UpdateGuild();
        hall->SetFocusCharacter(hall->FocusIndex);
    }
    p->SetAchieveMent(achievementTrainingTogether);
    GameState = GS::Guild;
    UpdateUIPanel();
}

namespace {

// Works on the row in TrainPartner at the time the box is accepted, so that field must still name
// the trained member.
void RaisePartner(GameManager& gm, bool twice) {
    PlayerData* p = PlayerData::one.get();
    const int row = gm.TrainPartner;
    if (p == nullptr || row < 0 || static_cast<std::size_t>(row) >= p->AllGuildLevel.size()) return;
    int& level = p->AllGuildLevel[static_cast<std::size_t>(row)];
    // The gain is computed from the level before the rise, and the sum is cut at MaxLevel: 49 plus
    // 2 with a limit of 50 gives 50.
    level = std::min(level + training_roll::LevelGain(twice, level, p->Level), p->MaxLevel);
    gm.PlaySound(8);
    const CharacterSet* set = guild_ops::MemberRow(gm, row);
    guild_ops::Notice(gm, GameManager::Str(66),
                      GameManager::Str(67, guild_ops::MemberName(gm, row), std::to_string(level)),
                      set ? set->Image + 100 : -1);
    if (GuildMenu* hall = gm.myGuildMenu.get()) hall->UpdateGuild();
    p->SaveGuildBox(row);
}

}  // namespace

void GameManager::TrainLevelUp() {
    RaisePartner(*this, false);
}

void GameManager::TrainLevel2Up() {
    RaisePartner(*this, true);
}

}  // namespace game
