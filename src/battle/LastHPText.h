#pragma once

#include <string>

#include "battle/ColorBlinker.h"
#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"

namespace game {

// The warning over the last enemy that a smite can finish it ("HP: 420"), and the dead read-out
// ("Dead!", HP 0). The creator sets HP and LifeTime (the seconds the warning blinks); from its first
// frame the text pops in, blinks or flashes, drifts and fades, and removes itself.
class LastHPText : public engine::Component {
public:
    engine::Ref<engine::Text> myText;
    int HP = 0;
    float LifeTime = 0.0f;
    engine::Vec3 Speed{0.0f, 30.0f, 0.0f};
    engine::Color StartColor{1.0f, 0.3f, 0.25f, 1.0f};
    engine::Ref<ColorBlinker> myBlinker;
    bool isDead = false;
    engine::Color myColor;

    static std::string TextFor(int hp);
    // Larger the nearer the enemy is to its end: 40 to 120.
    static int FontSizeFor(int hp);

protected:
    void Start() override;

private:
    engine::Routine Show();
    void SetBlinker(bool on);
};

}  // namespace game
