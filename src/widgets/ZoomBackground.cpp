/*
 * Moves and scales the background between its home view and numbered anchors, a step per frame,
 * with one routine for each direction. ZoomIn and ZoomOut filter the request, stop a running
 * routine and start the new one from the current position and scale, so a change of direction does
 * not jump. isZoomed, nowZoom and RecentDuration carry over between the routines. Start has to
 * record the home position before a zoom moves the object.
 */
#include "widgets/ZoomBackground.h"

#include <string>

#include "engine/Log.h"
#include "widgets/PhaseClock.h"

namespace game {

void ZoomBackground::Start() {
    OrignalPos = transform().position();
    isZoomed = -1;
}

bool ZoomBackground::HasAnchor(int n) const {
    // The three lists are filled separately and may differ in length, so the index has to fit
    // each; a negative one is refused before the cast.
    const auto fits = [n](std::size_t size) { return n >= 0 && static_cast<std::size_t>(n) < size; };
    return fits(duration.size()) && fits(ZoomScale.size()) && fits(Anchor.size()) &&
           Anchor[static_cast<std::size_t>(n)];
}

void ZoomBackground::StopBoth() {
    StopRoutine(CorZoomIn);
    StopRoutine(CorZoomOut);
    CorZoomIn = {};
    CorZoomOut = {};
}

void ZoomBackground::ZoomIn(int AnchorNum) {
    if (AnchorNum == isZoomed) return;
    if (!HasAnchor(AnchorNum)) {
        engine::Log::Warning("Background zoom to anchor " + std::to_string(AnchorNum) +
                             " ignored: no such anchor (" + std::to_string(Anchor.size()) + " set)");
        return;
    }
    // Both routines write the same position, scale and nowZoom, so neither may run on beside the
    // new one.
    StopBoth();
    CorZoomIn = StartRoutine(DoZoomIn(AnchorNum));
}

void ZoomBackground::ZoomOut(int AnchorNum) {
    if (AnchorNum == isZoomed) return;
    StopBoth();
    CorZoomOut = StartRoutine(DoZoomOut(AnchorNum));
}

engine::Routine ZoomBackground::DoZoomIn(int n) {
    if (!HasAnchor(n)) co_return;
    const std::size_t k = static_cast<std::size_t>(n);
    isZoomed = n;
    const engine::Vec3 from = transform().position();
    // The background moves opposite to its anchor: one at (2, 1, 0) gives the target (-2, -1, 0).
    ZoomPos = -Anchor[k]->transform().position();
    const float startZoom = nowZoom;
    const float target = ZoomScale[k];
    const float length = duration[k];
    RecentDuration = 0.0f;
    PhaseClock clock;
    for (float t = 0.0f;; t = clock.Elapsed()) {
        // Tested before the division below, so a length of 0 ends here at once.
        if (t >= length) {
            nowZoom = target;
            // Completed like the zoom-out: the background ends exactly at the anchor's view.
            transform().SetPosition(ZoomPos);
            SetZoom(nowZoom);
            CorZoomIn = {};
            co_return;
        }
        const float r = t / length;
        RecentDuration = t;
        nowZoom = startZoom + (target - startZoom) * r;
        if (isZoomed != n) {
            CorZoomIn = {};
            co_return;
        }
        transform().SetPosition(from + (ZoomPos - from) * r);
        SetZoom(nowZoom);
        co_await engine::NextFrame();
    }
}

engine::Routine ZoomBackground::DoZoomOut(int n) {
    const engine::Vec3 from = transform().position();
    isZoomed = -1;
    const float startZoom = nowZoom;
    PhaseClock clock;
    for (float t = 0.0f;; t = clock.Elapsed()) {
        // A zoom-in stopped at t = 0.2 is undone in 0.2 seconds. With no zoom-in before it
        // RecentDuration is 0, and the view goes home at once without a division by zero.
        if (t >= RecentDuration) {
            transform().SetPosition(OrignalPos);
            nowZoom = 1.0f;
            SetZoom(1.0f);
            CorZoomOut = {};
            co_return;
        }
        const float r = t / RecentDuration;
        nowZoom = startZoom + (1.0f - startZoom) * r;
        if (isZoomed != n) {
            CorZoomOut = {};
            co_return;
        }
        transform().SetPosition(from + (OrignalPos - from) * r);
        SetZoom(nowZoom);
        co_await engine::NextFrame();
    }
}

void ZoomBackground::SetZoom(float z) {
    transform().SetLocalScale({z, z, z});
}

}  // namespace game
