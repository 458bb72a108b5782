#pragma once

#include "engine/Component.h"

namespace game {

// Keeps its object at scale 1.
class AlwaysScaleOne : public engine::Component {
protected:
    void Update() override { transform().SetLocalScale({1.0f, 1.0f, 1.0f}); }
};

}  // namespace game
