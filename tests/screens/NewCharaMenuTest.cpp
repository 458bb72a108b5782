/*
 * Starts the class reveal, steps the game clock to chosen moments and checks scales, alphas, text
 * and music at each. The fixture enters the guild and steps one frame. A test then triggers the
 * reveal either through the draw counter NewCharaNum, or by entering the Gacha state and calling
 * Play itself. Values that are still easing are held between two bounds, and values at a fixed
 * start or end are compared exactly.
 */
#include <gtest/gtest.h>

#include "flow/FlowTestScene.h"
#include "screens/CharaInfoPopup.h"
#include "screens/NewCharaMenu.h"

namespace {

using Kind = engine::RecordingAudio::Call::Kind;

class NewClassReveal : public flow_test::MainSceneTest {
protected:
    void SetUp() override {
        StartInGuild();
        driver.Step();
    }
    game::NewCharaMenu& menu() { return *gm->myNewCharaMenu; }
    float ScaleX(const engine::Component& c) const { return c.transform().localScale().x; }
};

TEST_F(NewClassReveal, TheDrawnClassIsRevealedOnATimeline) {
    gm->NewCharaNum = 1;
    // Emptied before the reveal starts, so the search for music 10 below can only find a call made
    // by the reveal itself.
    sound.audio.Clear();
    driver.Step();
    ASSERT_EQ(gm->GameState, game::GS::Gacha);
    EXPECT_EQ(gm->NewCharaNum, 0);
    EXPECT_EQ(menu().myIndex, 1);
    EXPECT_EQ(menu().myName->text(), gm->HeroCharaData->Row(1)->Name());
    EXPECT_FLOAT_EQ(menu().myCharacter->color().a, 0.0f);
    EXPECT_FLOAT_EQ(ScaleX(*menu().LightCore), 0.0f);

    driver.Step(Frames(1.1));  // 1.1 s: the core pops, the music plays
    EXPECT_GT(ScaleX(*menu().LightCore), 0.0f);
    bool revealMusic = false;
    for (const auto& call : sound.audio.calls())
        revealMusic = revealMusic || (call.kind == Kind::PlayMusic && call.number == 10);
    EXPECT_TRUE(revealMusic);
    driver.Step(Frames(0.5));  // 1.6 s: the title has popped, the beams are open
    EXPECT_GT(ScaleX(*menu().myTitle), 0.9f);
    EXPECT_FLOAT_EQ(ScaleX(*menu().myName), 0.0f);
    EXPECT_GT(ScaleX(*menu().LightBeams[0]), 1.9f);
    EXPECT_LT(ScaleX(*menu().LightBeams[0]), 2.0f);
    driver.Step(Frames(3.0));  // 4.6 s: everything has settled
    // The bounds are strict on both sides: the alpha nears 1 and the core nears a scale of 1 from
    // above, and after 4.6 s neither has landed exactly on its target.
    EXPECT_GT(menu().myCharacter->color().a, 0.99f);
    EXPECT_LT(menu().myCharacter->color().a, 1.0f);
    EXPECT_GT(ScaleX(*menu().LightCore), 1.0f);
    EXPECT_LT(ScaleX(*menu().LightCore), 1.01f);
    EXPECT_NEAR(ScaleX(*menu().myName), 1.0f, 0.05f);
}

TEST_F(NewClassReveal, ALongFrameEndsThePopAtOnce) {
    Enter(game::GS::Gacha);
    menu().Play(1);
    // At a quarter of a second per frame, one step can jump past the end of the pop. The overshoot
    // has to be cut to exactly 1.2 and the fade must not have used up the surplus time.
    driver.SetFrameSeconds(0.25);
    // The first frame that leaves the core's pop sets it to 1.2 and starts the fade at 0.
    ASSERT_TRUE(driver.StepUntil([this] { return ScaleX(*menu().LightCore) >= 1.19f; }, 20));
    EXPECT_FLOAT_EQ(ScaleX(*menu().LightCore), 1.2f);
    EXPECT_FLOAT_EQ(menu().myCharacter->color().a, 0.0f);
}

TEST_F(NewClassReveal, TheButtonOpensTheClassWithoutItsBuyButton) {
    Enter(game::GS::Gacha);
    menu().Play(1);
    driver.Step(Frames(0.5));
    // Pressed 0.5 s in, while the timeline is still running: the popup already has to show class
    // 1, the one given to Play.
    menu().CheckData();
    const game::CharaInfoPopup& popup = *menu().Popup;
    EXPECT_TRUE(popup.object().activeSelf());
    EXPECT_TRUE(popup.Hero);
    EXPECT_EQ(popup.SetNum, 1);
    EXPECT_FALSE(popup.SummonButton->activeSelf());
}

}  // namespace
