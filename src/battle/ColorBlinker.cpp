/*
 * Recolours the object's image, or its text when it has no image, from a sine of game time, so
 * blinkers of equal Speed pulse together.
 */
#include "battle/ColorBlinker.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

engine::Color ColorBlinker::ColorAt(double seconds) const {
    // Shifts the sine from -1..1 into 0..1; at 0 seconds t is 0.5, halfway between the colours.
    const auto t = static_cast<float>(0.5 + 0.5 * std::sin(seconds * static_cast<double>(Speed)));
    return engine::Color::Lerp(Color1, Color2, t);
}

void ColorBlinker::Update() {
    engine::Graphic* graphic = GetComponent<engine::Image>();
    if (graphic == nullptr) graphic = GetComponent<engine::Text>();
    if (graphic == nullptr) return;
    graphic->SetColor(ColorAt(engine::Time::time()));
}

}  // namespace game
