#include <gtest/gtest.h>

#include "engine/Screen.h"

namespace {

using engine::ScreenFit;

TEST(ScreenFit, TheReferenceShapeFitsInsideEveryOutputByTheSmallerRatio) {
    struct Case {
        int w, h;
        int x, y, cw, ch;
    };
    const Case cases[] = {
        {540, 960, 0, 0, 540, 960},        // the reference shape: no margin
        {1080, 2400, 0, 240, 1080, 1920},  // a tall phone: margins above and below
        {1440, 2560, 0, 0, 1440, 2560},    // 9:16 again, larger than the reference
        {1280, 720, 437, 0, 405, 720},     // landscape: margins left and right
        {1, 1, 0, 0, 1, 1},                // never below a pixel
    };
    for (const Case& c : cases) {
        const ScreenFit f = ScreenFit::Inside(c.w, c.h, 1080, 1920);
        EXPECT_EQ(f.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(f.y, c.y) << c.w << "x" << c.h;
        EXPECT_EQ(f.width, c.cw) << c.w << "x" << c.h;
        EXPECT_EQ(f.height, c.ch) << c.w << "x" << c.h;
        EXPECT_LE(f.x + f.width, c.w);
        EXPECT_LE(f.y + f.height, c.h);
    }
}

TEST(ScreenFit, OutputPointsBecomeCanvasPointsFromTheBottomLeftClampedToTheCanvas) {
    const ScreenFit f = ScreenFit::Inside(1080, 2400, 1080, 1920);
    EXPECT_EQ(f.OutputToCanvas(0, 240), (engine::Vec2{0, 1920}));      // canvas top left
    EXPECT_EQ(f.OutputToCanvas(540, 1200), (engine::Vec2{540, 960}));  // centre stays centre
    EXPECT_EQ(f.OutputToCanvas(1080, 2160), (engine::Vec2{1080, 0}));  // canvas bottom right
    EXPECT_EQ(f.OutputToCanvas(100, 10), (engine::Vec2{100, 1920}));   // in the top margin
    EXPECT_EQ(f.OutputToCanvas(100, 2390), (engine::Vec2{100, 0}));    // in the bottom margin

    const ScreenFit wide = ScreenFit::Inside(1280, 720, 1080, 1920);
    EXPECT_EQ(wide.OutputToCanvas(437, 720), (engine::Vec2{0, 0}));
    EXPECT_EQ(wide.OutputToCanvas(10, 360), (engine::Vec2{0, 360}));
    EXPECT_EQ(wide.OutputToCanvas(1270, 0), (engine::Vec2{405, 720}));
}

}  // namespace
