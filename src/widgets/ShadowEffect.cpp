/*
 * Copies the target's local position each frame with y divided by five: 50 becomes 10.
 */
#include "widgets/ShadowEffect.h"

namespace game {

void ShadowEffect::Update() {
    const engine::Image* target = Target.get();
    if (target == nullptr) return;
    const engine::Vec3 p = target->transform().localPosition();
    transform().SetLocalPosition({p.x, p.y / 5.0f, p.z});
}

}  // namespace game
