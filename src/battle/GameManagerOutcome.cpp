#include <algorithm>
#include <optional>
#include <string>

#include "battle/Character.h"
#include "battle/ResultMessage.h"
#include "battle/SkillButtons.h"
#include "data/StringStore_Google.h"
#include "engine/Audio.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "flow/GameManager.h"
#include "progress/PlayerData.h"
#include "progress/SaveBatch.h"
#include "screens/ShopMenu.h"
#include "services/Services.h"

namespace game {
namespace {

// A time scale, not a duration: the battle runs at half speed until SettlePendingOutcome restores
// 1.
constexpr float kLastHitSlowMotion = 0.5f;
constexpr int kMinAffection = -500;
// A won Thursday mission adds these minutes to a random shop buff.
constexpr double kThursdayBuffMinutes = 5.0;

PlayerData* Player() {
    return PlayerData::one.get();
}

void Label(const engine::Ref<SkillButtons>& button, int text) {
    if (SkillButtons* b = button.get()) b->SetLabelText(GameManager::Str(text), {});
}

// The outcome's usage event, read before anything is paid.
void SendOutcome(const char* name) {
    const PlayerData* player = Player();
    if (player == nullptr || !services::Services::Installed()) return;
    const int area = player->RecentArea;
    const int stage = area >= 0 && static_cast<std::size_t>(area) < player->RecentStage.size()
                          ? player->RecentStage[static_cast<std::size_t>(area)]
                          : 0;
    services::Services::analytics().SendEvent(name, {{"MaxLevel", player->MaxLevelOfAll},
                                                     {"LevelSum", player->SumLevel},
                                                     {"GuildSum", player->SumGuild},
                                                     {"myLevel", player->Level},
                                                     {"Area", stage + 100 * area}});
}

// Experience to the class that fought (before a smite changed it), else to the current class.
void CreditExp(GameManager& gm, int amount) {
    PlayerData* player = Player();
    if (player == nullptr) return;
    if (gm.LastClass >= 0)
        player->GetExp(gm.LastClass, amount);
    else
        player->GetExp(amount);
    // The class is used for one payment only; a later one goes to the current class unless
    // LastClass is set again.
    gm.LastClass = -1;
}

std::string ExpLine(int exp) {
    return GameManager::Str(62) + "! +" + std::to_string(exp) + " exp\r\n";
}

std::string GoldLine(int gold) {
    return GameManager::Str(63) + "! +" + std::to_string(gold) + " " + GameManager::Str(3);
}

// One affection roll: below 500 always, from 500 on with a chance of 200 in a; never below -500.
void RollAffection(int& a, int baseFaction, int maxFaction, int factor) {
    // At 800 affection the roll passes one time in four. With base 15, a draw of 6 and factor 2
    // the gain is 42. The gains asked for in this code are never negative, so the floor below
    // matters only for a value that was already too low.
    if (a < 500 || engine::Random::Range(0, a) < 200)
        a += (engine::Random::Range(0, maxFaction) + baseFaction) * factor;
    if (a < kMinAffection) a = kMinAffection;
}

// What a won battle pays, by mission type. K is the guild master's kills, G the stage's gold.
struct Winnings {
    GameManager& gm;
    PlayerData& player;
    MessageManager* message;
    int K;
    int G;
};

// The reward box; with levels its OK runs the party's level rolls.
void RewardBox(const Winnings& w, std::string title, std::string text, bool levels) {
    const engine::Ref<GameManager> self = &w.gm;
    MessageManager::MessageCallback callback;
    if (levels) {
        callback = [self] {
            if (self) self->ResultSuccess();
        };
    }
    if (w.message != nullptr)
        w.message->SetMessage(std::move(title), std::move(text), -1, 0, std::move(callback));
}

// Campaign stages and event missions: gold, experience, the stage progress and affection.
void PayStage(const Winnings& w) {
    GameManager& gm = w.gm;
    PlayerData* player = &w.player;
    bool N = gm.nowArea < 0;
    if (gm.nowArea >= 0) {
        const auto a = static_cast<std::size_t>(gm.nowArea);
        const StageData* table = gm.Stages ? gm.Stages->AreaTable(gm.nowArea) : nullptr;
        const int count = table == nullptr ? 0 : table->StageDataTotal();
        if (a < player->RecentStage.size() && a < player->StageLimit.size() &&
            player->RecentStage[a] < count - 1) {
            player->RecentStage[a] += 1;
            if (player->StageLimit[a] < player->RecentStage[a]) {
                player->StageLimit[a] = player->RecentStage[a];
                N = true;
            }
        }
    }
    const int gold = (N ? w.G : w.G / 2) + w.K * engine::Random::Range(1, 10);
    player->GetGold(gold);
    Label(gm.SkillButton[0], 52);
    const int exp = (w.G + 100) + w.K * (w.G + 100) / 3;
    std::string text = ExpLine(exp) + GoldLine(gold);
    if (N && !gm.isSpecialMode) text += "\r\n" + GameManager::Str(64) + "!";
    RewardBox(w, GameManager::Str(61), text, true);
    CreditExp(gm, exp);
    gm.GetPartyFaction(0, 10);
    if (gm.nowArea >= 0) player->RecentArea = gm.nowArea;
    player->CharacterToken += 1;
}

void PayMondayTokens(const Winnings& w) {
    w.player.CharacterToken += 3;
}

void PayTuesdayAffection(const Winnings& w) {
    w.gm.GetPartyFaction(15, 25);
}

void PayWednesdaySmite(const Winnings& w) {
    w.player.GetSmite(1);
    RewardBox(w, GameManager::Str(113), GameManager::Str(114, "1"), false);
}

void PayThursdayBuff(const Winnings& w) {
    const int b = engine::Random::Range(0, 4);
    const auto slot = static_cast<std::size_t>(b);
    if (slot < w.player.BuffTime.size()) {
        w.player.BuffTime[slot] =
            engine::Clock::Now().AddMinutes(kThursdayBuffMinutes).Add(ShopMenu::GetBuffTime(b));
        ShopMenu::SetBuffMessage(b);
        w.player.SaveBuff(b);
    }
}

void PayFridayExp(const Winnings& w) {
    const int exp = ((w.K * (w.G + 50)) / 5 + w.G + 50) * 5;
    RewardBox(w, GameManager::Str(61), ExpLine(exp), true);
    CreditExp(w.gm, exp);
}

void PaySaturdayGoldAndExp(const Winnings& w) {
    const int gold = static_cast<int>(static_cast<float>(w.G) * 0.8f) + engine::Random::Range(1, 10) * w.K;
    w.player.GetGold(gold);
    Label(w.gm.SkillButton[0], 52);
    const int B = (w.G + 100) + w.K * (w.G + 100) / 3;
    const int exp = B + static_cast<int>(static_cast<float>(B) * 0.3f);
    RewardBox(w, GameManager::Str(61), ExpLine(exp) + GoldLine(gold), true);
    CreditExp(w.gm, exp);
}

void PaySundayGold(const Winnings& w) {
    const int gold = (w.G + engine::Random::Range(1, 10) * w.K) * 6;
    w.player.GetGold(gold);
    Label(w.gm.SkillButton[0], 52);
    RewardBox(w, GameManager::Str(61), GoldLine(gold), true);
}

using WinPay = void (*)(const Winnings&);

// The pay of a mission type (SpecialType); null for a type that pays nothing.
WinPay WinPayOf(int type) {
    struct Row {
        int type;
        WinPay pay;
    };
    static constexpr Row kPays[] = {
        {-1, &PayStage},
        {0, &PayStage},
        {1, &PayStage},
        {2, &PayMondayTokens},
        {3, &PayTuesdayAffection},
        {4, &PayWednesdaySmite},
        {5, &PayThursdayBuff},
        {6, &PayFridayExp},
        {7, &PaySaturdayGoldAndExp},
        {8, &PaySundayGold},
    };
    for (const Row& row : kPays)
        if (row.type == type) return row.pay;
    return nullptr;
}

}  // namespace

// Must run after GotLastHit is set and before FinalizeBattle empties Party. An empty slot is
// stored as invalid with setIndex -1, which the later rolls skip. The stage level is kept too, as
// currentStageData may have changed by then.
void GameManager::KeepBattleResults() {
    for (std::size_t i = 0; i < BattleResults.size(); ++i) {
        PartyResult& r = BattleResults[i];
        const Character* fighter = Party[i].get();
        r.valid = fighter != nullptr && fighter->isValid();
        r.setIndex = fighter == nullptr ? -1 : fighter->setIndex;
        r.level = fighter == nullptr ? 0 : fighter->level;
        r.KillCount = fighter == nullptr ? 0 : fighter->KillCount;
        r.GotLastHit = fighter != nullptr && fighter->GotLastHit;
    }
    ResultStageLevel = currentStageData == nullptr ? 0 : currentStageData->StageLevel;
}

engine::Routine GameManager::StartSuccess(int index) {
    return StartOutcome(1, index);
}

engine::Routine GameManager::StartFail(int index) {
    return StartOutcome(-1, index);
}

engine::Routine GameManager::StartOutcome(int outcome, int index) {
    // A confirmed retreat ends the battle as a retreat: a last kill during its fade decides
    // nothing, so nothing is paid and nothing is drawn after it.
    if (isBattleEnded || isLeaving) co_return;
    GotSuccess = outcome > 0;
    isBattleEnded = true;
    pendingOutcome = outcome;
    pendingOutcomeIndex = index;
    engine::Time::SetTimeScale(kLastHitSlowMotion);
    const engine::Ref<GameManager> self = this;
    co_await engine::WaitSeconds(1.0);
    if (self) self->SettlePendingOutcome();
}

// Ends the last-hit slow motion: at its end, or at once when the battle is left during it. A
// decision settles once.
void GameManager::SettlePendingOutcome() {
    const int outcome = pendingOutcome;
    if (outcome == 0) return;
    pendingOutcome = 0;
    engine::Time::SetTimeScale(1.0f);
    const int index = pendingOutcomeIndex;
    if (index >= 0 && index < Character::kSlots) {
        if (Character* hitter = Party[static_cast<std::size_t>(index)].get()) hitter->GotLastHit = true;
    }
    // The outcome's payment, gains and roster land in the save file as one batch: one commit on the
    // frame, and a power cut keeps all of it or none.
    std::optional<SaveBatch> batch;
    if (services::Services::Installed()) batch.emplace();
    if (outcome < 0) {
        Failed();
    } else if (!isDungeonAttack) {
        Success();
    } else if (!isLeaving) {
        RestartBattle();
    }
}

void GameManager::Success() {
    myAudio().StopClips();
    FailCounter = 0;
    if (ResultMessage* banners = myResultMessage.get()) banners->DisplaySuccess();
    SendOutcome("StageClear");
    KeepBattleResults();
    PlayerData* player = Player();
    if (player == nullptr) return;
    const Winnings won{*this, *player, myMessage.get(), BattleResults[0].KillCount,
                       currentStageData == nullptr ? 0 : currentStageData->Gold};
    if (const WinPay pay = WinPayOf(SpecialType)) pay(won);
}

void GameManager::Failed() {
    myAudio().StopClips();
    if (ResultMessage* banners = myResultMessage.get()) banners->DisplayFailed();
    PlayerData* player = Player();
    FailCounter += 1;
    if (FailCounter >= 5 && player != nullptr)
        player->SetAchieveMent(AchieveName::achievementFailed5LasthitInARaw);
    SendOutcome("StageFailed");
    KeepBattleResults();
    if (SpecialType >= 2 || player == nullptr) return;
    const int K = BattleResults[0].KillCount;
    const int G = currentStageData == nullptr ? 0 : currentStageData->Gold;
    const int exp = (K * G) / 20;
    CreditExp(*this, exp);
    const int gold = G / 4 + K * engine::Random::Range(1, 10);
    player->GetGold(gold);
    if (K * G < 20 && gold < 1) return;
    Label(SkillButton[0], 53);
    const engine::Ref<GameManager> self = this;
    if (MessageManager* message = myMessage.get())
        message->SetMessage(Str(69),
                            Str(62) + ": +" + std::to_string(exp) + " exp\r\n" + Str(63) + ": +" +
                                std::to_string(gold) + " " + Str(3),
                            -1, 0, [self] {
                                if (self) self->ResultFail();
                            });
}

void GameManager::GameOver() {
    GotSuccess = false;
    myAudio().StopClips();
    // In a dungeon run the guild master's fall ends the run even after the floor was won: the
    // pending floor change never starts over the end panel.
    const bool floorPending = isDungeonAttack && (pendingOutcome != 0 || floorRoutine.IsRunning());
    if (isBattleEnded && !floorPending) return;
    if (floorPending) {
        pendingOutcome = 0;
        StopRoutine(floorRoutine);
        pendingFloorBonus = 0;
        engine::Time::SetTimeScale(1.0f);
        // The floor change's fade to black runs on its own: the end panel must stay in sight.
        StopRoutine(floorFadeRoutine);
        if (engine::Image* cover = myBlackScreen.get()) cover->object().SetActive(false);
    }
    isBattleEnded = true;
    PlayerData* player = Player();
    if (isDungeonAttack) {
        if (player != nullptr) player->MaxScore = std::max(player->MaxScore, player->NowScore);
        if (ResultMessage* banners = myResultMessage.get()) banners->DisplayDungeon();
        if (player != nullptr) player->SaveDungeonScore();
    } else if (ResultMessage* banners = myResultMessage.get()) {
        banners->DisplayGameOver();
    }
    Label(SkillButton[0], 54);
    SendOutcome("StageGameOver");
}

void GameManager::ResultSuccess() {
    // The seed is the least chance, in percent, that each companion gains a level: 10 for type 7,
    // 20 for type 6, otherwise none guaranteed. Failure uses 20.
    GetPartyLevel(SpecialType == 7 ? 10 : SpecialType == 6 ? 20 : 0);
}

void GameManager::ResultFail() {
    GetPartyLevel(20);
}

// The level box of member row `row`, now at `level`.
static void LevelBox(GameManager& gm, int row, int level) {
    const CharacterData* table = gm.NPCCharaData.get();
    const std::shared_ptr<const CharacterSet> member = table == nullptr ? nullptr : table->Row(row);
    const StringStore_Google* texts = StringStore_Google::one.get();
    const std::string name = member == nullptr ? std::string() : member->Name();
    const std::string text =
        texts == nullptr ? std::string() : texts->SetStr(67, name, std::to_string(level));
    if (MessageManager* message = gm.myMessage.get())
        message->SetMessage(GameManager::Str(66), text, member == nullptr ? -1 : member->Image + 100, 0,
                            nullptr);
}

static void RaiseLevel(GameManager& gm, PlayerData& player, int row, int gain) {
    if (row < 0 || static_cast<std::size_t>(row) >= player.AllGuildLevel.size()) return;
    int& level = player.AllGuildLevel[static_cast<std::size_t>(row)];
    // The gain stops at MaxLevel. The box appears even when the cap leaves the level as it was.
    level = std::min(level + gain, player.MaxLevel);
    LevelBox(gm, row, level);
}

void GameManager::GetPartyLevel(int baseSeed) {
    PlayerData* player = Player();
    if (player == nullptr) return;
    const int masterLevel = BattleResults[0].level;
    // Slot 0 is skipped: the guild master only supplies the level the others are measured against.
    for (std::size_t i = 1; i < BattleResults.size(); ++i) {
        const PartyResult& r = BattleResults[i];
        if (!r.valid) continue;
        const int L = r.level;
        const int gap = std::min(std::max(masterLevel - L, baseSeed), 30);
        // The gap to the master helps weaker members but counts for 30 at most. A level 40 member
        // under a level 50 master, with the last hit, 2 kills and stage level 30, gets 10 + 40 +
        // 20 + 30 - 40 = 60, so a roll below 60 succeeds.
        float J = static_cast<float>(gap + (r.GotLastHit ? 40 : 0) + 10 * r.KillCount + ResultStageLevel - L);
        J = std::max(J, static_cast<float>(baseSeed));
        const float roll = engine::Random::Range(0.0f, 100.0f);
        if (roll >= J) continue;
        const float over = J - roll;
        // A large margin earns more: 55 over the roll gives one level, 60 gives two and 120 gives
        // three.
        RaiseLevel(*this, *player, r.setIndex, over >= 60.0f ? static_cast<int>(over) / 60 + 1 : 1);
    }
    if (GuildMenu* hall = myGuildMenu.get()) hall->UpdateGuild();
    player->SavePlayer();
    player->SaveParty();
}

void GameManager::GetPartyLevelOne() {
    PlayerData* player = Player();
    if (player == nullptr) return;
    // FinalizeBattle calls this after emptying Party, so the companions are counted from the kept
    // results, starting past the guild master.
    const int n = static_cast<int>(std::count_if(BattleResults.begin() + 1, BattleResults.end(),
                                                 [](const PartyResult& r) { return r.valid; }));
    if (n == 0) return;
    const auto slot = static_cast<std::size_t>(1 + engine::Random::Range(0, n));
    GuildMenu* hall = myGuildMenu.get();
    if (hall == nullptr || slot >= hall->GuildCharacters.size()) return;
    const int row = hall->GuildCharacters[slot].setIndex;
    if (row < 0) return;
    RaiseLevel(*this, *player, row, 1);
    hall->UpdateGuild();
    player->SavePlayer();
    player->SaveParty();
}

void GameManager::GetNPCLevel(int num) {
    PlayerData* player = Player();
    if (player == nullptr) return;
    RaiseLevel(*this, *player, num, 1);
    if (GuildMenu* hall = myGuildMenu.get()) hall->UpdateGuild();
    // Only one member changed, so just that row is saved instead of the whole player and party.
    player->SaveNPC(num);
}

void GameManager::GetPartyFaction(int baseFaction, int maxFaction) {
    PlayerData* player = Player();
    if (player == nullptr) return;
    // The third shop buff doubles affection while its end time lies ahead; a shorter BuffTime list
    // counts as no buff.
    const bool doubled = player->BuffTime.size() > 2 && player->BuffTime[2] > engine::Clock::Now();
    const int m = doubled ? 2 : 1;
    for (std::size_t i = 1; i < BattleResults.size(); ++i) {
        const PartyResult& r = BattleResults[i];
        if (!r.valid || r.setIndex < 0 ||
            static_cast<std::size_t>(r.setIndex) >= player->AllGuildFaction.size())
            continue;
        int& a = player->AllGuildFaction[static_cast<std::size_t>(r.setIndex)];
        RollAffection(a, baseFaction, maxFaction, m);
    }
}

}  // namespace game
