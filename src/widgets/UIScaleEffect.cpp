/*
 * Grows the object towards twice its size while its image fades, then destroys the object. Play
 * may be called again while the effect runs.
 */
#include "widgets/UIScaleEffect.h"

#include "engine/Runtime.h"
#include "engine/Time.h"

namespace game {

void UIScaleEffect::Start() {
    myImage = GetComponent<engine::Image>();
    if (AutoStart) Play();
}

void UIScaleEffect::Play() {
    // Without this, an earlier run would keep writing the scale and destroy the object in the
    // middle of the new one.
    StopAllRoutines();
    StartRoutine(DoPlay());
}

engine::Routine UIScaleEffect::DoPlay() {
    for (float t = 0.0f; t < Duration; t += engine::Time::deltaTime()) {
        const float s = 1.0f + t / Duration;
        transform().SetLocalScale({s, s, s});
        if (engine::Image* image = myImage.get())
            image->SetColor({1.0f, 1.0f, 1.0f, (Duration - t) / Duration});
        co_await engine::NextFrame();
    }
    object().runtime().Destroy(&object());
}

}  // namespace game
