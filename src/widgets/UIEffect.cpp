/*
 * Runs one routine from Start that stretches x from 1 towards 2 while colour and alpha drop
 * together, halfway to 0.5 each, and then destroys the object.
 */
#include "widgets/UIEffect.h"

#include "engine/Runtime.h"
#include "engine/Time.h"

namespace game {

void UIEffect::Start() {
    StartRoutine(Play());
}

engine::Routine UIEffect::Play() {
    for (float t = 0.0f; t < duration; t += engine::Time::deltaTime()) {
        transform().SetLocalScale({1.0f + t / duration, 1.0f, 1.0f});
        const float v = (duration - t) / duration;
        if (engine::Image* image = myImage.get()) image->SetColor({v, v, v, v});
        co_await engine::NextFrame();
    }
    object().runtime().Destroy(&object());
}

}  // namespace game
