/*
 * Checks in which order, where and how large things reach the painter, and how canvas elements are
 * laid out. The fixture's tests build a scene, step one frame, and let the draw system hand its
 * items to a recording painter, whose names, corners and sizes are then compared. The painter's
 * list holds the latest frame, so items have to be looked up again after each step. The layout
 * test at the end draws nothing: it calls the canvas layout directly and reads positions from the
 * transforms.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Camera.h"
#include "engine/ui/DrawSystem.h"
#include "engine/ui/Line.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"
#include "engine/ui/WorldText.h"
#include "support/RecordingPainter.h"

using engine::Vec2;
using ui_test::ImageElement;

namespace {

// The name is what the tests look for in the painter's list, and 100 x 50 is the size that sprite
// corners are worked out from.
engine::PictureRef Named(const std::string& name) {
    return std::make_shared<const engine::Picture>(name, 100, 50, nullptr);  // no pixels: drawn as missing
}

class DrawOrder : public ::testing::Test {
protected:
    ui_test::ScopedScreen screen{540, 960};
    testing_support::HeadlessDriver driver;
    testing_support::RecordingPainter painter;
    // Holds on to the runtime and the painter, so both are declared before it and destroyed after
    // it. It asks the driver for the runtime because rt below is not bound yet at this point.
    engine::DrawSystem draw{driver.runtime(), painter};
    engine::Runtime& rt = driver.runtime();

    engine::Object& MakeCanvas(const std::string& name, int order) {
        engine::Object& c = rt.CreateObject(name);
        c.AddComponent<engine::Canvas>().SetSortingOrder(order);
        return c;
    }
    // The component is added as the sprite is made, so the order of these calls is also the
    // enabling order that decides between equal sprites.
    engine::SpriteRenderer& Sprite(const std::string& name, int order, float z) {
        engine::Object& o = rt.CreateObject(name);
        o.transform().SetPosition({0, 0, z});
        auto& s = o.AddComponent<engine::SpriteRenderer>();
        s.SetPicture(Named(name));
        s.SetSortingOrder(order);
        return s;
    }
};

// A parent is drawn before its children, and its whole branch before its next sibling, which puts
// child between panel and second. Two ways of being left out are covered: hidden is a disabled
// component, inactive an object switched off.
TEST_F(DrawOrder, CanvasIsDrawnDepthFirstInSiblingOrderOverTheWorld) {
    engine::Object& cam = rt.CreateObject("camera");
    cam.AddComponent<engine::Camera>().SetBackgroundColor({0.1f, 0.2f, 0.3f, 1});
    Sprite("world", 0, 0);
    engine::Object& canvas = MakeCanvas("canvas", 0);
    engine::Image& panel = ImageElement(rt, "panel", canvas, {540, 960}, {800, 800});
    panel.SetPicture(Named("panel"));
    engine::Image& child = ImageElement(rt, "child", panel.object(), {100, 100}, {50, 50});
    child.SetPicture(Named("child"));
    engine::Image& second = ImageElement(rt, "second", canvas, {540, 960}, {100, 100});
    second.SetPicture(Named("second"));
    engine::Image& hidden = ImageElement(rt, "hidden", canvas, {540, 960}, {100, 100});
    hidden.SetPicture(Named("hidden"));
    hidden.SetEnabled(false);
    engine::Image& inactive = ImageElement(rt, "inactive", panel.object(), {10, 10}, {10, 10});
    inactive.SetPicture(Named("inactive"));
    inactive.object().SetActive(false);

    driver.Step();
    EXPECT_EQ(painter.Names(), (std::vector<std::string>{"world", "panel", "child", "second"}));
    EXPECT_EQ(painter.clearColor, (engine::Color{0.1f, 0.2f, 0.3f, 1}));

    // Moving the panel to the end takes its child along, so second now comes before both.
    panel.transform().SetAsLastSibling();
    driver.Step();
    EXPECT_EQ(painter.Names(), (std::vector<std::string>{"world", "second", "panel", "child"}));

    // A canvas with a higher order is drawn over one with a lower order, whatever came first.
    engine::Object& front = MakeCanvas("front", -1);
    ImageElement(rt, "behind", front, {0, 0}, {10, 10}).SetPicture(Named("behind"));
    // Order -1 is below the first canvas's 0, so this later canvas is drawn first of the two.
    // Index 0 is still the world sprite, which lies under both canvases.
    driver.Step();
    EXPECT_EQ(painter.Names().at(1), "behind");
}

// The sorting order is compared first, so order 5 is drawn last whatever its depth. Among the
// sprites of order 0 a larger z is farther away and drawn earlier: 10, then the two at 0, then
// -10. The tie at 0 goes to the one enabled first.
TEST_F(DrawOrder, WorldSortsBySortingOrderThenDepthThenEnabling) {
    rt.CreateObject("camera").AddComponent<engine::Camera>();
    Sprite("front-order", 5, 0);
    Sprite("far", 0, 10);
    Sprite("near", 0, -10);
    Sprite("first", 0, 0);
    engine::SpriteRenderer& second = Sprite("second", 0, 0);
    driver.Step();
    EXPECT_EQ(painter.Names(), (std::vector<std::string>{"far", "first", "second", "near", "front-order"}));

    second.SetEnabled(false);
    second.SetEnabled(true);  // enabled again: now the later of the two
    // Disabled again before the next frame, so this sprite adds no entry, and the expected list is
    // the same as before.
    Sprite("first", 0, 0).SetEnabled(false);
    driver.Step();
    EXPECT_EQ(painter.Names(), (std::vector<std::string>{"far", "first", "second", "near", "front-order"}));
}

// The frame is still begun and counted, with a black background, so a scene that has no camera yet
// shows an empty screen instead of the previous picture.
TEST_F(DrawOrder, WorldIsNotDrawnWithoutACamera) {
    Sprite("world", 0, 0);
    driver.Step();
    EXPECT_TRUE(painter.items.empty());
    EXPECT_EQ(painter.clearColor, engine::Color::Black());
    EXPECT_EQ(painter.frames, 1);
}

TEST_F(DrawOrder, SpriteCornersFollowTheCameraScaleAndMirroring) {
    // 960 pixels show 10 units: 96 pixels a unit; the camera looks at (1, 0).
    engine::Object& cam = rt.CreateObject("camera");
    cam.transform().SetPosition({1, 0, -10});
    cam.AddComponent<engine::Camera>();
    engine::SpriteRenderer& s = Sprite("fighter", 0, 0);  // 100 x 50 pixels = 1 x 0.5 units
    s.transform().SetPosition({1, 1, 0});
    s.transform().SetLocalScale({2, 2, 1});
    driver.Step();
    // Corner 0 is the picture's bottom left, 1 its bottom right and 2 its top right, with screen y
    // growing upwards. The expected corners are therefore (174, 528) and (366, 624).
    const auto* item = painter.Find("fighter");
    ASSERT_NE(item, nullptr);
    // Centre at screen (270, 480 + 96), 2 x 1 units = 192 x 96 pixels.
    EXPECT_NEAR(item->quad.p[0].x, 270 - 96, 1e-3);
    EXPECT_NEAR(item->quad.p[0].y, 576 - 48, 1e-3);
    EXPECT_NEAR(item->quad.p[2].x, 270 + 96, 1e-3);
    EXPECT_NEAR(item->quad.p[2].y, 576 + 48, 1e-3);

    // Mirroring swaps the corners' places: corner 0 moves from x 174 to 366 and corner 1 takes the
    // left side.
    s.SetFlipX(true);  // the picture's left edge goes right
    driver.Step();
    item = painter.Find("fighter");
    EXPECT_NEAR(item->quad.p[0].x, 270 + 96, 1e-3);
    EXPECT_NEAR(item->quad.p[1].x, 270 - 96, 1e-3);
}

TEST_F(DrawOrder, TextsAreAlignedInTheirRectangleAndBestFitShrinksThem) {
    // At this size one canvas unit is one pixel, so the box covers x 340 to 740 and y 910 to 1010
    // on the screen as well.
    engine::Screen::SetSize(1080, 1920);
    engine::Object& canvas = MakeCanvas("canvas", 0);
    engine::Object& box = ui_test::Element(rt, "box", canvas, {540, 960}, {400, 100});
    auto& text = box.AddComponent<engine::Text>();
    text.SetText("ABCD");
    // Four letters of 10 make a text 40 wide, which is why its left edge is expected at 740 - 40 =
    // 700.
    text.SetFontSize(20);  // the recorder's letters are 10 wide, 20 high
    text.SetAlignment(engine::TextAnchor::LowerRight);
    driver.Step();
    const auto* item = painter.Find("ABCD");
    ASSERT_NE(item, nullptr);
    EXPECT_NEAR(item->quad.p[1].x, 740, 1e-3);  // the box's right edge
    EXPECT_NEAR(item->quad.p[0].x, 700, 1e-3);
    EXPECT_NEAR(item->quad.p[0].y, 910, 1e-3);  // its bottom

    text.SetText(std::string(60, 'x'));  // 60 letters at 40: 1200 wide, wrapped into 400
    text.SetBestFit(true);
    // Best fit looks for the largest size between the two limits whose wrapped lines fit the
    // rectangle. The font size of 20 set earlier does not cap it: the result here is larger.
    text.SetBestFitMaxSize(40);
    text.SetBestFitMinSize(4);
    driver.Step();
    // At 40, 20 letters a line make 3 lines, 120 high. At 33 (16.5 wide) 24 letters a line make
    // 3 lines, 99 high, which fits 400 x 100; at 34 the 3 lines are 102 high.
    EXPECT_EQ(text.shownFontSize(), 33);
    // The size the painter was given must match the one the text reports. The two are equal
    // because the canvas scale is 1.
    EXPECT_EQ(painter.Find(std::string(60, 'x'))->pixelSize, 33);

    text.SetEnabled(false);
    driver.Step();
    EXPECT_EQ(painter.Find(std::string(60, 'x')), nullptr);
}

// Both are placed in world units and must come out in pixels through the same camera scale as
// sprites. Positions, the letter size and the line width are all multiplied by 96.
TEST_F(DrawOrder, WorldTextAndLinePassThroughTheCamera) {
    rt.CreateObject("camera").AddComponent<engine::Camera>();  // 96 pixels a unit, centred
    engine::Object& tag = rt.CreateObject("tag");
    tag.transform().SetPosition({0, 1, 0});
    auto& t = tag.AddComponent<engine::WorldText>();
    t.SetText("Name");
    // World text counts 100 font units to one world unit, so 50 is 0.5 units, and 0.5 * 96 gives
    // the 48 expected below.
    t.SetFontSize(50);  // half a unit: 48 pixels
    t.SetColor({1, 0, 0, 0.5f});
    engine::Object& lineObject = rt.CreateObject("line");
    auto& line = lineObject.AddComponent<engine::Line>();
    line.SetPositions({-1, 0, 0}, {1, 0, 0});
    line.SetWidths(0.5f, 0.5f);
    line.SetColors({0, 1, 0, 1}, {0, 0, 1, 1});
    driver.Step();

    const auto* text = painter.Find("Name");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->pixelSize, 48);
    EXPECT_FLOAT_EQ(text->color.a, 0.5f);
    // Centred on (270, 576): 4 letters of 24 pixels, 48 high.
    EXPECT_NEAR(text->quad.p[0].x, 270 - 48, 1e-3);
    // The text is centred on its object in both directions: 96 wide puts its left edge at 222, and
    // 48 high puts its top at 600.
    EXPECT_NEAR(text->quad.p[2].y, 576 + 24, 1e-3);
    const auto* l = painter.Find("line");
    ASSERT_NE(l, nullptr);
    // The line's quad starts at its first position and runs to its second, world x -1 and 1, which
    // are screen x 174 and 366.
    EXPECT_NEAR(l->quad.p[0].x, 270 - 96, 1e-3);
    EXPECT_NEAR(l->quad.p[1].x, 270 + 96, 1e-3);
    EXPECT_EQ(l->pixelSize, 48);  // the width in pixels
}

TEST(RectLayout, AnchoredElementsFollowTheScreenEdgesWhenItChanges) {
    ui_test::ScopedScreen screen{1080, 1920};
    testing_support::HeadlessDriver driver;
    engine::Runtime& rt = driver.runtime();
    engine::Object& canvas = rt.CreateObject("canvas");
    // With a match of 0 the height has no say in the scale: 1080 pixels of width give a scale of
    // 1, at this height or a greater one.
    canvas.AddComponent<engine::Canvas>().SetMatchWidthOrHeight(0.0f);  // scale by width
    engine::Object& corner = rt.CreateObject("corner", &canvas);
    auto& r = corner.AddComponent<engine::RectTransform>();
    r.SetAnchors(engine::AnchorPreset::TopRight);
    r.SetSizeDelta({100, 100});
    // Counted from the anchor in canvas units. The top right corner is (1080, 1920), so the
    // element lands on (1060, 1890).
    r.SetAnchoredPosition({-20, -30});
    engine::Object& bar = rt.CreateObject("bar", &canvas);
    auto& stretched = bar.AddComponent<engine::RectTransform>();
    // The anchors lie a full parent width apart, so the size delta is added to that width: 1080 -
    // 40 = 1040. In y they coincide, and 80 is simply the height.
    stretched.SetAnchors(engine::Vec2{0, 0}, engine::Vec2{1, 0});
    stretched.SetSizeDelta({-40, 80});
    // No frame is stepped in this test, so the layout must be run by hand before positions are
    // read, and again after each change of the screen.
    engine::Canvas::LayoutAll();
    EXPECT_FLOAT_EQ(corner.transform().position().x, 1060);
    EXPECT_FLOAT_EQ(corner.transform().position().y, 1890);
    EXPECT_FLOAT_EQ(stretched.size().x, 1040);

    // A taller screen of the same width: the same scale, the corner moves up with the top edge.
    engine::Screen::SetSize(1080, 2400);
    engine::Canvas::LayoutAll();
    // The offset of -30 is kept and the anchor moved: 2400 - 30 = 2370.
    EXPECT_FLOAT_EQ(corner.transform().position().y, 2370);
    EXPECT_EQ(r.anchoredPosition(), (Vec2{-20, -30}));

    // Moving the element through its Transform is kept by later layouts.
    corner.transform().SetPosition({500, 500, 0});
    // The new position has been turned into an offset from the anchor at (1080, 2400), which is
    // (-580, -1900). Without that, this layout would put the element back at its old offset.
    engine::Canvas::LayoutAll();
    EXPECT_FLOAT_EQ(corner.transform().position().x, 500);
    EXPECT_FLOAT_EQ(corner.transform().position().y, 500);

    // Half the width: everything at half scale.
    engine::Screen::SetSize(540, 1200);
    engine::Canvas::LayoutAll();
    EXPECT_FLOAT_EQ(canvas.GetComponent<engine::Canvas>()->scaleFactor(), 0.5f);
    EXPECT_EQ(r.anchoredPosition(), (Vec2{500 - 1080, 500 - 2400}));
    // On this screen the canvas is still 1080 x 2400 units, so the unchanged offset gives y 500 in
    // units, and half of that, 250, in pixels.
    EXPECT_NEAR(corner.transform().position().y, (2400 + (500 - 2400)) * 0.5f, 1e-3);
}

}  // namespace
