/*
 * Runs a pop-up box through opening, bouncing, closing and the back key, next to a message box
 * that shares its backdrop. Activate shows the box at scale 0; it grows for ten frames, bounces
 * for ten more and then rests at 1. Finish is accepted once the growth is over and shrinks the box
 * for ten frames before hiding it. The box and the message manager share two pieces of state:
 * MenuDepth on the game manager and the backdrop flag SetBalckScreen on the message manager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "scenes/MessageBoxTemplate.h"
#include "widgets/MessageBox.h"
#include "widgets/MessageManager.h"
#include "widgets/WidgetTestScene.h"
#include "widgets/ZoomBox.h"

using game::GS;
using game::ZoomBox;

namespace {

class PopupBoxes : public widgets_test::WidgetScene {
protected:
    // The manager must be stored in gm.myMessage before a box opens, since the backdrop flag
    // checked below belongs to it. Being declared first, it is ready before the pop-up is built.
    game::MessageManager& manager = [this]() -> game::MessageManager& {
        game::MessageManager& m = game::AddMessageService(canvas);
        gm.myMessage = &m;
        return m;
    }();
    ZoomBox& popup = [this]() -> ZoomBox& {
        engine::Object& o = rt.CreateObject("Popup", &canvas);
        o.AddComponent<engine::RectTransform>().SetSizeDelta({800.0f, 1000.0f});
        ZoomBox& z = o.AddComponent<ZoomBox>();
        // Starts hidden, so that Activate is what brings it up.
        o.SetActive(false);
        return z;
    }();

    bool Shown() const { return popup.object().activeSelf(); }
    float Scale() const { return popup.transform().localScale().x; }
};

// Checks the scale at each frame of a full opening and closing, together with the moments at which
// the shared state changes.
TEST_F(PopupBoxes, GrowsBouncesAndShrinksByFrame) {
    popup.Activate(1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(gm.MenuDepth, 1);
    EXPECT_TRUE(manager.SetBalckScreen);
    EXPECT_EQ(Scale(), 0.0f);

    // Half a sine wave over 0.2 s: it starts at 1, peaks at 1.2 after 0.1 s (frame 15) and is back
    // at 1 at frame 20.
    const auto bounce = [](double t) {
        return static_cast<float>(1.0 + 0.2 * std::sin(5.0 * std::numbers::pi * t));
    };
    for (int frame = 1; frame <= 20; ++frame) {
        driver.Step();
        const float expected = frame < 10   ? 0.1f * static_cast<float>(frame)
                               : frame < 20 ? bounce(0.02 * (frame - 10))
                                            : 1.0f;
        EXPECT_NEAR(Scale(), expected, 1e-4) << "frame " << frame;
        // The box counts as active from the end of the growth, while it is still bouncing.
        EXPECT_EQ(popup.isActive, frame >= 10) << "frame " << frame;
    }

    popup.Finish();
    // The backdrop goes at once, whereas MenuDepth is held until the box is hidden ten frames
    // later.
    EXPECT_FALSE(manager.SetBalckScreen);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4);
    for (int frame = 1; frame < 10; ++frame) {
        driver.Step();
        ASSERT_TRUE(Shown()) << "frame " << frame;
        EXPECT_NEAR(Scale(), 1.0f - 0.1f * static_cast<float>(frame), 1e-4) << "frame " << frame;
        EXPECT_EQ(gm.MenuDepth, 1);
    }
    driver.Step();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(popup.isActive);
    EXPECT_EQ(gm.MenuDepth, 0);
}

// At frame 5 the box is not active yet, so the request is dropped and not remembered: 30 frames
// later it is still open.
TEST_F(PopupBoxes, FinishDuringTheGrowthIsIgnored) {
    popup.Activate(1);
    driver.Step(5);
    popup.Finish();
    driver.Step(30);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(popup.isActive);
    EXPECT_EQ(gm.MenuDepth, 1);
}

// One row gives the depth passed to Activate and the MenuDepth expected before, during and after.
// A positive depth is written on opening and becomes 0 on closing, not the former value less one;
// depth 0 leaves the owner's 3 untouched.
struct DepthCase {
    const char* name;
    int depth;
    int before;
    int whileOpen;
    int afterClose;
};

void PrintTo(const DepthCase& c, std::ostream* os) {
    *os << c.name;
}

class PopupDepths : public PopupBoxes, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(PopupDepths, DepthAboveZeroSetsAndClearsMenuDepth) {
    const DepthCase& c = GetParam();
    gm.MenuDepth = c.before;
    popup.Activate(c.depth);
    EXPECT_EQ(popup.myDepth, c.depth);
    EXPECT_EQ(gm.MenuDepth, c.whileOpen);
    // Twenty frames finish growth and bounce, and ten after Finish finish the shrink.
    driver.Step(20);
    popup.Finish();
    driver.Step(10);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(gm.MenuDepth, c.afterClose);
}

INSTANTIATE_TEST_SUITE_P(Depths, PopupDepths,
                         ::testing::Values(DepthCase{"One", 1, 0, 1, 0}, DepthCase{"Two", 2, 0, 2, 0},
                                           DepthCase{"ZeroLeavesItToTheOwner", 0, 3, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// One press reaches both boxes. The message box closes with result -1 and without running its
// callback, and the pop-up starts to shrink.
TEST_F(PopupBoxes, BackKeyClosesThePopupAndTheMessageBoxOverIt) {
    popup.Activate(1);
    driver.Step(20);
    int runs = 0;
    manager.SetMessage("over the pop-up", "text", -1, 1, [&runs] { ++runs; });
    // Taken while the box is open, because the result is looked up by this index after it has
    // closed.
    const int slot = manager.openBox()->Index;
    driver.Step(10);
    ASSERT_EQ(gm.MenuDepth, 1);

    driver.Back();
    EXPECT_FALSE(manager.isOn);
    EXPECT_EQ(manager.MessageResult[static_cast<std::size_t>(slot)], -1);
    EXPECT_EQ(runs, 0);
    // Back() accounts for one of the ten shrink frames, so eight more leave the box visible and
    // the ninth hides it.
    driver.Step(8);
    EXPECT_TRUE(Shown());
    driver.Step();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(gm.MenuDepth, 0);
}

// The pop-up answers the key whatever MenuDepth says, and having been opened with depth 0 it
// leaves the 3 in place.
TEST_F(PopupBoxes, BackKeyActsAtAnyDepth) {
    popup.Activate(0);
    driver.Step(20);
    gm.MenuDepth = 3;
    driver.Back();
    driver.Step(9);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(gm.MenuDepth, 3);
}

// The change of state does not wait for the growth to end, but closing does. After three frames
// the key switches to Guild, while the box ignores the request and stays open.
TEST_F(PopupBoxes, BackKeyInTheSmiteStateReturnsToTheGuildEvenDuringTheGrowth) {
    gm.GameState = GS::Smite;
    popup.Activate(1);
    driver.Step(3);
    driver.Back();
    EXPECT_EQ(gm.GameState, GS::Guild);
    driver.Step(30);
    EXPECT_TRUE(Shown());
}

TEST_F(PopupBoxes, BackKeyInOtherStatesLeavesTheState) {
    gm.GameState = GS::HeroList;
    popup.Activate(1);
    driver.Step(20);
    driver.Back();
    EXPECT_EQ(gm.GameState, GS::HeroList);
}

// Repeated requests must not restart the shrink. The scale keeps falling by 0.1 per frame, from
// 0.5 to 0.4 across the late call, and the box is hidden on the tenth frame as usual.
TEST_F(PopupBoxes, TwoClosingRequestsCloseOnce) {
    popup.Activate(1);
    driver.Step(20);
    popup.Finish();
    popup.Finish();  // the owner and the box answer the same back key
    driver.Step(5);
    EXPECT_NEAR(Scale(), 0.5f, 1e-4);
    popup.Finish();  // a late one does not start the shrink over
    driver.Step();
    EXPECT_NEAR(Scale(), 0.4f, 1e-4);
    driver.Step(3);
    EXPECT_TRUE(Shown());
    driver.Step();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(gm.MenuDepth, 0);
}

// The backdrop is a single flag with no count of its users, so whichever box closes first clears
// it for both. Code that opens one box over another has to expect this.
TEST_F(PopupBoxes, ClosingClearsTheSharedBackdropUnderAnOpenMessageBox) {
    popup.Activate(0);
    driver.Step(20);
    manager.SetMessage("notice", "text", -1, 0, nullptr);
    EXPECT_TRUE(manager.SetBalckScreen);
    popup.Finish();
    EXPECT_FALSE(manager.SetBalckScreen);
    EXPECT_TRUE(manager.isOn);

    // And the other way round: the message box closing over an open pop-up clears it too.
    driver.Step(20);
    popup.Activate(0);
    driver.Step(20);
    EXPECT_TRUE(manager.SetBalckScreen);
    manager.openBox()->GetButton(0);
    EXPECT_FALSE(manager.SetBalckScreen);
    EXPECT_TRUE(Shown());
}

// Opening again must stop the shrink already under way. If it went on, it would hide the box and
// clear MenuDepth five frames later, well within the 30 stepped here.
TEST_F(PopupBoxes, ReopenedWhileShrinkingStaysOpen) {
    popup.Activate(1);
    driver.Step(20);
    popup.Finish();
    driver.Step(5);
    popup.Activate(1);
    // Growth begins again from nothing instead of from the 0.5 the shrink had reached.
    EXPECT_EQ(Scale(), 0.0f);
    driver.Step(30);
    EXPECT_TRUE(Shown());
    EXPECT_NEAR(Scale(), 1.0f, 1e-4);
    EXPECT_EQ(gm.MenuDepth, 1);
    EXPECT_TRUE(manager.SetBalckScreen);
}

}  // namespace
