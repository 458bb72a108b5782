#pragma once

#include "engine/Component.h"
#include "engine/MathTypes.h"

namespace game {

// Pulses the image on its object (else its text) between two colours while it is enabled.
class ColorBlinker : public engine::Component {
public:
    engine::Color Color1;
    engine::Color Color2;
    float Speed = 1.0f;

    // The colour at `seconds` of game time: Color1 to Color2 at 0.5 + 0.5 sin(seconds x Speed).
    engine::Color ColorAt(double seconds) const;

protected:
    void Update() override;
};

}  // namespace game
