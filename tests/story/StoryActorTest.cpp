/*
 * Drives single story actors through their poses, motions and speech balloons and checks the
 * resulting transforms, pictures and sounds. The fixture plays a short script that puts two actors
 * on stage and then holds at a Wait, so a test can call the actor or the story player directly.
 * Some effects show at once and others only after the driver has stepped frames, so the place of
 * each step before a check matters. Tests that need another script replace script 0 and play it
 * again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "story/StoryTestScene.h"

using game::GS;
using Kind = engine::RecordingAudio::Call::Kind;
using story_test::Line;

namespace {

class StoryActor : public story_test::StoryTest {
protected:
    void SetUp() override {
        StartInGuild();
        // Actors 0 and 2 on stage, actor 2 turned; then the script waits for a tap.
        Play({{"Actor", 0, 0, 0, -200, 0}, {"Actor", 2, 1, 1, 200, 0}, {"Wait", 0, 0, 0, 0, 0, 99.0f}});
        driver.Step();
        ASSERT_TRUE(actor(0).object().activeSelf());
    }

    game::EventActor& a() { return actor(0); }
    float figureScaleX() { return a().myImage->transform().localScale().x; }
    bool shadowShown() { return a().myShadow->object().activeSelf(); }

    // Counts the recorded plays of one clip so far, so a test that repeats a clip must compare
    // with an earlier count.
    int Clips(int number) const { return static_cast<int>(sound.audio.Count(Kind::PlayClip, number)); }
};

TEST_F(StoryActor, TheBalloonSitsAboveTheFigureByItsSize) {
    struct Case {
        float size;
        float y;
    };
    // The expected heights fit 250 * size - 100 with a ceiling of 320: size 1 gives 150, 0.2 gives
    // -50, and 3 would give 650 but stays at 320.
    for (const Case c : {Case{1.0f, 150.0f}, Case{1.68f, 320.0f}, Case{3.0f, 320.0f}, Case{0.2f, -50.0f}}) {
        a().SetSpriteDefaultSize(c.size);
        // The stored height changes within the call; the balloon itself is checked after a frame.
        EXPECT_FLOAT_EQ(a().wordBaloonY, c.y) << c.size;
        driver.Step();
        EXPECT_FLOAT_EQ(a().myWordBalloon->transform().localPosition().y, c.y) << c.size;
    }
}

TEST_F(StoryActor, OnlyFlipOneTurnsTheActorAndItsBalloon) {
    // Flip 1 comes first so that the next value has to undo a real turn. The balloon mirrors along
    // with the actor that carries it, and the two mirrorings cancel, which keeps its words
    // readable.
    for (int flip : {1, 2, -1, 0}) {
        a().SetFlip(flip);
        const float x = flip == 1 ? -1.0f : 1.0f;
        EXPECT_EQ(a().Flipped, flip == 1) << flip;
        EXPECT_EQ(a().transform().localScale().x, x) << flip;
        EXPECT_EQ(a().myWordBalloon->transform().localScale().x, x) << flip;
    }
}

TEST_F(StoryActor, LyingDeadAndStandingUpAgain) {
    a().Motion(2);
    driver.Step();
    EXPECT_EQ(a().myImage->transform().localRotation(), 90.0f);
    EXPECT_FLOAT_EQ(figureScaleX(), 0.8f);
    EXPECT_FALSE(shadowShown());
    a().SetFlip(1);
    driver.Step();
    EXPECT_FLOAT_EQ(figureScaleX(), -0.6f);
    a().Motion(0);
    // Checked before any step, so Motion itself must reset the rotation.
    EXPECT_EQ(a().myImage->transform().localRotation(), 0.0f);
    driver.Step();
    // The actor is still flipped here, yet the figure's own scale is positive again: when
    // standing, the turn is carried by the actor's transform alone.
    EXPECT_FLOAT_EQ(figureScaleX(), 1.0f);
    EXPECT_TRUE(shadowShown());
}

TEST_F(StoryActor, AJumpRisesOnceToAboutOneHundredTwentyAndTheBalloonAndShadowFollow) {
    a().Motion(1);
    float peak = 0.0f;
    for (int f = 0; f < Frames(0.9); ++f) {
        driver.Step();
        peak = std::max(peak, a().Pitch.y);
        // The balloon rises by the full offset and the shadow by a fifth of it, so at a peak of
        // 120 the shadow is 24 up. Checking inside the loop holds this for each frame of the jump.
        EXPECT_FLOAT_EQ(a().myWordBalloon->transform().localPosition().y, a().wordBaloonY + a().Pitch.y);
        EXPECT_FLOAT_EQ(a().myShadow->transform().localPosition().y, a().Pitch.y / 5.0f);
    }
    EXPECT_NEAR(peak, 120.0f, 1.0f);
    driver.Step(Frames(0.2));
    EXPECT_EQ(a().Pitch.y, 0.0f);
    EXPECT_EQ(a().myImage->transform().localPosition().y, 0.0f);
}

TEST_F(StoryActor, AJumpDuringAWalkLiftsTheFigureWhileTheActorMoves) {
    story().MoveTo(0, {200.0f, 0.0f, 0.0f}, 1.0f);
    a().Motion(1);
    driver.Step(Frames(0.5));
    // The walk starts at -200, so an even one would be near 0 at half time. It moves the actor
    // while the jump moves only the image inside it, which is why both can run together.
    EXPECT_GT(a().transform().localPosition().x, -50.0f);
    EXPECT_GT(a().myImage->transform().localPosition().y, 100.0f);
}

TEST_F(StoryActor, AShortShakeEndsAfterAFifthOfASecondAtRest) {
    a().Motion(3);
    driver.Step(2);
    EXPECT_NE(a().Pitch.y, 0.0f);
    driver.Step(Frames(0.3));
    EXPECT_FALSE(a().doShake);
    EXPECT_EQ(a().Pitch.y, 0.0f);
}

TEST_F(StoryActor, TwoEndlessShakesStopAtMotionZero) {
    a().Motion(5);
    // The second start must not leave a shake behind that a single Motion(0) fails to stop.
    a().Motion(5);
    driver.Step(Frames(1.0));
    EXPECT_TRUE(a().doShake);
    a().Motion(0);
    driver.Step(3);
    // Several frames in a row are checked because a running shake could pass through zero on one
    // of them.
    for (int f = 0; f < 10; ++f) {
        driver.Step();
        EXPECT_EQ(a().Pitch.y, 0.0f);
    }
}

TEST_F(StoryActor, AShrinkPlaysItsSoundAndLeavesNoFigureUntilTheNextActorLine) {
    a().Motion(4);
    EXPECT_EQ(Clips(15), 1);
    driver.Step(Frames(0.5));
    EXPECT_TRUE(a().isFreeScale);
    // The figure stretches above its normal height on the way to vanishing.
    EXPECT_GT(a().transform().localScale().y, 1.0f);
    driver.Step(Frames(0.5));
    EXPECT_FALSE(a().isFreeScale);
    // The end switches off the image and shadow components, so a later Actor line has to enable
    // them again as well as restore the scale.
    EXPECT_FALSE(a().myImage->enabled());
    EXPECT_FALSE(a().myShadow->enabled());
    // The next Actor line for the slot shows it again at scale 1.
    SetScript(0, {{"Actor", 0, 0, 0, 10, 0}, {"Wait", 0, 0, 0, 0, 0, 99.0f}});
    story().PlayEvent(0);
    driver.Step(2);
    EXPECT_TRUE(a().myImage->enabled());
    EXPECT_TRUE(a().myShadow->enabled());
    EXPECT_EQ(a().transform().localScale().x, 1.0f);
    EXPECT_EQ(a().transform().localScale().y, 1.0f);
}

TEST_F(StoryActor, ANodTiltsTowardsTheFacing) {
    // Actor 2 was turned in SetUp, so the same motion must tilt it the opposite way.
    actor(2).Motion(6);
    a().Motion(6);
    driver.Step(Frames(0.2));
    EXPECT_GT(a().myImage->transform().localRotation(), 5.0f);
    EXPECT_LT(actor(2).myImage->transform().localRotation(), -5.0f);
    driver.Step(Frames(1.0) + 1);
    EXPECT_EQ(a().myImage->transform().localRotation(), 0.0f);
    EXPECT_EQ(actor(2).myImage->transform().localRotation(), 0.0f);
}

TEST_F(StoryActor, BalloonsGrowToTheActorsScaleWithTheirSound) {
    struct Case {
        int slot;
        int shape;
        int clip;
    };
    // Shape 0 has a different clip for each of these two actors, while shape 1 uses clip 20 for
    // both.
    for (const Case c : {Case{0, 0, 19}, Case{2, 0, 24}, Case{0, 1, 20}, Case{2, 1, 20}}) {
        SCOPED_TRACE(c.slot * 10 + c.shape);
        const int before = Clips(c.clip);
        story().SetWordBalloon(c.slot, c.shape, "Hey", true);
        EXPECT_EQ(Clips(c.clip), before + 1);
        game::EventActor& speaker = actor(c.slot);
        EXPECT_TRUE(speaker.myWordBalloon->object().activeSelf());
        EXPECT_EQ(speaker.myWord->text(), "Hey");
        EXPECT_EQ(speaker.myWordBalloon->picture(),
                  story().WordBalloonSet[static_cast<std::size_t>(c.shape)]);
        driver.Step(Frames(0.1));
        EXPECT_NEAR(std::fabs(speaker.myWordBalloon->transform().localScale().y), 0.55f, 0.06f);
        driver.Step(Frames(0.3));
        // Taking the sign from the speaker covers the turned actor 2, whose full-grown balloon
        // ends at -1 in x and 1 in y.
        EXPECT_EQ(speaker.myWordBalloon->transform().localScale().x, speaker.transform().localScale().x);
        EXPECT_EQ(speaker.myWordBalloon->transform().localScale().y, 1.0f);
        story().SetWordBalloon(c.slot, 0, "", false);
        EXPECT_FALSE(speaker.myWordBalloon->object().activeSelf());
        EXPECT_EQ(speaker.myWord->text(), "");
    }
}

// The words of a grown balloon stay inside its frame with room on every side, and shrink to fit
// rather than run past it.
TEST_F(StoryActor, TheBalloonsWordsStayInsideItsFrame) {
    story().SetWordBalloon(0, 0, "Hey", true);
    driver.Step(Frames(0.4));
    // Builds an upright box from the four screen corners. Taking the minimum and maximum of each
    // axis makes the corner order irrelevant, and the size is set last because min can still move
    // during the loop.
    const auto bounds = [](const engine::Object& o) {
        const engine::Quad q = o.GetComponent<engine::RectTransform>()->ScreenQuad();
        engine::Rect r{q.p[0], {0.0f, 0.0f}};
        engine::Vec2 hi = q.p[0];
        for (const engine::Vec2& p : q.p) {
            r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        r.size = hi - r.min;
        return r;
    };
    const engine::Rect frame = bounds(a().myWordBalloon->object());
    const engine::Rect words = bounds(a().myWord->object());
    ASSERT_GT(frame.size.x, 0.0f);
    EXPECT_GT(words.min.x, frame.min.x);
    EXPECT_GT(words.min.y, frame.min.y);
    EXPECT_LT(words.max().x, frame.max().x);
    EXPECT_LT(words.max().y, frame.max().y);
    EXPECT_TRUE(a().myWord->bestFit());
    // Best fit can shrink the words only if its smallest size is below its largest.
    EXPECT_LT(a().myWord->bestFitMinSize(), a().myWord->bestFitMaxSize());
}

TEST_F(StoryActor, TheEndOfAWaitClosesAGrowingBalloon) {
    story().SetWordBalloon(0, 0, "Cut short", true);
    driver.Step();
    story().Tab();
    driver.Step();
    EXPECT_FALSE(a().myWordBalloon->object().activeSelf());
    // Waits past the normal growing time, so a growth still running would show by opening the
    // balloon again. Closing this way keeps the text, unlike the call with an empty text and
    // false.
    driver.Step(Frames(0.5));
    EXPECT_FALSE(a().myWordBalloon->object().activeSelf());
    EXPECT_EQ(a().myWord->text(), "Cut short");
}

TEST_F(StoryActor, AnActorLineWithCodeNinetyNineShowsTheGuildMastersClass) {
    player().Class = 2;
    SetScript(0, {{"Actor", 1, 99, 0, 0, 0}, {"Wait", 0, 0, 0, 0, 0, 99.0f}});
    story().PlayEvent(0);
    driver.Step();
    EXPECT_EQ(actor(1).myImage->picture(), story().ActorSprite(99));
    // Without this check two missing pictures would compare as equal and pass.
    EXPECT_NE(actor(1).myImage->picture(), nullptr);
}

}  // namespace

namespace {

TEST_F(StoryActor, ABalloonNearTheSideStaysOnTheCanvas) {
    struct Case {
        float x;
        int flip;
    };
    for (const Case c :
         {Case{480.0f, 0}, Case{480.0f, 1}, Case{-700.0f, 0}, Case{-480.0f, 1}, Case{100.0f, 0}}) {
        SCOPED_TRACE(c.x);
        a().SetPosition({c.x, 0.0f, 0.0f});
        a().SetFlip(c.flip);
        driver.Step();
        const float facing = a().transform().localScale().x;
        // The balloon's offset is in the actor's mirrored space, so it is multiplied by the
        // facing. The limit is 540 - 230 - 10 = 300: at x = 480 the offset must be -180 or less
        // when unturned, and at least 180 when turned.
        const float centre = c.x + a().myWordBalloon->transform().localPosition().x * facing;
        // The canvas of the tests is 1080 wide and the balloon 460.
        EXPECT_LE(std::fabs(centre), 540.0f - 230.0f - 10.0f + 0.01f);
        // An actor within that limit needs no shift, so its balloon must stay centred on it.
        if (std::fabs(c.x) <= 300.0f) {
            EXPECT_EQ(a().myWordBalloon->transform().localPosition().x, 0.0f);
        }
    }
}

}  // namespace
