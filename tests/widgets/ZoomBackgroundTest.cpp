/*
 * Drives the background's zoom through its whole life: taking the home view, zooming to an anchor,
 * being replaced or interrupted on the way, and returning home. Each zoom is a coroutine that does
 * its first piece of work inside the call and then moves on once per 0.02 s frame, so the cases
 * count frames and compare position and scale with a straight-line blend. RecentDuration links the
 * two directions: a zoom-in records how long it ran, and the zoom-out takes that long.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "widgets/WidgetTestScene.h"
#include "widgets/ZoomBackground.h"

using engine::Vec3;
using game::ZoomBackground;

namespace {

// Compares axis by axis with a tolerance, because blended floats rarely match exactly. The locals
// evaluate each argument once, and the do-while lets the macro stand as a single statement.
#define EXPECT_AT(actual, expected)           \
    do {                                      \
        const Vec3 a_ = (actual);             \
        const Vec3 e_ = (expected);           \
        EXPECT_NEAR(a_.x, e_.x, 1e-4) << "x"; \
        EXPECT_NEAR(a_.y, e_.y, 1e-4) << "y"; \
        EXPECT_NEAR(a_.z, e_.z, 1e-4) << "z"; \
    } while (false)

// Away from the origin, so a home view read from the object can be told from a default of zero.
const Vec3 kHome{10.0f, -5.0f, 0.0f};

// The town background with four anchors; durations 0.4, 0.5, 1 and 1 s.
class TownZoom : public widgets_test::WidgetScene {
protected:
    // Members are initialised in the order they are declared, so this must stay above zoom, which
    // adds its component to it.
    engine::Object& back = [this]() -> engine::Object& {
        engine::Object& o = rt.CreateObject("TownBack");
        o.transform().SetPosition(kHome);
        return o;
    }();
    ZoomBackground& zoom = [this]() -> ZoomBackground& {
        ZoomBackground& z = back.AddComponent<ZoomBackground>();
        // The three lists share one index: anchor 1 has 0.5 s, scale 2 and the point (-4, 1, 0).
        z.duration = {0.4f, 0.5f, 1.0f, 1.0f};
        z.ZoomScale = {1.5f, 2.0f, 1.25f, 3.0f};
        const std::vector<Vec3> points = {{3, 2, 0}, {-4, 1, 0}, {2, -3, 0}, {0, 5, 0}};
        for (std::size_t i = 0; i < points.size(); ++i) {
            engine::Object& a = rt.CreateObject("Anchor" + std::to_string(i));
            a.transform().SetPosition(points[i]);
            z.Anchor.emplace_back(&a);
        }
        return z;
    }();

    void SetUp() override { driver.Step(); }  // the first frame takes the home view

    Vec3 Position() const { return back.transform().position(); }
    float Scale() const { return back.transform().localScale().x; }
    static Vec3 Lerp(Vec3 a, Vec3 b, float r) { return a + (b - a) * r; }
};

// The home values are copied, not blended, so exact comparison is right here. -1 in isZoomed means
// no anchor is zoomed.
TEST_F(TownZoom, FirstFrameTakesTheHomeView) {
    EXPECT_EQ(zoom.OrignalPos, kHome);
    EXPECT_EQ(zoom.isZoomed, -1);
    EXPECT_EQ(zoom.nowZoom, 1.0f);
}

// Follows every frame of a 0.5 s zoom. Each frame adds 0.02 / 0.5 = 0.04 to the blend, so frames 0
// to 24 are under way and the 25th step arrives.
TEST_F(TownZoom, ZoomInMovesAndScalesTowardTheAnchorOverItsDuration) {
    zoom.ZoomIn(1);
    const Vec3 target{4.0f, -1.0f, 0.0f};  // minus the anchor's position
    EXPECT_EQ(zoom.isZoomed, 1);
    EXPECT_EQ(zoom.ZoomPos, target);
    for (int frame = 0; frame < 25; ++frame) {
        // Frame 0 is checked without a step, because ZoomIn has already placed the background at
        // ratio 0.
        if (frame > 0) driver.Step();
        const float r = 0.02f * static_cast<float>(frame) / 0.5f;
        EXPECT_AT(Position(), Lerp(kHome, target, r));
        EXPECT_NEAR(Scale(), 1.0f + r, 1e-4) << "frame " << frame;
        EXPECT_NEAR(zoom.RecentDuration, 0.02f * static_cast<float>(frame), 1e-5);
        EXPECT_TRUE(zoom.CorZoomIn.IsRunning());
    }
    driver.Step();
    EXPECT_AT(Position(), target);
    EXPECT_EQ(Scale(), 2.0f);
    EXPECT_EQ(zoom.nowZoom, 2.0f);
    // The arriving frame sets the target directly and does not update the record, which therefore
    // stays at 24 * 0.02 = 0.48 s instead of the full 0.5.
    EXPECT_NEAR(zoom.RecentDuration, 0.48f, 1e-5);
    EXPECT_FALSE(zoom.CorZoomIn.IsRunning());
    EXPECT_EQ(zoom.isZoomed, 1);
}

// Three requests that must have no effect: zooming out at home, repeating a zoom under way, and
// repeating one that has arrived.
TEST_F(TownZoom, AskingForWhatIsReachedOrUnderWayChangesNothing) {
    zoom.ZoomOut(-1);
    EXPECT_FALSE(zoom.CorZoomOut.IsRunning());
    EXPECT_AT(Position(), kHome);

    zoom.ZoomIn(0);
    driver.Step(5);
    const Vec3 halfway = Position();
    const float recent = zoom.RecentDuration;
    // Had this restarted the zoom, RecentDuration would be back at zero.
    zoom.ZoomIn(0);
    EXPECT_AT(Position(), halfway);
    EXPECT_EQ(zoom.RecentDuration, recent);
    // Together with the five frames before, well past the 20 frames that 0.4 s takes.
    driver.Step(30);
    const Vec3 reached = Position();
    zoom.ZoomIn(0);
    driver.Step(5);
    EXPECT_AT(Position(), reached);
    EXPECT_FALSE(zoom.CorZoomIn.IsRunning());
}

// A new anchor takes over at the position and scale reached so far, without a jump, and runs for
// its own full duration.
TEST_F(TownZoom, ReplacedZoomStartsFromWhereTheFirstHadGot) {
    zoom.ZoomIn(2);
    driver.Step(15);  // 0.3 s of 1 s
    const Vec3 reached = Position();
    const float reachedZoom = zoom.nowZoom;
    // Anchor 2 scales to 1.25, and 0.3 of the way there gives 1.075.
    EXPECT_NEAR(reachedZoom, 1.0f + 0.25f * 0.3f, 1e-4);
    EXPECT_NEAR(zoom.RecentDuration, 0.3f, 1e-5);

    zoom.ZoomIn(0);
    EXPECT_EQ(zoom.isZoomed, 0);
    // The record restarts with the new zoom, so a later zoom-out would last only as long as this
    // one has run.
    EXPECT_EQ(zoom.RecentDuration, 0.0f);
    EXPECT_AT(Position(), reached);
    EXPECT_NEAR(Scale(), reachedZoom, 1e-5);

    driver.Step(10);  // 0.2 s of 0.4 s
    const Vec3 target{-3.0f, -2.0f, 0.0f};
    EXPECT_AT(Position(), Lerp(reached, target, 0.5f));
    // Halfway from 1.075 to 1.5, which is 1.2875; the blend starts from the reached scale, not
    // from 1.
    EXPECT_NEAR(Scale(), reachedZoom + (1.5f - reachedZoom) * 0.5f, 1e-4);
    EXPECT_NEAR(zoom.RecentDuration, 0.2f, 1e-5);
    EXPECT_FALSE(zoom.CorZoomOut.IsRunning());
}

// The way back uses the recorded 0.48 s, which is 24 frames: 12 steps make half, 11 more leave it
// still running, and the next one ends it.
TEST_F(TownZoom, ZoomOutTakesAsLongAsTheZoomInRanAndEndsExactlyAtHome) {
    zoom.ZoomIn(1);
    driver.Step(30);
    const Vec3 at = Position();
    zoom.ZoomOut(-1);
    EXPECT_EQ(zoom.isZoomed, -1);
    driver.Step(12);  // 0.24 s of 0.48 s
    EXPECT_AT(Position(), Lerp(at, kHome, 0.5f));
    EXPECT_NEAR(Scale(), 1.5f, 1e-4);
    driver.Step(11);
    EXPECT_TRUE(zoom.CorZoomOut.IsRunning());
    EXPECT_NE(Position(), kHome);
    driver.Step();
    // Exact comparison on purpose: the last frame must restore the home values themselves, so
    // rounding errors cannot pile up over repeated zooms.
    EXPECT_EQ(Position(), kHome);
    EXPECT_EQ(back.transform().localScale(), (Vec3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(zoom.nowZoom, 1.0f);
    EXPECT_FALSE(zoom.CorZoomOut.IsRunning());
}

// Fifteen frames in means a record of 0.3 s, not the anchor's full second, so the fourteenth frame
// back is still short of home and the fifteenth reaches it.
TEST_F(TownZoom, InterruptedZoomInIsUndoneInTheTimeItHadRun) {
    zoom.ZoomIn(2);
    driver.Step(15);
    zoom.ZoomOut(-1);
    driver.Step(14);
    EXPECT_NE(Position(), kHome);
    driver.Step();
    EXPECT_EQ(Position(), kHome);
    EXPECT_EQ(Scale(), 1.0f);
}

// No frame has passed, so the record is zero and the way back has no length. It must finish inside
// the call, with neither coroutine left running.
TEST_F(TownZoom, ZoomOutInTheSameFrameAsTheZoomInReturnsHomeAtOnce) {
    zoom.ZoomIn(3);
    zoom.ZoomOut(-1);
    EXPECT_EQ(Position(), kHome);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(zoom.isZoomed, -1);
    EXPECT_FALSE(zoom.CorZoomIn.IsRunning());
    EXPECT_FALSE(zoom.CorZoomOut.IsRunning());
}

TEST_F(TownZoom, AnchorOutOfRangeIsLoggedAndIgnored) {
    // The slot stays in the list but is empty, so index 2 is in range and still has no anchor to
    // zoom to.
    zoom.Anchor[2].reset();
    // One past the end, the emptied slot, and a negative index other than the -1 that stands for
    // home.
    for (int anchor : {4, 2, -2}) {
        // Without clearing, a line logged for an earlier index would remain in the log during the
        // next round.
        engine::Log::Clear();
        zoom.ZoomIn(anchor);
        driver.Step(5);
        EXPECT_TRUE(
            engine::Log::Contains("Background zoom to anchor " + std::to_string(anchor) + " ignored"));
        EXPECT_EQ(zoom.isZoomed, -1);
        EXPECT_AT(Position(), kHome);
        EXPECT_EQ(Scale(), 1.0f);
    }
}

}  // namespace
