#pragma once

#include "engine/MathTypes.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"

// Steps shared by the battle's floating texts. Their clocks advance by the engine's fixed step once
// a frame, whatever the battle speed, and they move in screen pixels (the world units of the root
// canvas they sit on).
namespace game::floating {

// The time within a phase at its step k.
double PhaseTime(int k);
// The number of steps a phase of `seconds` lasts (none for 0 or less).
int PhaseSteps(double seconds);

// The fade of the last phase: 1 - (t + 1) / lifeTime, held within 0 to 1 (0 for no lifetime).
float FadeAlpha(float t, float lifeTime);
engine::Color WithAlpha(engine::Color c, float alpha);
void Drift(engine::Object& o, engine::Vec3 by);

// The damage number's and class banner's flight: 0.5 s rising at twice `speed`, then `lifeTime`
// seconds slowing and fading in `colour` (`second` keeps its own colour and fades alike); then the
// object removes itself.
engine::Routine DriftAndFade(engine::Ref<engine::Object> self, engine::Ref<engine::Text> text,
                             engine::Ref<engine::Text> second, engine::Vec3 speed, float lifeTime,
                             engine::Color colour);

}  // namespace game::floating
