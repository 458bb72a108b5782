/*
 * Shows one party fighter as a box that can be dragged and tapped. Each frame Update refreshes the
 * highlight and lets the inherited glide move the box. Releasing a drag turns the box's height
 * into a battle order, and SwapOrder then exchanges the orders of two fighters and the resting
 * targets of their boxes. Until myCharacter is linked, the frame update and the input handlers
 * return early.
 */
#include "battle/CharacterUIBox.h"

#include <utility>

#include "battle/Character.h"
#include "flow/GameManager.h"
#include "guild/PartyDropBand.h"

namespace game {
namespace {

constexpr int kPressSound = 31;
constexpr int kSwapSound = 32;
constexpr int kTargetSound = 10;

void PlaySound(int num) {
    if (GameManager* gm = GameManager::one.get()) gm->PlaySound(num);
}

}  // namespace

void CharacterUIBox::Start() {
    if (engine::Image* icon = IconImage.get()) icon->SetPicture(myIcon);
    isDragging = false;
    transform().SetPosition(kParked);
    // Read back after parking, so the resting target is the parked place too until the fighter
    // assigns another.
    TargetPosition = transform().position();
}

void CharacterUIBox::Update() {
    const Character* fighter = myCharacter.get();
    if (fighter == nullptr) return;
    if (engine::Image* light = Highlight.get()) {
        const GameManager* gm = GameManager::one.get();
        light->SetEnabled(gm != nullptr && fighter->partyIndex == gm->mainTarget && fighter->initialized);
    }
    FollowOrGlide();
}

void CharacterUIBox::ResetPosition() {
    const Character* fighter = myCharacter.get();
    if (fighter == nullptr) return;
    const int order = fighter->orderIndex;
    // An order outside the table leaves the box where it stands; order 1 puts it at local y 100.
    if (order >= 0 && order < static_cast<int>(kRestY.size()))
        transform().SetLocalPosition({0.0f, kRestY[static_cast<std::size_t>(order)], 0.0f});
    // The place is set in local space but the target is kept in world space, hence the read-back.
    TargetPosition = transform().position();
}

void CharacterUIBox::OnPointerDown(const engine::PointerEventData& /*data*/) {
    if (!myCharacter) return;
    PlaySound(kPressSound);
    isDragging = true;
}

void CharacterUIBox::OnPointerUp(const engine::PointerEventData& /*data*/) {
    if (!myCharacter) return;
    const GameManager* gm = GameManager::one.get();
    const float ratio = gm != nullptr ? gm->ScreenRatio : 1.0f;
    // The height of the box, not of the pointer, picks the band; a negative result means no swap.
    const int order = PartyDropBand::OrderAt(transform().position().y, ratio);
    if (order >= 0) SwapOrder(order);
    isDragging = false;
}

void CharacterUIBox::SwapOrder(int index) {
    Character* fighter = myCharacter.get();
    if (fighter == nullptr || index == fighter->orderIndex) return;
    PlaySound(kSwapSound);
    const GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return;
    const int j = GetIndexFromOrder(index);
    Character* other = gm->Party[static_cast<std::size_t>(j)].get();
    // An empty slot's fighter is never set up; "none holds the order" falls back to slot 0, which
    // must not take an order nobody gave up.
    if (other == nullptr || !other->initialized || other->orderIndex != index) return;
    // Both orders are written before either SetPosition call, so neither fighter is placed by a
    // stale order. Dragging order 0 onto 2 gives the other fighter 0, then this one 2.
    other->orderIndex = fighter->orderIndex;
    fighter->orderIndex = index;
    fighter->SetPosition(false);
    other->SetPosition(false);
    if (CharacterUIBox* box = other->myUI.get()) std::swap(TargetPosition, box->TargetPosition);
}

int CharacterUIBox::GetIndexFromOrder(int index) const {
    const GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return 0;
    for (std::size_t i = 0; i < gm->Party.size(); ++i) {
        const Character* fighter = gm->Party[i].get();
        if (fighter != nullptr && fighter->orderIndex == index) return static_cast<int>(i);
    }
    return 0;
}

void CharacterUIBox::SetMainTarget() {
    const Character* fighter = myCharacter.get();
    GameManager* gm = GameManager::one.get();
    if (fighter == nullptr || gm == nullptr) return;
    // A second tap on the current target stores -1, which stands for no target. Enemies are held
    // in the same field as partyIndex + 10.
    gm->mainTarget = fighter->partyIndex == gm->mainTarget ? -1 : fighter->partyIndex;
    PlaySound(kTargetSound);
}

}  // namespace game
