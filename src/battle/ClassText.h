#pragma once

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// The banner of the guild master's new class after a smite: the class name under the class-change
// caption, rising and fading like a damage number.
class ClassText : public engine::Component {
public:
    engine::Ref<engine::Text> myText;
    engine::Ref<engine::Text> ChangeText;
    float LifeTime = 3.0f;
    engine::Vec3 Speed{0.0f, 30.0f, 0.0f};
    engine::Color myColor;

    static constexpr int kFontSize = 100;

protected:
    void Start() override;
};

}  // namespace game
