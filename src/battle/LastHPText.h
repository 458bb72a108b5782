#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// The warning over the last enemy that a smite can finish it, and the dead read-out (HP 0). The
// creator sets HP and LifeTime; its look comes with the battle read-outs, until then it shows the
// HP left and removes itself.
class LastHPText : public engine::Component {
public:
    engine::Ref<engine::Text> myText;
    int HP = 0;
    float LifeTime = 0.0f;
    bool isDead = false;

protected:
    void Start() override;
    void Update() override;

private:
    float age_ = 0.0f;
};

}  // namespace game
