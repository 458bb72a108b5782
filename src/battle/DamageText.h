#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// The floating damage number over a fighter hit. The hit sets its fields; its drift and colours
// come with the battle read-outs, until then it shows the number and removes itself.
class DamageText : public engine::Component {
public:
    engine::Ref<engine::Text> myText;
    bool isCritical = false;
    float Damage = 0.0f;
    int DamageType = 0;
    bool isPlayer = false;
    float LifeTime = 0.6f;

protected:
    void Start() override;
    void Update() override;

private:
    float age_ = 0.0f;
};

}  // namespace game
