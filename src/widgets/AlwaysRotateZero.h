#pragma once

#include "engine/Component.h"

namespace game {

// Keeps its object upright under a rotating parent.
class AlwaysRotateZero : public engine::Component {
protected:
    void Update() override { transform().SetRotation(0.0f); }
};

}  // namespace game
