/*
 * Animates one roster portrait and turns presses and drags into calls on the guild hall. A press
 * focuses the slot and may start a drag, Update moves the dragged icon with the pointer, and the
 * release turns the icon's height into a party box.
 */
#include "guild/GuildCharacterIcon.h"

#include <cmath>

#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "flow/GameManager.h"
#include "guild/GuildMenu.h"
#include "guild/PartyDropBand.h"
#include "progress/PlayerData.h"

namespace game {
namespace {

constexpr int kPressSound = 11;
constexpr int kDropSound = 32;
constexpr engine::Color kExhausted{1.0f, 0.0f, 0.0f, 1.0f};

GuildMenu* Hall() {
    GameManager* gm = GameManager::one.get();
    return gm == nullptr ? nullptr : gm->myGuildMenu.get();
}

}  // namespace

void GuildCharacterIcon::Start() {
    isDragging = false;
    myPosition = transform().localPosition();
}

void GuildCharacterIcon::Update() {
    const GuildMenu* hall = Hall();
    if (engine::Object* sprite = mySprite.get()) {
        const float t = static_cast<float>(engine::Time::time());
        // Only the height breathes, by 2.5 percent: a base scale of 1 swings between 0.975 and
        // 1.025. Adding the slot number shifts the sine so that neighbours do not move in step.
        const float breath = 0.025f * baseScale * std::sin(1.5f * t + static_cast<float>(guildIndex));
        sprite->transform().SetLocalScale({baseScale, baseScale + breath, baseScale});
        if (engine::Image* image = sprite->GetComponent<engine::Image>()) {
            const bool exhausted = hall != nullptr && hall->StaminaOf(guildIndex) <= 0;
            image->SetColor(exhausted ? kExhausted : engine::Color::White());
        }
    }
    if (isDragging) {
        const engine::Vec2 pointer = engine::Input::mousePosition();
        transform().SetPosition({pointer.x, pointer.y, 0.0f});
    } else {
        transform().SetLocalPosition(myPosition);
    }
}

void GuildCharacterIcon::OnPointerDown(const engine::PointerEventData& /*data*/) {
    GameManager* gm = GameManager::one.get();
    if (gm != nullptr) gm->PlaySound(kPressSound);
    GuildMenu* hall = Hall();
    if (hall == nullptr) return;
    // In the party panel this dismisses a member who already sits in a box, so a drag that follows
    // moves the member instead of doubling it.
    hall->SetFocusCharacter(guildIndex);
    if (hall->StaminaOf(guildIndex) <= 0) {
        isDragging = false;
        transform().SetLocalPosition(myPosition);
        return;
    }
    if (hall->myState != eGuildState::GuildMain && guildIndex > 0) isDragging = true;
}

void GuildCharacterIcon::OnPointerUp(const engine::PointerEventData& /*data*/) {
    GuildMenu* hall = Hall();
    const bool dragged = isDragging;
    isDragging = false;
    if (hall == nullptr || hall->myState == eGuildState::GuildMain || guildIndex <= 0) return;
    GameManager* gm = GameManager::one.get();
    if (gm != nullptr) gm->PlaySound(kDropSound);
    // Only a dragged icon places its member; a plain tap has already chosen through the focus.
    if (!dragged) return;
    // The dragged position is still in place here, because Update puts the icon back only on its
    // next call, now that isDragging is false.
    const int order =
        PartyDropBand::OrderAt(transform().position().y, gm != nullptr ? gm->ScreenRatio : 1.0f);
    if (order < 0) return;
    const PlayerData* player = PlayerData::one.get();
    if (order == 2 && (player == nullptr || !player->Party_3_Open)) return;
    if (order == 3 && (player == nullptr || !player->Party_4_Open)) return;
    const int k = hall->GetIndexFromOrder(order);
    // Box 0 belongs to the guild master and is refused here; a -1 for no match is ignored by
    // SetPartyCharacter.
    if (k != 0) hall->SetPartyCharacter(k, guildIndex, order);
}

}  // namespace game
