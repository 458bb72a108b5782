#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// The banner of the guild master's new class after a smite. Its look comes with the battle
// read-outs, until then it shows the class name and removes itself.
class ClassText : public engine::Component {
public:
    engine::Ref<engine::Text> myText;
    engine::Ref<engine::Text> ChangeText;
    float LifeTime = 1.5f;

protected:
    void Start() override;
    void Update() override;

private:
    float age_ = 0.0f;
};

}  // namespace game
