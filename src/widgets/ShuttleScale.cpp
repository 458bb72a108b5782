#include "widgets/ShuttleScale.h"

#include <cmath>

#include "engine/Time.h"

namespace game {

void ShuttleScale::Set(engine::Vec3 fromS, engine::Vec3 toS, bool doPlay) {
    fromScale = fromS;
    toScale = toS;
    Play = doPlay;
}

void ShuttleScale::Start() {
    // Neighbouring pulses drift apart; cosmetic, so a generator of its own.
    if (withRandom) Speed *= std::uniform_real_distribution<float>(0.7f, 1.3f)(random_);
}

void ShuttleScale::Update() {
    if (!Play) return;
    const float T = static_cast<float>(engine::Time::time());
    transform().SetLocalScale(fromScale + (toScale - fromScale) * ((std::sin(T * Speed) + 1.0f) / 2.0f));
}

}  // namespace game
