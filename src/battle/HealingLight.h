#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/SpriteRenderer.h"

namespace game {

// A healing glow: an outer light that widens and an inner one that narrows and rises, both fading
// out over LifeTime seconds of game time; then the object removes itself. It stays upright
// whatever turns its parent.
class HealingLight : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> InnerLight;
    engine::Ref<engine::SpriteRenderer> OuterLight;
    float LifeTime = 1.0f;

    engine::Routine Glow();

protected:
    void Start() override;
};

}  // namespace game
