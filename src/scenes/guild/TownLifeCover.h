#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/SpriteRenderer.h"

namespace game {

// The town's life (the walkers, the sky, the drifting birds) shows only on the guild hall, where
// the town lies open between the hall's panels. Every other screen covers the town with its own
// backdrop; what moves in the town is not drawn through it. The walkers keep walking underneath.
class TownLifeCover : public engine::Component {
public:
    std::vector<engine::Ref<engine::SpriteRenderer>> Life;

protected:
    void LateUpdate() override;
};

}  // namespace game
