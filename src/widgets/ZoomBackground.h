#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace game {

// Zooms and pans the town background to a point of interest (an anchor) and back to its home view:
// its position on its first frame, at scale 1. Anchors, zoom factors and durations are content.
// Anchor numbers: 0 shop and guild master, 1 missions, 2 lists and smite, 3 the fade into battle.
class ZoomBackground : public engine::Component {
public:
    // How long the zoom-in to each anchor takes, in seconds.
    std::vector<float> duration;
    // The background's scale at each anchor.
    std::vector<float> ZoomScale;
    // The current scale of the background.
    float nowZoom = 1.0f;
    // The points to look at.
    std::vector<engine::Ref<engine::Object>> Anchor;
    // The background's world position on its first frame.
    engine::Vec3 OrignalPos{};
    // The world target of the running zoom-in.
    engine::Vec3 ZoomPos{};
    // The anchor of the current or last zoom-in; -1 for the home view, also while zooming out.
    int isZoomed = -1;
    // How long the last zoom-in has run; the zoom-out takes as long.
    float RecentDuration = 0.0f;
    engine::RoutineHandle CorZoomIn;
    engine::RoutineHandle CorZoomOut;

    // Zooms to anchor AnchorNum (0 to 3); nothing when that zoom is reached or under way.
    void ZoomIn(int AnchorNum);
    // Returns to the home view; callers pass -1.
    void ZoomOut(int AnchorNum);

    engine::Routine DoZoomIn(int n);
    engine::Routine DoZoomOut(int n);

protected:
    void Start() override;

private:
    bool HasAnchor(int n) const;
    void StopBoth();
    void SetZoom(float z);
};

}  // namespace game
