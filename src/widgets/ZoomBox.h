#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace game {

// Presents a pop-up box of the town screens: zooms it in with a small bounce over the message
// service's backdrop, shrinks it away on Finish, and closes it when the back key goes down. The
// box is a permanent object that is shown and hidden.
class ZoomBox : public engine::Component {
public:
    // The box takes Finish: false until its growth is over and again once it has closed.
    bool isActive = false;
    // The depth of the last Activate; above 0 the box sets and clears MenuDepth of the game manager,
    // 0 leaves it to the box's owner.
    int myDepth = 1;
    engine::RoutineHandle corZoomIn;
    // A screen-wide cover just under the box that takes every press from what lies beneath,
    // shown from Activate until the box has closed. Optional.
    engine::Ref<engine::Object> Blocker;

    // Opens the box.
    void Activate(int Depth);
    // Closes an open box; nothing before its growth is over or while it already closes.
    void Finish();

    // The box is shrinking away.
    bool closing() const { return corZoomOut_.IsRunning(); }

    // The growth and bounce are those of every pop-up box (BoxZoom).
    static constexpr float kShrinkSeconds = 0.2f;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Routine ZoomIn();
    engine::Routine ZoomOut();
    void ShowBlocker(bool on);

    engine::RoutineHandle corZoomOut_;
};

}  // namespace game
