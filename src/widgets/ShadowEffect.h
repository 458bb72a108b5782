#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"

namespace game {

// A shadow that follows its owner sideways and a fifth of its height.
class ShadowEffect : public engine::Component {
public:
    engine::Ref<engine::Image> Target;

protected:
    void Update() override;
};

}  // namespace game
