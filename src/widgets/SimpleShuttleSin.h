#pragma once

#include "engine/Component.h"

namespace game {

// Bobs up and down and breathes in size.
class SimpleShuttleSin : public engine::Component {
protected:
    void Update() override;
};

}  // namespace game
