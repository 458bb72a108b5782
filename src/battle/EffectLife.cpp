/*
 * Adds up frame times and destroys its object once they reach LifeTime.
 */
#include "battle/EffectLife.h"

#include "engine/Runtime.h"
#include "engine/Time.h"

namespace game {

void EffectLife::Update() {
    age_ += engine::Time::deltaTime();
    if (age_ >= LifeTime) engine::Destroy(&object());
}

}  // namespace game
