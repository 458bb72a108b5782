#include "battle/DamageText.h"

#include <string>

#include "engine/Runtime.h"
#include "engine/TextUtil.h"
#include "engine/Time.h"

namespace game {

void DamageText::Start() {
    if (engine::Text* text = myText.get()) text->SetText(engine::text::ShortestFloat(Damage));
}

void DamageText::Update() {
    // Floating texts advance by the fixed step once a frame, whatever the battle speed.
    age_ += engine::Time::fixedDeltaTime();
    if (age_ >= LifeTime) engine::Destroy(&object());
}

}  // namespace game
