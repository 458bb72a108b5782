/*
 * Restarts the pop-in on each enabling: the element is collapsed at StartPos at once, so it stays
 * unseen while Play waits out Delay. Play then ends on exactly TargetScale; the optional rotation
 * in Update runs independently.
 */
#include "widgets/UIMoveScale.h"

#include "engine/Time.h"

namespace game {

void UIMoveScale::OnEnable() {
    transform().SetLocalScale({0.0f, 0.0f, 0.0f});
    transform().SetLocalPosition(StartPos);
    StartRoutine(Play());
}

void UIMoveScale::Update() {
    if (Rotate) transform().SetLocalRotation(100.0f * static_cast<float>(engine::Time::time()));
}

engine::Routine UIMoveScale::Play() {
    co_await engine::WaitSeconds(Delay);
    // One step is added per frame, so a step of 0.02 makes a Duration of 0.3 last about 15 frames.
    const float step = engine::Time::fixedDeltaTime();
    for (float t = 0.0f; t < Duration; t += step) {
        const float r = t / Duration;
        // A BounceRate of 1.2 grows to nearly 1.2 times the target.
        transform().SetLocalScale(TargetScale * (r * BounceRate));
        transform().SetLocalPosition(StartPos + (TargetPos - StartPos) * r);
        co_await engine::NextFrame();
    }
    const engine::Vec3 reached = transform().localScale();
    for (float t = 0.0f; t < 0.2f; t += step) {
        transform().SetLocalScale(reached + (TargetScale - reached) * (t / 0.2f));
        co_await engine::NextFrame();
    }
    transform().SetLocalScale(TargetScale);
}

}  // namespace game
