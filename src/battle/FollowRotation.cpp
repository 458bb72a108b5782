/*
 * Each frame copies the source object's rotation into the emitter, changing nothing when either
 * reference is empty.
 */
#include "battle/FollowRotation.h"

namespace game {

void FollowRotation::Update() {
    const engine::Object* from = fromTransform.get();
    engine::ParticleEmitter* particles = myParticle.get();
    if (from == nullptr || particles == nullptr) return;
    particles->startRotation = from->transform().rotation();
}

}  // namespace game
