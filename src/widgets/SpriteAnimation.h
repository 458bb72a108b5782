#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Picture.h"
#include "engine/ui/SpriteRenderer.h"

namespace game {

// A flip-book: shows Frames in order, Delay seconds each, repeat cycles (99 or more: forever).
class SpriteAnimation : public engine::Component {
public:
    std::vector<engine::PictureRef> Frames;  // at least one
    float Delay = 0.1f;
    bool autoStart = false;
    bool autoDestroy = false;
    bool autoHide = false;
    int repeat = 1;
    engine::Ref<engine::SpriteRenderer> myRenderer;

    engine::Routine Play();

protected:
    void OnEnable() override;
    void Start() override;
};

}  // namespace game
