#include "guild/PartyUIBox.h"

#include <string>

#include "engine/Log.h"
#include "flow/GameManager.h"
#include "flow/ScreenSwitch.h"
#include "guild/GuildMenu.h"
#include "guild/PartyDropBand.h"

namespace game {
namespace {

using screen_switch::Show;

constexpr int kPressSound = 31;
constexpr int kSwapSound = 32;

GuildMenu* Hall() {
    GameManager* gm = GameManager::one.get();
    return gm == nullptr ? nullptr : gm->myGuildMenu.get();
}

void PlaySound(int num) {
    if (GameManager* gm = GameManager::one.get()) gm->PlaySound(num);
}

using screen_switch::SetText;

}  // namespace

void PartyUIBox::Start() {
    DefaultPosition = kRestPositions;
    const engine::Vec3 p = transform().localPosition();
    engine::Log::Debug(object().name() + ": (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                       std::to_string(p.z) + ")");
}

void PartyUIBox::Initialize() {
    // Set here as well as in Start, so Update finds the rest positions whichever of the two ran
    // first.
    DefaultPosition = kRestPositions;
    isAssigned = false;
    isReadySelection = false;
    if (engine::Image* icon = IconImage.get()) icon->SetPicture(myIcon);
    isDragging = false;
    TargetPosition = transform().localPosition();
    dataIndex = -1;
    guildIndex = 0;
}

// Leaves orderIndex and partyIndex alone, so an emptied box keeps its number and its place in the
// battle order.
void PartyUIBox::Reset() {
    SetText(NameLabel, "");
    SetText(ClassLabel, "");
    isAssigned = false;
    isReadySelection = false;
    if (engine::Image* icon = IconImage.get()) icon->SetPicture(myIcon);
    isDragging = false;
    Show(DismissButton, false);
    dataIndex = -1;
    guildIndex = 0;
}

void PartyUIBox::Update() {
    if (orderIndex >= 0 && orderIndex < 4)
        TargetPosition = DefaultPosition[static_cast<std::size_t>(orderIndex)];
    GuildMenu* hall = Hall();
    if (hall != nullptr && isAssigned && hall->StaminaOf(guildIndex) <= 0) {
        hall->SetCharacterParty(guildIndex, false);
        Reset();
        // The slot is free again: a tap must choose it once its stamina is back.
        hall->UpdateHightLight();
    }
    FollowOrGlide();
    // Out of sight and at rest, the box has nothing to do from frame to frame: it rests (no update
    // at all) until the hall wakes it, which it does wherever a stamina, a member, an order or the
    // panel changes. Woken, the box runs in its usual place in the frame, so an exhausted member
    // still leaves the party on the same frame as when the box never rested.
    if (hall != nullptr && !hall->PartyPanelShown() && !isDragging && !CorMoveTo.IsRunning() &&
        Place() == TargetPosition)
        SetEnabled(false);
}

void PartyUIBox::OnPointerDown(const engine::PointerEventData& /*data*/) {
    PlaySound(kPressSound);
    if (isReadySelection) {
        // Box 0 stands for the hero and takes no roster member here. The waiting state ends either
        // way, and the return keeps this press from starting a drag.
        if (GuildMenu* hall = Hall(); hall != nullptr && partyIndex != 0)
            hall->SetPartyCharacter(partyIndex, hall->FocusIndex, orderIndex);
        isReadySelection = false;
        return;
    }
    isDragging = true;
}

void PartyUIBox::OnPointerUp(const engine::PointerEventData& /*data*/) {
    const GameManager* gm = GameManager::one.get();
    const float ratio = gm != nullptr ? gm->ScreenRatio : 1.0f;
    const float y = transform().position().y;
    // Tested before the bands, which end at 975, so a release between 975 and 1000 changes
    // nothing. At a ratio of 0.5 the line lies at 500. Box 0 cannot be dismissed and falls through
    // to the bands, where this height gives -1.
    if (y >= PartyDropBand::kDismissLine * ratio && partyIndex > 0) {
        if (GuildMenu* hall = Hall()) hall->DismissParty(partyIndex);
        isDragging = false;
        return;
    }
    const int order = PartyDropBand::OrderAt(y, ratio);
    if (order >= 0) SwapOrder(order);
    isDragging = false;
}

void PartyUIBox::SwapOrder(int index) {
    if (index == orderIndex) return;
    PlaySound(kSwapSound);
    const int k = GetIndexFromOrder(index);
    GuildMenu* hall = Hall();
    if (k < 0 || hall == nullptr) return;
    PartyUIBox* other = hall->Party[static_cast<std::size_t>(k)].get();
    if (other == nullptr || !other->isActiveAndEnabled()) return;
    other->Wake();
    other->orderIndex = orderIndex;
    orderIndex = index;
}

int PartyUIBox::GetIndexFromOrder(int index) const {
    const GuildMenu* hall = Hall();
    return hall == nullptr ? -1 : hall->GetIndexFromOrder(index);
}

void PartyUIBox::ReadyToSelection(bool OnOff) {
    if (OnOff) {
        Show(HelpMessage, false);
        Show(DragMessage, false);
        Show(SelectMessage, true);
        // A filled box is never armed, so a tap during selection cannot replace its member.
        if (isAssigned) {
            Show(BackLight, false);
            Show(SelectMessage, false);
            isReadySelection = false;
        } else {
            Show(BackLight, true);
            isReadySelection = true;
        }
        return;
    }
    Show(DragMessage, isAssigned);
    Show(HelpMessage, !isAssigned);
    Show(SelectMessage, false);
    Show(BackLight, false);
    isReadySelection = false;
}

}  // namespace game
