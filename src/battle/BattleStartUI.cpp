/*
 * Shows the stage's name over a line at the start of a battle and releases the fighters on the
 * way. Do restarts the banner and picks the component that carries the routine; the routine sets
 * the title, fades in, starts the music and clears the cover, sets isBattleStarted, then fades out
 * and hides the object. Cancel stops it on the same component that started it.
 */
#include "battle/BattleStartUI.h"

#include <string>

#include "data/StageManager.h"
#include "data/StageSet.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "flow/GameManager.h"
#include "progress/PlayerData.h"

namespace game {
namespace {

constexpr int kBattleMusic = 2;

// Empty when the table or the row is missing. A floor text replaces every "[0]" in the name: "Cave
// [0]" with "12" becomes "Cave 12".
std::string RowName(const StageData* table, int row, const std::string& floor) {
    const std::shared_ptr<const StageSet> stage = table == nullptr ? nullptr : table->Stage(row);
    if (stage == nullptr) return {};
    std::string name = stage->StageName();
    if (floor.empty()) return name;
    // The search goes on behind the inserted text, so that text is never searched again.
    for (std::size_t at = name.find("[0]"); at != std::string::npos; at = name.find("[0]", at + floor.size()))
        name.replace(at, 3, floor);
    return name;
}

}  // namespace

std::string BattleStartUI::StageTitle() {
    const GameManager* gm = GameManager::one.get();
    const StageManager* stages = gm == nullptr ? nullptr : gm->Stages.get();
    if (stages == nullptr) return {};
    if (gm->isDungeonAttack) {
        const PlayerData* player = PlayerData::one.get();
        // Without a player record the floor counts as 1.
        return RowName(stages->DungeonTable(), 0,
                       std::to_string(player == nullptr ? 1 : player->DungeonLevel));
    }
    // A special mission shows its table's first row whatever stage was drawn.
    if (gm->nowArea < 0) return RowName(stages->EventAreaTable(gm->SpecialType), 0, {});
    return RowName(stages->AreaTable(gm->nowArea), gm->nowStage, {});
}

void BattleStartUI::Do() {
    // Stops a banner still running, so that two routines never drive the same line and text. It
    // also hides the object, so it must come before SetActive(true).
    Cancel();
    object().SetActive(true);
    // The banner is set up while the battle panel is still hidden: the game manager then carries
    // the routine, which holds the banner through a Ref.
    GameManager* gm = GameManager::one.get();
    host_ = object().activeInHierarchy() || gm == nullptr ? static_cast<engine::Component*>(this) : gm;
    running_ = host_->StartRoutine(SetBattleStartUI());
}

void BattleStartUI::Cancel() {
    if (engine::Component* host = host_.get()) host->StopRoutine(running_);
    running_ = {};
    object().SetActive(false);
}

// Either part may be missing; the other is still drawn.
void BattleStartUI::Show(float lineAlpha, engine::Vec3 lineScale, float nameAlpha) {
    if (engine::Image* line = BattleStageLine.get()) {
        line->SetColor({1.0f, 1.0f, 1.0f, lineAlpha});
        line->object().transform().SetLocalScale(lineScale);
    }
    if (engine::Text* name = BattleStageName.get()) name->SetColor({1.0f, 1.0f, 1.0f, nameAlpha});
}

engine::Routine BattleStartUI::SetBattleStartUI() {
    // The routine can be carried by the game manager and so outlast the banner. After each wait
    // this Ref is checked before the banner is touched again.
    const engine::Ref<BattleStartUI> self = this;
    if (engine::Text* name = BattleStageName.get()) name->SetText(StageTitle());
    Show(0.0f, {0.0f, 2.0f, 1.0f}, 0.0f);
    co_await engine::NextFrame();
    for (float t = 0.0f; t < 1.0f; t += engine::Time::deltaTime()) {
        if (!self) co_return;
        // The line widens as it flattens: at t = 0.25 its scale is (0.25, 1.75) and its alpha
        // 0.25.
        self->Show(t, {t, 2.0f - t, 1.0f}, t);
        co_await engine::NextFrame();
    }
    if (!self) co_return;
    // The loop ends without drawing t = 1, so the full state is set here.
    self->Show(1.0f, {1.0f, 1.0f, 1.0f}, 1.0f);
    if (GameManager* gm = GameManager::one.get()) {
        if (BGMmanager* music = gm->myBGM.get()) music->Play(kBattleMusic);
        gm->FadeOut(0.8f);
    }
    co_await engine::WaitSeconds(0.5);
    if (!self) co_return;
    if (GameManager* gm = GameManager::one.get()) gm->isBattleStarted = true;
    for (float t = 0.0f; t < 1.0f; t += engine::Time::deltaTime()) {
        if (!self) co_return;
        // The line keeps widening while it thins out: t = 0.25 gives scale (1.25, 0.75) and alpha
        // 0.75.
        self->Show(1.0f - t, {1.0f + t, 1.0f - t, 1.0f}, 1.0f - t);
        co_await engine::NextFrame();
    }
    if (self) self->object().SetActive(false);
}

}  // namespace game
