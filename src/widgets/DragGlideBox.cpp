/*
 * Moves the box by pointer or by a timed routine. Place and SetPlace hide which space the target
 * is in, so one glide serves both.
 */
#include "widgets/DragGlideBox.h"

#include "engine/Input.h"
#include "engine/Time.h"

namespace game {

engine::Vec3 DragGlideBox::Place() const {
    return space_ == Space::World ? transform().position() : transform().localPosition();
}

void DragGlideBox::SetPlace(engine::Vec3 at) {
    if (space_ == Space::World)
        transform().SetPosition(at);
    else
        transform().SetLocalPosition(at);
}

void DragGlideBox::FollowOrGlide() {
    if (isDragging) {
        const engine::Vec3 at = transform().position();
        // Dragging works in world space whatever space_ says, and keeps x.
        transform().SetPosition({at.x, engine::Input::mousePosition().y, 0.0f});
        return;
    }
    if (!(Place() == TargetPosition) && !CorMoveTo.IsRunning())
        CorMoveTo = StartRoutine(MoveToPosition(kGlideSeconds));
}

engine::Routine DragGlideBox::MoveToPosition(float Duration) {
    const engine::Vec3 from = Place();
    co_await engine::NextFrame();
    float t = 0.0f;
    while (t < Duration) {
        SetPlace(from + (TargetPosition - from) * (t / Duration));
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    // Steps rarely end exactly on Duration; landing on the target itself lets the equality test in
    // FollowOrGlide stop new glides.
    SetPlace(TargetPosition);
    CorMoveTo = {};
}

}  // namespace game
