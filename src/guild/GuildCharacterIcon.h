#pragma once

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

// The portrait of a roster slot: it breathes, turns red at 0 stamina, focuses its slot when
// pressed and, in the party panel, is dragged onto a party box's height to place its member.
class GuildCharacterIcon : public engine::Component,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler {
public:
    int guildIndex = 0;
    engine::Ref<engine::Object> mySprite;
    bool isDragging = false;
    engine::Vec3 myPosition{};

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

    // The breathing scale of the portrait (its base scale is set with the content).
    float baseScale = 1.0f;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
