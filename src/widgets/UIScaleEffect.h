#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"

namespace game {

// An interface image that grows and fades, then removes itself.
class UIScaleEffect : public engine::Component {
public:
    bool AutoStart = true;
    float Duration = 0.2f;
    engine::Ref<engine::Image> myImage;  // taken from its own object on the first frame

    // Begins the grow-and-fade again.
    void Play();
    engine::Routine DoPlay();

protected:
    void Start() override;
};

}  // namespace game
