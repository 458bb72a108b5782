#include <algorithm>
#include <string>

#include "battle/BattleStartUI.h"
#include "battle/Character.h"
#include "battle/SkillButtons.h"
#include "data/StageManager.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "flow/GameManager.h"
#include "progress/PlayerData.h"

namespace game {
namespace {

constexpr int kBonusSound = 8;
constexpr int kCountSound = 34;
constexpr int kScoreSound = 22;

}  // namespace

// shownScore is passed in rather than read, so the count-up can show totals that NowScore has not
// reached.
void GameManager::WriteDungeonReadOuts(int shownScore) {
    const PlayerData* player = PlayerData::one.get();
    if (engine::Text* score = DungeonScore.get()) {
        const StageData* table = Stages ? Stages->DungeonTable() : nullptr;
        // The title comes from stage 0 of the table whatever stage is being fought; its "[0]"
        // marks become the floor number.
        const std::shared_ptr<const StageSet> first = table == nullptr ? nullptr : table->Stage(0);
        std::string name = first == nullptr ? std::string() : first->StageName();
        const std::string floor = std::to_string(player == nullptr ? 0 : player->DungeonLevel);
        for (std::size_t at = name.find("[0]"); at != std::string::npos;
             at = name.find("[0]", at + floor.size()))
            name.replace(at, 3, floor);
        score->SetText(name + ": " + Str(364, std::to_string(shownScore)));
    }
    if (engine::Text* guild = DungeonGuild.get()) guild->SetText(Str(365, std::to_string(GetEmptyCount())));
}

void GameManager::RestartBattle() {
    // The bonus counts the time the floor took, so it is read before the timer restarts.
    FloorSeconds = BattleTimer;
    isBattleStarted = false;
    BattleTimer = 0.0f;
    // SettlePendingOutcome has just set the scale to 1, so the player's triple speed is put back
    // here.
    engine::Time::SetTimeScale(Speed3x ? 3.0f : 1.0f);
    mainTarget = -1;
    forceTarget = false;
    SpecialType = 0;
    if (PlayerData* player = PlayerData::one.get()) {
        player->DungeonLevel += 1;
        player->MaxDungeonLevel = std::max(player->MaxDungeonLevel, player->DungeonLevel);
    }
    for (const engine::Ref<Character>& fighter : Party) {
        if (Character* c = fighter.get(); c != nullptr && c->isValid()) c->Reset();
    }
    floorRoutine = StartRoutine(FadeToRestart());
}

engine::Routine GameManager::FadeToRestart() {
    PlayerData* player = PlayerData::one.get();
    if (player == nullptr) co_return;
    const int seconds = static_cast<int>(FloorSeconds);
    const int bonus = 1000 + std::max(0, 10 * player->DungeonLevel + 50 - seconds);
    pendingFloorBonus = bonus;
    PlaySound(kBonusSound);
    const int count = bonus / 10;
    for (int i = 0; i < count; ++i) {
        WriteDungeonReadOuts(player->NowScore + 10 * i);
        co_await engine::WaitSeconds(0.001);
    }
    PlaySound(kCountSound);
    for (int j = 10 * count; j < bonus; ++j) {
        WriteDungeonReadOuts(player->NowScore + j);
        co_await engine::WaitSeconds(0.01);
    }
    PlaySound(kScoreSound);
    player->NowScore += bonus;
    pendingFloorBonus = 0;
    if (player->NowScore >= player->MaxScore) player->MaxScore = player->NowScore;
    floorFadeRoutine = StartRoutine(DoFadeIn(1.0f));
    if (BGMmanager* music = myBGM.get()) music->Stop(1.0f);
    co_await engine::WaitSeconds(1.2);
    WriteDungeonReadOuts(player->NowScore);
    DrawStage(Stages ? Stages->DungeonTable() : nullptr);
    if (currentStageData != nullptr) bossCount = currentStageData->MobCount;
    for (int j = 0; j < Character::kSlots; ++j) {
        if (Character* old = BossMob[static_cast<std::size_t>(j)].get())
            object().runtime().Destroy(&old->object());
        CreateEnemy(j);
    }
    if (SkillButtons* leave = SkillButton[0].get()) leave->SetLabelText(Str(51), {});
    WriteSmiteReadOut();
    GotSuccess = false;
    if (BattleStartUI* banner = myBattleStart.get()) {
        banner->object().SetActive(true);
        banner->Do();
    }
    isBattleEnded = false;
}

}  // namespace game
