#include "battle/LastHPText.h"

#include <string>

#include "engine/Runtime.h"
#include "engine/Time.h"

namespace game {

void LastHPText::Start() {
    isDead = HP <= 0;
    if (engine::Text* text = myText.get()) text->SetText(std::to_string(HP));
}

void LastHPText::Update() {
    age_ += engine::Time::fixedDeltaTime();
    // A death's read-out has no lifetime of its own: it stays up briefly.
    const float shown = LifeTime > 0.0f ? LifeTime : 0.6f;
    if (age_ >= shown) engine::Destroy(&object());
}

}  // namespace game
