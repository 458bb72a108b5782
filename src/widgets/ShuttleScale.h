#pragma once

#include <random>

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "widgets/LooseSeed.h"

namespace game {

// A pulse between two scales while Play is set.
class ShuttleScale : public engine::Component {
public:
    engine::Vec3 fromScale{1.0f, 1.0f, 1.0f};
    engine::Vec3 toScale{1.0f, 1.0f, 1.0f};
    float Speed = 3.0f;
    bool withRandom = true;
    bool Play = false;

    void Set(engine::Vec3 fromS, engine::Vec3 toS, bool doPlay);

protected:
    void Start() override;
    void Update() override;

private:
    std::minstd_rand random_{LooseSeed()};
};

}  // namespace game
