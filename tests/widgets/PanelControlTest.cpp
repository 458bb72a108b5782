#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "widgets/PanelControl.h"
#include "widgets/UIcontrol.h"
#include "widgets/WidgetTestScene.h"

using engine::Vec3;
using game::PanelControl;
using game::UIcontrol;

namespace {

constexpr float kNear = 1e-4f;

// A panel with two elements: a label group that slides up, grows and fades, and a button that
// waits 0.2 s and then grows.
class Panels : public widgets_test::WidgetScene {
protected:
    engine::Object& panelObject = rt.CreateObject("Panel_Shop", &canvas);
    PanelControl& panel = panelObject.AddComponent<PanelControl>();
    UIcontrol& label = Element("Labels", {0.0f, 300.0f, 0.0f}, [](UIcontrol& c) {
        c.delta = {0.0f, 100.0f, 0.0f};
        c.changeAlpha = true;
    });
    UIcontrol& button = Element("Button", {200.0f, -400.0f, 0.0f}, [](UIcontrol& c) { c.delay = 0.2f; });

    template <class Setup>
    UIcontrol& Element(const std::string& name, Vec3 at, Setup setup) {
        // Set up like content: the values are in place before the element is first enabled.
        engine::Runtime::BuildScope scope(rt);
        engine::Object& o = rt.CreateObject(name, &panelObject);
        o.AddComponent<engine::RectTransform>();
        o.transform().SetLocalPosition(at);
        o.AddComponent<engine::Image>();
        engine::Object& caption = rt.CreateObject(name + "Text", &o);
        caption.AddComponent<engine::Text>();
        UIcontrol& c = o.AddComponent<UIcontrol>();
        setup(c);
        return c;
    }

    static float ScaleOf(const UIcontrol& c) { return c.transform().localScale().x; }
    static Vec3 At(const UIcontrol& c) { return c.transform().localPosition(); }
    static float AlphaOf(const UIcontrol& c) { return c.GetComponent<engine::Image>()->color().a; }
};

TEST_F(Panels, StateIsTakenFromThePanelAndRepeatedSwitchesChangeNothing) {
    // Shown at the start, so the first hide acts even before the panel's first frame.
    panel.Fade(true);
    EXPECT_TRUE(panel.isOn);
    EXPECT_FALSE(label.CorEnable.IsRunning());
    EXPECT_FALSE(button.CorEnable.IsRunning());

    panel.Fade(false);
    EXPECT_FALSE(panel.isOn);
    EXPECT_TRUE(panel.deactive.IsRunning());
    driver.Step(60);
    EXPECT_FALSE(panelObject.activeSelf());

    panel.Fade(false);
    EXPECT_FALSE(panel.deactive.IsRunning());
    EXPECT_FALSE(panelObject.activeSelf());
}

TEST_F(Panels, HideRunsTheElementsOutAndDeactivatesAfterTheDelay) {
    driver.Step();
    ASSERT_TRUE(panel.isOn);
    EXPECT_EQ(label.FinalPosition, (Vec3{0.0f, 300.0f, 0.0f}));
    EXPECT_EQ(label.StartPosition, (Vec3{0.0f, 200.0f, 0.0f}));

    panel.Fade(false);
    // The wait before a transition lasts at least a frame; the label's 0.3 s run starts then.
    driver.Step();
    EXPECT_NEAR(ScaleOf(label), 1.0f, kNear);
    driver.Step(5);  // 0.1 s into the label's transition
    EXPECT_NEAR(ScaleOf(label), 1.0f - 1.0f / 3.0f, kNear);
    EXPECT_NEAR(At(label).y, 300.0f - 100.0f / 3.0f, 1e-2);
    EXPECT_NEAR(AlphaOf(label), 1.0f - 1.0f / 3.0f, kNear);
    EXPECT_NEAR(ScaleOf(button), 1.0f, kNear);  // still waiting its 0.2 s

    // The button (delay 0.2, duration 0.3) ends its hide 0.5 s after the call.
    driver.Step(18);  // 24 frames, 0.48 s
    EXPECT_GT(ScaleOf(button), 0.0f);
    driver.Step();  // 0.5 s
    EXPECT_EQ(ScaleOf(button), 0.0f);
    EXPECT_FALSE(button.CorDisable.IsRunning());
    // A hide leaves position and alpha at their last step, not at the start.
    EXPECT_EQ(ScaleOf(label), 0.0f);
    EXPECT_GT(At(label).y, 200.0f);
    EXPECT_GT(AlphaOf(label), 0.0f);

    EXPECT_TRUE(panelObject.activeSelf());
    driver.Step(24);  // 0.98 s
    EXPECT_TRUE(panelObject.activeSelf());
    driver.Step();  // 1 s
    EXPECT_FALSE(panelObject.activeSelf());
    EXPECT_FALSE(panel.deactive.IsRunning());
}

TEST_F(Panels, ShowAgainWithinTheDelayCancelsTheDeactivationAndReplaysFromTheStart) {
    driver.Step();
    panel.Fade(false);
    driver.Step(40);
    panel.Fade(true);
    EXPECT_FALSE(panel.deactive.IsRunning());
    // Reset: the elements stand at the start of their show transition.
    EXPECT_EQ(ScaleOf(label), 0.0f);
    EXPECT_EQ(At(label), label.StartPosition);
    EXPECT_EQ(ScaleOf(button), 0.0f);

    driver.Step(9);
    EXPECT_NEAR(ScaleOf(label), 0.16f / 0.3f, kNear);
    EXPECT_EQ(ScaleOf(button), 0.0f);  // still in its 0.2 s wait
    driver.Step(6);
    EXPECT_NEAR(ScaleOf(button), 1.0f / 3.0f, kNear);
    driver.Step();
    EXPECT_EQ(ScaleOf(label), 1.0f);
    EXPECT_EQ(At(label), label.FinalPosition);
    EXPECT_EQ(AlphaOf(label), 1.0f);
    driver.Step(40);
    EXPECT_TRUE(panelObject.activeSelf());
    EXPECT_EQ(ScaleOf(button), 1.0f);
}

TEST_F(Panels, ShowingFromInactivePlaysOnlyTheAutomaticTransitions) {
    label.playAuto = true;
    driver.Step();
    panel.Fade(false);
    driver.Step(60);
    ASSERT_FALSE(panelObject.activeSelf());
    const float buttonLeftAt = ScaleOf(button);
    ASSERT_EQ(buttonLeftAt, 0.0f);

    panel.Fade(true);
    EXPECT_TRUE(panelObject.activeSelf());
    EXPECT_TRUE(panel.myUI.empty());  // gathered while the panel was inactive
    driver.Step(40);
    EXPECT_EQ(ScaleOf(label), 1.0f);  // its own playAuto
    EXPECT_EQ(ScaleOf(button), buttonLeftAt);
}

TEST_F(Panels, ElementChannelsCanBeSwitchedOff) {
    UIcontrol& still = Element("Still", {50.0f, 60.0f, 0.0f}, [](UIcontrol& c) { c.changeScale = false; });
    UIcontrol& simple = Element("Simple", {0.0f, 0.0f, 0.0f}, [](UIcontrol& c) { c.SimpleActive = true; });
    driver.Step();
    panel.Fade(false);
    // Simple elements only stop drawing, at once.
    EXPECT_FALSE(simple.GetComponent<engine::Image>()->enabled());
    EXPECT_FALSE(simple.object().GetChild(0)->GetComponent<engine::Text>()->enabled());
    EXPECT_EQ(ScaleOf(simple), 1.0f);
    for (int i = 0; i < 30; ++i) {
        driver.Step();
        EXPECT_EQ(At(still), (Vec3{50.0f, 60.0f, 0.0f}));
        EXPECT_EQ(ScaleOf(still), 1.0f);
        EXPECT_EQ(At(button), (Vec3{200.0f, -400.0f, 0.0f}));  // no offset: never moves
    }
    panel.Fade(true);
    EXPECT_EQ(ScaleOf(simple), 1.0f);  // no transition, so nothing to reset
    EXPECT_TRUE(simple.GetComponent<engine::Image>()->enabled());
    EXPECT_TRUE(simple.object().GetChild(0)->GetComponent<engine::Text>()->enabled());
}

TEST_F(Panels, HidingDuringTheShowLetsBothRunAndTheLaterOneDecides) {
    driver.Step();
    label.Fade(true);
    driver.Step(5);
    label.Fade(false);
    EXPECT_TRUE(label.CorEnable.IsRunning());
    EXPECT_TRUE(label.CorDisable.IsRunning());
    driver.Step(12);  // the show has ended, the hide still runs
    EXPECT_FALSE(label.CorEnable.IsRunning());
    EXPECT_TRUE(label.CorDisable.IsRunning());
    driver.Step(10);
    EXPECT_FALSE(label.CorDisable.IsRunning());
    EXPECT_EQ(ScaleOf(label), 0.0f);
}

TEST_F(Panels, ElementIsInitialisedOnceAtItsFirstEnablingOrReset) {
    engine::Object& late = rt.CreateObject("Late", &panelObject);
    late.SetActive(false);
    late.transform().SetLocalPosition({10.0f, 20.0f, 0.0f});
    late.AddComponent<engine::Image>();
    UIcontrol& c = late.AddComponent<UIcontrol>();
    c.delta = {0.0f, -50.0f, 0.0f};
    c.Reset();
    EXPECT_TRUE(c.Initialized);
    EXPECT_EQ(c.FinalPosition, (Vec3{10.0f, 20.0f, 0.0f}));
    EXPECT_EQ(c.StartPosition, (Vec3{10.0f, 70.0f, 0.0f}));
    EXPECT_EQ(c.transform().localPosition(), c.StartPosition);
    EXPECT_EQ(c.transform().localScale(), (Vec3{0.0f, 0.0f, 0.0f}));
    // Gathering found nothing on the inactive object.
    EXPECT_TRUE(c.myImages.empty());

    late.transform().SetLocalPosition({99.0f, 99.0f, 0.0f});
    late.SetActive(true);
    EXPECT_EQ(c.FinalPosition, (Vec3{10.0f, 20.0f, 0.0f}));
}

}  // namespace
