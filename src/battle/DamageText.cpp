/*
 * Turns a hit into the text, size and colour of a floating number, then hands it to the shared
 * drift-and-fade routine. Start reads the fields once, so the hit has to fill them before then.
 */
#include "battle/DamageText.h"

#include <algorithm>
#include <cmath>

#include "battle/FloatingText.h"
#include "engine/Log.h"
#include "engine/TextUtil.h"

namespace game {
namespace {

// Above this the size is at its largest anyway; keeps the integer maths in range.
constexpr float kSizeCap = 1.0e6f;

}  // namespace

std::string DamageText::TextFor(float damage) {
    return damage >= 1.0f ? engine::text::ShortestFloat(damage) : engine::text::FormatFixed(damage, 1);
}

int DamageText::FontSizeFor(float damage, bool isPlayer) {
    float magnitude = std::fabs(damage);
    // The negated comparison also catches NaN, which must not reach the cast to int.
    if (!(magnitude < kSizeCap)) magnitude = kSizeCap;
    // Damage 240 gives 240 / 12 + 10 = 30, or 40 when isPlayer adds its third.
    int size = static_cast<int>(magnitude) / 12 + 10;
    if (isPlayer) size = size * 4 / 3;
    return std::clamp(size, 20, 100);
}

void DamageText::Start() {
    myColor = DamageType == 2 ? TrueDmg : DamageType == 1 ? Magical : Physical;
    if (engine::Text* text = myText.get()) {
        text->SetText(TextFor(Damage));
        text->SetFontSize(FontSizeFor(Damage, isPlayer));
        // White lasts only through the rise, since the fade repaints the text from myColor.
        text->SetColor(isPlayer ? engine::Color::White() : myColor);
    }
    if (engine::Text* mark = Critical.get())
        mark->object().SetActive(isCritical);
    else
        engine::Log::Once(engine::LogLevel::Warning, "DamageText.Critical", "DamageText: no critical mark");
    StartRoutine(floating::DriftAndFade(&object(), myText, Critical, Speed, LifeTime, myColor));
}

}  // namespace game
