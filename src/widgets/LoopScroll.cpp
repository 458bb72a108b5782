/*
 * Drifts a layer sideways and wraps it; X_Limit must be negative: passing -6 leads to 6.
 */
#include "widgets/LoopScroll.h"

#include "engine/Time.h"

namespace game {

void LoopScroll::Update() {
    engine::Vec3 p = transform().localPosition() + move * engine::Time::deltaTime();
    if (p.x < X_Limit) p.x = -X_Limit;
    if (p.x > -X_Limit) p.x = X_Limit;
    transform().SetLocalPosition(p);
}

}  // namespace game
