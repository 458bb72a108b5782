/*
 * Steps a renderer through a list of pictures in the Play routine, which starts on enabling when
 * autoStart is set or when a caller runs it. When the cycles end, the flags decide whether the
 * object is destroyed or the renderer switched off.
 */
#include "widgets/SpriteAnimation.h"

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace game {

void SpriteAnimation::Start() {
    if (engine::SpriteRenderer* r = myRenderer.get(); r != nullptr && !Frames.empty())
        r->SetPicture(Frames[0]);
}

void SpriteAnimation::OnEnable() {
    if (autoStart) StartRoutine(Play());
}

engine::Routine SpriteAnimation::Play() {
    // An endless cycle without pictures would never wait.
    if (Frames.empty()) {
        engine::Log::Warning("SpriteAnimation on " + object().name() + " has no frames");
        co_return;
    }
    if (engine::SpriteRenderer* r = myRenderer.get()) r->SetEnabled(true);
    // With 99 or more the loop has no end, so the closing steps below are never reached.
    for (int cycle = 0; repeat >= 99 || cycle < repeat; ++cycle) {
        for (const engine::PictureRef& frame : Frames) {
            // Fetched anew for each frame, since the renderer may vanish during a wait.
            if (engine::SpriteRenderer* r = myRenderer.get()) r->SetPicture(frame);
            co_await engine::WaitSeconds(Delay);
        }
    }
    if (autoDestroy) object().runtime().Destroy(&object());
    if (autoHide) {
        if (engine::SpriteRenderer* r = myRenderer.get()) r->SetEnabled(false);
    }
}

}  // namespace game
