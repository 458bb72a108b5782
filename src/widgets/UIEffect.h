#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"

namespace game {

// A burst of an interface image: it stretches sideways, darkens and fades, then removes itself.
class UIEffect : public engine::Component {
public:
    engine::Ref<engine::Image> myImage;
    float duration = 0.5f;

    engine::Routine Play();

protected:
    void Start() override;
};

}  // namespace game
