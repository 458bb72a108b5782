/*
 * Takes the game from a finished or abandoned battle back to the guild screen or into a story
 * event. fadeOutBattle runs the sequence: it settles an undecided last hit, stops a floor change,
 * banks the dungeon score, waits under the fade, then calls FinalizeBattle and picks what follows.
 * FinalizeBattle removes the fighters and makes the post-victory rolls, so whatever those rolls
 * need must already sit in BattleResults and PlayerData. GotSuccess links the two and is cleared
 * once the rolls are done.
 */
#include <algorithm>
#include <string>

#include "battle/BattleStartUI.h"
#include "battle/ChangeBattleBack.h"
#include "battle/Character.h"
#include "battle/ResultMessage.h"
#include "battle/StoryUnlockRules.h"
#include "data/StageManager.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "flow/GameManager.h"
#include "progress/PlayerData.h"

namespace game {
namespace {

void DestroyChildren(engine::Object* parent) {
    if (parent == nullptr) return;
    // The child list is copied first, so the loop does not depend on the parent's own list while
    // children are destroyed.
    const std::vector<engine::Transform*> children = parent->transform().children();
    for (engine::Transform* child : children)
        parent->runtime().Destroy(&child->object());
}

}  // namespace

engine::Routine GameManager::fadeOutBattle() {
    if (BGMmanager* music = myBGM.get()) music->Stop(0.2f);
    StartRoutine(DoFadeIn(0.3f));
    // A decision still in its slow motion is settled now, paid once; a floor change is cancelled.
    SettlePendingOutcome();
    StopRoutine(floorRoutine);
    if (BattleStartUI* banner = myBattleStart.get()) banner->Cancel();
    if (isDungeonAttack) {
        if (PlayerData* player = PlayerData::one.get()) {
            // This is nonzero only when the run is left while FadeToRestart is still counting the
            // bonus up. Zeroing it right after the addition keeps the bonus from being paid twice.
            player->NowScore += pendingFloorBonus;
            pendingFloorBonus = 0;
            player->MaxScore = std::max(player->MaxScore, player->NowScore);
            player->SaveDungeonScore();
        }
    }
    // Kept in a local because FinalizeBattle clears GotSuccess before the story choice below needs
    // it.
    const bool isSuccess = GotSuccess;
    co_await engine::WaitSeconds(0.4);
    FinalizeBattle();
    int eventNum = -1;
    if (isSuccess) {
        if (PlayerData* player = PlayerData::one.get())
            eventNum = StoryUnlockRules::Choose(*this, *player, myGuildMenu.get());
    }
    const engine::Ref<GameManager> self = this;
    if (eventNum < 0) {
        GameState = GS::Guild;
        UpdateUIPanel();
        co_await engine::NextFrame();
        if (!self) co_return;
        StartRoutine(DoFadeOut(0.5f));
        if (GuildMenu* hall = myGuildMenu.get()) hall->SetFocusCharacter(0);
        PlayerData* player = PlayerData::one.get();
        if (isSuccess && player != nullptr && player->AskedRate < 1 && player->SumLevel > 44) {
            // Saved before the box is built, so the request counts as made whatever the player
            // answers.
            player->SaveAskedRate(1);
            if (MessageManager* message = myMessage.get()) {
                message->SetMessage(Str(170), Str(171), -1, 1, [self] {
                    if (self) self->RatePage();
                });
            }
        }
    } else {
        StartRoutine(DoFadeOut(0.5f));
        if (GuildMenu* hall = myGuildMenu.get()) hall->SetFocusCharacter(0);
        PlayEvent(eventNum);
    }
    // Until this point Restart and RestartOK refuse to act, so the battle cannot be left a second
    // time during the fade.
    isLeaving = false;
}

void GameManager::FinalizeBattle() {
    PlayerData* player = PlayerData::one.get();
    if (player != nullptr) player->SaveStage();
    engine::Time::SetTimeScale(1.0f);
    isBattleStarted = false;
    UpdatePlayerIssue();
    // The fighters read their own side until the end of the frame; nothing here reads them after
    // this point, the rolls below work from the results kept at the outcome.
    DestroyChildren(BattleFieldParent.get());
    DestroyChildren(BattleUIParent.get());
    Party = {};
    BossMob = {};
    if (ResultMessage* banners = myResultMessage.get()) banners->Reset();
    MustSave = 1;
    if (GotSuccess && player != nullptr) {
        const int open =
            player->ClassOpen.empty()
                ? 0
                : static_cast<int>(std::count(player->ClassOpen.begin(), player->ClassOpen.end(), true));
        bool drawn = false;
        // More open classes make a draw rarer, more tokens make it likelier: with 3 open classes
        // and 2 tokens the roll runs from 0 up to 15 and must be below 2. The tokens are spent
        // only if NewCharacter reports success.
        const int r = engine::Random::Range(0, std::max(5 * open, 1));
        if (r < player->CharacterToken && NewCharacter(2 * player->CharacterToken)) {
            player->CharacterToken = 0;
            drawn = true;
        }
        const int memberRows = NPCCharaData ? NPCCharaData->CharacterDataTotal() : 0;
        if (!drawn && player->SumGuild < memberRows) {
            // The chance falls as the guild grows and rises with unjoined rows. With 10 members
            // and 20 free rows, d comes from a range of 160 and wins at 20 or less.
            const int d = engine::Random::Range(0, 6 * player->SumGuild + 100);
            const int free =
                static_cast<int>(std::count(player->AllGuildJoin.begin(), player->AllGuildJoin.end(), 0));
            if (free >= 1 && d <= free) drawn = NewNPC();
        }
        if (!drawn && SpecialType == 2) {
            // The level-up is a consolation for a type 2 mission that drew nobody, and needs a
            // joined member below level 100.
            bool below = false;
            for (std::size_t row = 0; row < player->AllGuildJoin.size() && row < player->AllGuildLevel.size();
                 ++row)
                below = below || (player->AllGuildJoin[row] > 0 && player->AllGuildLevel[row] < 100);
            if (below) GetPartyLevelOne();
        }
    }
    GotSuccess = false;
    if (GuildMenu* hall = myGuildMenu.get()) {
        hall->UpdateGuild();
        hall->SetFocusCharacter(0);
    }
    if (ChangeBattleBack* back = myBattleBack.get()) back->DeleteBack();
}

}  // namespace game
