#pragma once

#include <cstdint>
#include <random>

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/SpriteRenderer.h"
#include "widgets/LooseSeed.h"

namespace game {

// A sprite that pops (grows just past its final size), settles, waits and fades out.
class SpriteScale : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> myRenderer;
    engine::Vec3 StartSize{0.0f, 1.0f, 1.0f};
    engine::Vec3 FinalSize{1.0f, 1.0f, 1.0f};
    bool Smooth = true;
    bool autoStart = true;
    bool autoDestroy = true;
    bool autoHide = false;
    bool randomRotate = false;
    int repeat = 1;
    float preDuration = 0.275f;
    float postDuration = 1.0f;
    float delay = 1.0f;

    engine::Routine Play();

protected:
    void OnEnable() override;
    void Start() override;

private:
    std::minstd_rand random_{LooseSeed()};
};

}  // namespace game
