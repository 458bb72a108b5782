/*
 * Plays pointer and key input through the driver and the event system, and checks which element
 * reacts, with which events and in which order. The first tests put recorders on elements and
 * compare the shared log; the later ones watch what buttons, sliders and input fields do
 * themselves. Presses, moves, releases and typed text are delivered by the next Step, while a tap
 * or a single key press needs no further step. The keyboard test at the end works without a canvas
 * and follows the state of the keyboards it opens.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"

using engine::Vec2;
using ui_test::Element;
using ui_test::ImageElement;
using ui_test::Recorder;

namespace {

// A 1080 x 1920 screen, so that canvas units are screen pixels.
class PointerDelivery : public ::testing::Test {
protected:
    ui_test::ScopedScreen screen{1080, 1920};
    testing_support::HeadlessDriver driver;
    // Built on the driver's runtime, so it is declared after the driver and goes away before it.
    engine::EventSystem events{driver.runtime()};
    engine::Runtime& rt = driver.runtime();
    // The initializer creates the object through rt, which therefore has to be declared above it.
    engine::Object& canvas = [this]() -> engine::Object& {
        engine::Object& c = rt.CreateObject("Canvas");
        c.AddComponent<engine::Canvas>();
        return c;
    }();
    // One log for the recorders of a test, so that the order of events between different elements
    // shows too.
    std::vector<std::string> log;

    Recorder& Recorded(engine::Object& o, const std::string& name) {
        return o.AddComponent<Recorder>(log, name);
    }
};

TEST_F(PointerDelivery, TopmostElementTakesTheEventsAndSiblingOrderDecides) {
    // The lower element covers 300 to 700 in both directions and the upper one 400 to 800. So 550
    // is inside both and 350 inside the lower one alone.
    engine::Image& below = ImageElement(rt, "below", canvas, {500, 500}, {400, 400});
    engine::Image& above = ImageElement(rt, "above", canvas, {600, 600}, {400, 400});
    Recorded(below.object(), "below");
    Recorded(above.object(), "above");

    driver.Tap({550, 550});  // inside both
    EXPECT_EQ(log, (std::vector<std::string>{"above:down", "above:up", "above:click"}));

    log.clear();
    driver.Tap({350, 350});  // only the lower one is there
    EXPECT_EQ(log, (std::vector<std::string>{"below:down", "below:up", "below:click"}));

    log.clear();
    // The same point as in the first tap now goes to the other element: sibling order decides, not
    // the order of creation.
    below.transform().SetAsLastSibling();  // now drawn last, so on top
    driver.Tap({550, 550});
    EXPECT_EQ(log, (std::vector<std::string>{"below:down", "below:up", "below:click"}));
}

TEST_F(PointerDelivery, FullScreenBackdropBlocksWhatLiesUnderIt) {
    engine::Image& target = ImageElement(rt, "button", canvas, {540, 960}, {300, 100});
    Recorded(target.object(), "button");
    engine::Object& backdropObject = rt.CreateObject("backdrop", &canvas);
    // Stretched over the whole canvas and made after the button, so it lies on top of it
    // everywhere.
    backdropObject.AddComponent<engine::RectTransform>().SetAnchors(engine::AnchorPreset::Stretch);
    auto& backdrop = backdropObject.AddComponent<engine::Image>();
    backdrop.SetColor({0, 0, 0, 0.6f});

    driver.Tap({540, 960});
    // The backdrop has no handler, but it still takes the press. The event climbs from it to its
    // parent and is not passed to elements lying underneath.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(events.IsPointerOverElement());

    backdrop.SetRaycastTarget(false);  // drawn, but lets presses through
    driver.Tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"button:down", "button:up", "button:click"}));

    log.clear();
    backdrop.SetRaycastTarget(true);
    // The image is a raycast target again, but its object is inactive, so it blocks nothing and
    // the button gets its three events.
    backdropObject.SetActive(false);
    driver.Tap({540, 960});
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(PointerDelivery, EventGoesUpToTheFirstObjectWithAHandler) {
    engine::Object& box = Element(rt, "box", canvas, {540, 960}, {400, 200});
    // The box has a rectangle and a recorder but no graphic. The press lands on the label's text
    // and climbs from there to its parent.
    Recorded(box, "box");
    // A label that takes pointer events but handles none of them.
    engine::Object& label = rt.CreateObject("label", &box);
    label.AddComponent<engine::RectTransform>().SetAnchors(engine::AnchorPreset::Stretch);
    label.AddComponent<engine::Text>().SetRaycastTarget(true);

    driver.Tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"box:down", "box:up", "box:click"}));
}

TEST_F(PointerDelivery, DragSequenceFollowsThePointerAndCancelsTheClick) {
    engine::Image& source = ImageElement(rt, "source", canvas, {540, 500}, {300, 300});
    engine::Image& drop = ImageElement(rt, "drop", canvas, {540, 1500}, {300, 300});
    Recorded(source.object(), "source");
    Recorded(drop.object(), "drop");

    driver.PressPointer({540, 500});
    driver.Step();
    // A move of 5 pixels leaves the log at the press alone; the drag begins with the first move
    // past the threshold.
    driver.MovePointer({540, 505});  // under the threshold: not a drag yet
    driver.Step();
    driver.MovePointer({540, 800});
    driver.MovePointer({540, 1200});
    // Both moves arrive in this one step and each gives its own drag event. The one to 800 also
    // starts the drag, so begin comes directly before drag@800.
    driver.Step();
    driver.MovePointer({540, 1500});
    driver.ReleasePointer({540, 1500});
    // The move is handled before the release. Then the source hears up, the element under the
    // pointer hears drop, and the source hears end last. No click follows, since the press became
    // a drag.
    driver.Step();

    EXPECT_EQ(log,
              (std::vector<std::string>{"source:down", "source:begin", "source:drag@800", "source:drag@1200",
                                        "source:drag@1500", "source:up", "drop:drop", "source:end"}));
}

TEST_F(PointerDelivery, ReleaseElsewhereEndsThePressWithoutAClick) {
    engine::Image& a = ImageElement(rt, "a", canvas, {300, 300}, {200, 200});
    // Gives the release another element to land on instead of empty canvas; the pressed one must
    // still be the one that hears it.
    ImageElement(rt, "b", canvas, {800, 300}, {200, 200});
    Recorded(a.object(), "a");

    driver.PressPointer({300, 300});
    driver.Step();
    driver.ReleasePointer({800, 300});
    driver.Step();
    // The pressed element hears the release; a small wobble on it still clicks.
    driver.PressPointer({300, 300});
    driver.Step();
    // 4 across and 3 up is a distance of 5 pixels, which still counts as a tap.
    driver.MovePointer({304, 303});
    driver.ReleasePointer({304, 303});
    driver.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:up", "a:down", "a:up", "a:click"}));
}

TEST_F(PointerDelivery, TravelPastTheThresholdIsNoClickEvenWhenReleasedOnTheElement) {
    // A box that follows the pointer while held ends under it: that is a drag, not a tap.
    engine::Image& box = ImageElement(rt, "box", canvas, {540, 500}, {300, 300});
    Recorded(box.object(), "box");
    driver.PressPointer({540, 500});
    driver.Step();
    driver.MovePointer({540, 900});
    driver.Step();
    // Puts the box under the pointer, so the release lands on the element that was pressed. It is
    // then its own drop target and gets drop as well, but no click.
    box.transform().SetPosition({540, 900, 0});
    driver.ReleasePointer({540, 900});
    driver.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"box:down", "box:begin", "box:drag@900", "box:up", "box:drop",
                                             "box:end"}));
}

TEST_F(PointerDelivery, ButtonsPassTheirIntArgumentAndIgnoreClicksWhenNotInteractable) {
    std::vector<int> clicked;
    std::vector<engine::Button*> buttons;
    for (int i = 0; i < 3; ++i) {
        engine::Image& img =
            ImageElement(rt, "button" + std::to_string(i), canvas, {200.0f + 300.0f * i, 400}, {200, 100});
        auto& b = img.object().AddComponent<engine::Button>();
        // The argument is stored with the listener when it is added, so the buttons at x 200, 500
        // and 800 pass on 0, 10 and 20. Tapping them right, left, middle must give 20, 0, 10.
        b.AddListener([&clicked](int arg) { clicked.push_back(arg); }, i * 10);
        buttons.push_back(&b);
    }
    int plain = 0;
    // A second listener, without an argument, on the middle button: one tap has to run both.
    buttons[1]->AddListener([&plain] { ++plain; });

    driver.Tap({800, 400});
    driver.Tap({200, 400});
    driver.Tap({500, 400});
    EXPECT_EQ(clicked, (std::vector<int>{20, 0, 10}));
    EXPECT_EQ(plain, 1);

    buttons[0]->SetInteractable(false);
    driver.Tap({200, 400});
    EXPECT_EQ(clicked.size(), 3u);
    // The button dims its graphic as long as it cannot be used. The image is white, so the alpha
    // drawn is that of the tint.
    const engine::Color dim = buttons[0]->targetGraphic()->drawColor();
    EXPECT_FLOAT_EQ(dim.a, engine::Button::kDisabledTint.a);

    buttons[0]->SetInteractable(true);
    driver.Tap({200, 400});
    // The last entry was 10 from the middle button, so a 0 at the end shows that this tap was
    // heard.
    EXPECT_EQ(clicked.back(), 0);
    EXPECT_EQ(buttons[0]->targetGraphic()->drawColor(), engine::Color::White());
}

TEST_F(PointerDelivery, ElementPositionsFollowTheCanvasScale) {
    // Half the reference size: canvas units are half a pixel; the element keeps its canvas place.
    engine::Screen::SetSize(540, 960);
    // The canvas was made on the larger screen, so this also shows that the scale follows a later
    // change of size.
    engine::Image& img = ImageElement(rt, "img", canvas, {1000, 1800}, {100, 100});
    Recorded(img.object(), "img");
    driver.Tap({500, 900});  // centre at (1000, 1800) units = (500, 900) pixels
    EXPECT_EQ(log.size(), 3u);
    EXPECT_FLOAT_EQ(img.transform().position().x, 500.0f);
    EXPECT_FLOAT_EQ(img.transform().position().y, 900.0f);

    log.clear();
    // The element covers x 475 to 525 and y 875 to 925 in pixels. The tap is outside that, though
    // still within the 100 units of its size if they were read as pixels.
    driver.Tap({540, 960});  // outside its 50 x 50 pixels
    EXPECT_TRUE(log.empty());
}

TEST_F(PointerDelivery, SliderTakesItsValueFromPressAndDrag) {
    // The track runs from x 140 to 940, so the value is (x - 140) / 800: 340 gives 0.25 and 740
    // gives 0.75.
    engine::Image& track = ImageElement(rt, "slider", canvas, {540, 960}, {800, 60});
    auto& slider = track.object().AddComponent<engine::Slider>();
    engine::Object& fill = rt.CreateObject("fill", &track.object());
    auto& fillRect = fill.AddComponent<engine::RectTransform>();
    fillRect.SetAnchors(engine::Vec2{0, 0}, engine::Vec2{1, 1});
    fillRect.SetSizeDelta({0, 0});
    // The slider shows its value by setting the right anchor of this rectangle. With a size delta
    // of 0, the fill ends exactly at that part of the track.
    slider.SetFillRect(&fillRect);
    std::vector<float> heard;
    slider.AddListener([&heard](float v) { heard.push_back(v); });

    driver.PressPointer({140 + 200, 960});  // a quarter across
    driver.Step();
    EXPECT_NEAR(slider.value(), 0.25f, 1e-4f);
    driver.MovePointer({140 + 600, 960});
    driver.Step();
    driver.MovePointer({2000, 960});  // past the end: clamped
    driver.ReleasePointer({2000, 960});
    driver.Step();
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    // One call for the press and one for each of the two moves; the release at the same place adds
    // none.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_NEAR(heard[1], 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(fillRect.anchorMax().x, 1.0f);

    // Setting the value from code calls the listeners like a drag does. SetValueWithoutNotify is
    // the way to change it without a call.
    slider.SetValue(0.5f);
    EXPECT_FLOAT_EQ(fillRect.anchorMax().x, 0.5f);
    EXPECT_EQ(heard.size(), 4u);
    slider.SetValueWithoutNotify(0.2f);
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(PointerDelivery, InputFieldEditsThroughTheKeyboard) {
    engine::Image& box = ImageElement(rt, "field", canvas, {540, 960}, {600, 100});
    auto& field = box.object().AddComponent<engine::InputField>();
    engine::Object& textObject = rt.CreateObject("text", &box.object());
    auto& shown = textObject.AddComponent<engine::Text>();
    engine::Object& placeholderObject = rt.CreateObject("placeholder", &box.object());
    auto& placeholder = placeholderObject.AddComponent<engine::Text>();
    field.SetTextComponent(&shown);
    field.SetPlaceholder(&placeholder);
    // The limit counts characters, not bytes: each of the Korean syllables typed below takes three
    // bytes in UTF-8, and five of them must fit. Backspace likewise has to remove a whole
    // syllable.
    field.SetCharacterLimit(5);
    std::vector<std::string> ended;
    field.OnEndEdit([&ended](const std::string& t) { ended.push_back(t); });
    driver.Step();
    EXPECT_TRUE(placeholder.enabled());

    // Gaining the focus opens the screen keyboard and hides the placeholder, although the text is
    // still empty.
    driver.Tap({540, 960});
    EXPECT_TRUE(field.isFocused());
    EXPECT_TRUE(engine::ScreenKeyboard::visible());
    EXPECT_FALSE(placeholder.enabled());

    driver.TypeText("가나다라마바사");  // seven, the limit keeps five
    driver.Step();
    EXPECT_EQ(field.text(), "가나다라마");
    driver.TapKey(engine::Key::Backspace);
    EXPECT_EQ(field.text(), "가나다라");
    // Return closes the keyboard, reports the text to the end-edit listener once and leaves it in
    // the shown text.
    driver.TapKey(engine::Key::Return);
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(engine::ScreenKeyboard::visible());
    EXPECT_EQ(ended, (std::vector<std::string>{"가나다라"}));
    EXPECT_EQ(shown.text(), "가나다라");

    // A press elsewhere ends an edit too.
    driver.Tap({540, 960});
    EXPECT_TRUE(field.isFocused());
    driver.Tap({100, 100});
    EXPECT_FALSE(field.isFocused());
    // The second edit typed nothing, yet its end is reported as well: listeners hear each end of
    // an edit, changed or not.
    EXPECT_EQ(ended.size(), 2u);
}

TEST(ScreenKeyboard, OpensWithTextAndReportsDoneOrCanceled) {
    ui_test::ScopedScreen screen{1080, 1920};
    testing_support::HeadlessDriver driver;
    engine::EventSystem events{driver.runtime()};

    // The keyboard starts with the given text and typing adds to its end. The handle can still be
    // asked for text and status after the keyboard has closed.
    auto k = engine::ScreenKeyboard::Open("ゆうしゃ", "name");
    EXPECT_TRUE(k->active());
    EXPECT_EQ(k->options().placeholder, "name");
    driver.TypeText("A");
    driver.Step();
    EXPECT_EQ(k->text(), "ゆうしゃA");
    EXPECT_FALSE(k->done());
    driver.TapKey(engine::Key::Return);
    EXPECT_TRUE(k->done());
    EXPECT_FALSE(k->canceled());
    EXPECT_EQ(k->text(), "ゆうしゃA");

    auto second = engine::ScreenKeyboard::Open("x");
    // One keyboard is open at a time. The earlier one is told that it lost the focus, which is a
    // different outcome from done or canceled.
    auto third = engine::ScreenKeyboard::Open("y");  // takes the focus from the second
    EXPECT_EQ(second->status(), engine::ScreenKeyboard::Status::LostFocus);
    driver.TapKey(engine::Key::Escape);
    EXPECT_TRUE(third->canceled());
    // Cancelling leaves the text readable and as it was; what to do with it is up to the caller.
    EXPECT_EQ(third->text(), "y");
    EXPECT_FALSE(engine::ScreenKeyboard::visible());
}

}  // namespace
