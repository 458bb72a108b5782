#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/ParticleEmitter.h"

namespace game {

// Turns new particles the way fromTransform faces: each frame the particle system's start
// rotation becomes its world angle in degrees.
class FollowRotation : public engine::Component {
public:
    engine::Ref<engine::Object> fromTransform;
    engine::Ref<engine::ParticleEmitter> myParticle;

protected:
    void Update() override;
};

}  // namespace game
