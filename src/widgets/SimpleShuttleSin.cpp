/*
 * Drives height and scale from the same sine of game time, so 40 to 120 pairs with 0.5 to 1.5.
 */
#include "widgets/SimpleShuttleSin.h"

#include <cmath>

#include "engine/Time.h"

namespace game {

void SimpleShuttleSin::Update() {
    const float T = static_cast<float>(engine::Time::time());
    transform().SetLocalPosition({0.0f, 80.0f + 40.0f * std::sin(2.0f * T), 0.0f});
    const float s = 1.0f + 0.5f * std::sin(2.0f * T);
    transform().SetLocalScale({s, s, s});
}

}  // namespace game
