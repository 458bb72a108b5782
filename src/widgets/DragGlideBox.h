#pragma once

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Routine.h"

namespace game {

// A box the player drags up and down to reorder a party: while dragged it follows the pointer's
// height, otherwise it glides onto TargetPosition. The guild's boxes keep their target in their
// parent's space, the battle's boxes in screen space.
class DragGlideBox : public engine::Component {
public:
    bool isDragging = false;
    engine::Vec3 TargetPosition{};
    // The running glide; reads as not running once it ended or was cut off.
    engine::RoutineHandle CorMoveTo;

    // Glides from where the box stands onto TargetPosition, read anew on every step.
    engine::Routine MoveToPosition(float Duration);

    static constexpr float kGlideSeconds = 0.1f;

protected:
    enum class Space { Local, World };
    explicit DragGlideBox(Space space) : space_(space) {}

    // The frame's move: the pointer's height while dragged, else a glide when the box is off its
    // target and none runs (a glide cut off by hiding the box starts again here).
    void FollowOrGlide();

    engine::Vec3 Place() const;
    void SetPlace(engine::Vec3 at);

private:
    Space space_;
};

}  // namespace game
