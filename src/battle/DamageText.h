#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// The floating damage number over a fighter hit. The hit sets Damage, DamageType, isCritical and
// isPlayer; from its first frame the number rises, slows, fades in its kind's colour and removes
// itself.
class DamageText : public engine::Component {
public:
    engine::Ref<engine::Text> myText;
    engine::Ref<engine::Text> Critical;
    bool isCritical = false;
    float Damage = 0.0f;
    int DamageType = 0;
    int OwnerAttr = 0;
    bool isPlayer = false;
    float LifeTime = 2.0f;
    engine::Vec3 Speed{0.0f, 40.0f, 0.0f};
    engine::Color Physical;
    engine::Color Magical;
    engine::Color TrueDmg;
    engine::Color Heal;
    engine::Color myColor;

    // "125" from 1 up, one decimal below ("0.4").
    static std::string TextFor(float damage);
    // Grows with the damage, by a third for the guild master's hits; 20 to 100.
    static int FontSizeFor(float damage, bool isPlayer);

protected:
    void Start() override;
};

}  // namespace game
