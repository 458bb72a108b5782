/*
 * Redraws one battle button each frame from the state of the fighter in Party[0]. Update works out
 * whether the button can be used and how full its gauge is, from a skill or from the smite, and
 * Show turns the two into gauge height and colours.
 */
#include "battle/SkillButtons.h"

#include <utility>

#include "battle/Character.h"
#include "flow/GameManager.h"
#include "progress/PlayerData.h"

namespace game {
namespace {

constexpr float kSmiteRecharge = 10.0f;

}  // namespace

void SkillButtons::SetLabelText(std::string text, std::string mana) {
    if (engine::Text* label = myLabel.get()) label->SetText(std::move(text));
    if (mana.empty()) return;
    if (engine::Text* m = myMana.get()) m->SetText(std::move(mana));
}

void SkillButtons::Update() {
    const GameManager* gm = GameManager::one.get();
    if (gm == nullptr || myNumber < 0) return;
    const Character* master = gm->Party[0].get();
    if (master == nullptr || !master->initialized) return;
    if (myNumber <= 1) {
        const auto n = static_cast<std::size_t>(myNumber);
        const bool usable = !master->isDead && !master->isStunned && !master->isExtacy &&
                            master->nowMP >= static_cast<float>(master->SkillMana[n]) && !gm->isBattleEnded;
        Show(usable, master->SkillFill(myNumber));
    } else {
        const PlayerData* player = PlayerData::one.get();
        const bool usable =
            !master->usedSmite && !master->isDead && player != nullptr && player->nowSmite > 0;
        // SmiteCounter is the time left: 10 gives an empty gauge, 4 gives 0.6 and 0 a full one.
        Show(usable, (kSmiteRecharge - master->SmiteCounter) / kSmiteRecharge);
    }
}

void SkillButtons::Show(bool usable, float fill) {
    // Being unusable outranks the fill: a full gauge still takes the unusable colour, and its
    // label the waiting one.
    const bool ready = usable && fill >= 1.0f;
    if (engine::Image* gauge = myGuage.get()) {
        gauge->SetColor(ready ? myColor : usable ? kChargingGauge : kUnusableGauge);
        gauge->transform().SetLocalScale({1.0f, fill, 1.0f});
    }
    if (engine::Text* label = myLabel.get()) label->SetColor(ready ? kReadyLabel : kWaitingLabel);
}

}  // namespace game
