/*
 * Shows a short HP or death text as one routine of consecutive phases: pop-in, then a flash or a
 * timed blink, then drift and fade, then destruction. Start fixes the text, size and isDead once
 * from HP, so HP has to be set before it runs; later changes to HP do not reach the text.
 */
#include "battle/LastHPText.h"

#include <algorithm>

#include "battle/FloatingText.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

namespace game {
namespace {

constexpr double kPopIn = 0.2;
constexpr double kFlash = 0.2;
constexpr float kDeadFade = 4.0f;
constexpr float kWarningFade = 1.0f;

}  // namespace

std::string LastHPText::TextFor(int hp) {
    return hp <= 0 ? "Dead!" : "HP: " + std::to_string(hp);
}

int LastHPText::FontSizeFor(int hp) {
    // The size drops by one for every 4 HP: 100 HP gives 95, and from 320 HP up it stays at 40.
    // The upper bound matters for negative HP, which would otherwise exceed 120.
    return std::clamp(120 - hp / 4, 40, 120);
}

void LastHPText::Start() {
    myColor = StartColor;
    isDead = HP <= 0;
    if (engine::Text* text = myText.get()) {
        text->SetText(TextFor(HP));
        text->SetFontSize(FontSizeFor(HP));
        text->SetColor(myColor);
    }
    if (isDead) {
        SetBlinker(false);
        LifeTime = 0.0f;
    }
    StartRoutine(Show());
}

void LastHPText::SetBlinker(bool on) {
    if (ColorBlinker* blinker = myBlinker.get()) blinker->SetEnabled(on);
}

engine::Routine LastHPText::Show() {
    const float step = engine::Time::fixedDeltaTime();
    const int popIn = floating::PhaseSteps(kPopIn);
    for (int k = 0; k < popIn; ++k) {
        const auto t = static_cast<float>(floating::PhaseTime(k));
        if (engine::Text* text = myText.get()) text->SetColor({1.0f, 1.0f, 1.0f, 5.0f * t});
        // The factor 5 is 1 / kPopIn, so the two must change together. At t = 0.1 the alpha is 0.5
        // and the scale 1.5.
        const float scale = 2.0f - 5.0f * t;
        transform().SetLocalScale({scale, scale, 1.0f});
        co_await engine::NextFrame();
    }
    // The pop-in ends at full size.
    transform().SetLocalScale(engine::Vec3::One());

    if (isDead) {
        const int flash = floating::PhaseSteps(kFlash);
        for (int k = 0; k < flash; ++k) {
            const auto t = static_cast<float>(floating::PhaseTime(k));
            if (engine::Text* text = myText.get())
                text->SetColor(engine::Color::Lerp(engine::Color::White(), myColor, 5.0f * t));
            co_await engine::NextFrame();
        }
    } else if (LifeTime > 0.0f) {
        SetBlinker(true);
        co_await engine::WaitSeconds(LifeTime);
        // Off before the fade, which sets the text colour itself on every step.
        SetBlinker(false);
    } else {
        SetBlinker(false);
    }

    const float D = isDead ? kDeadFade : kWarningFade;
    const int fade = floating::PhaseSteps(D);
    for (int k = 0; k < fade; ++k) {
        const auto t = static_cast<float>(floating::PhaseTime(k));
        // The drift slows to nothing as t nears D. It starts in proportion to D, so the dead text
        // sets off four times as fast as the warning.
        floating::Drift(object(), Speed * (step * (D - t)));
        if (engine::Text* text = myText.get()) text->SetColor(floating::WithAlpha(myColor, (D - t) / D));
        co_await engine::NextFrame();
    }
    engine::Destroy(&object());
}

}  // namespace game
