/*
 * Checks small visual components by running them on a headless driver and sampling scale, colour,
 * position or existence after a number of 0.02 s frames. Most tests build an object, attach one
 * component, set its fields and step. Where a component starts by itself when enabled, the object
 * is switched off first, so that the fields are in place before the start. Effects that remove
 * their own object are watched through an engine::Ref, because plain references to their
 * components dangle after the removal. The Puppet tests share a figure with a body and a shadow
 * and steer it by motion number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/sdl/PictureStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "guild/Actor.h"
#include "support/HeadlessDriver.h"
#include "support/NamedCase.h"
#include "widgets/AlwaysRotateZero.h"
#include "widgets/AlwaysScaleOne.h"
#include "widgets/LoopScroll.h"
#include "widgets/ShadowEffect.h"
#include "widgets/ShuttleScale.h"
#include "widgets/SimpleShuttleSin.h"
#include "widgets/SpriteAnimation.h"
#include "widgets/SpriteScale.h"
#include "widgets/UIEffect.h"
#include "widgets/UIMoveScale.h"
#include "widgets/UIScaleEffect.h"

namespace {

using engine::Object;
using engine::Vec3;

class SmallEffects : public ::testing::Test {
protected:
    // Frames of the driver's 0.02 s step.
    static int Frames(double seconds) { return static_cast<int>(seconds / 0.02 + 0.5); }
    Object& Make(const std::string& name) { return rt.CreateObject(name); }
    static engine::PictureRef Picture(const std::string& name) {
        return engine::sdl::PictureStore::Get(name);
    }

    // Has to be declared before rt, which is initialised from it.
    testing_support::HeadlessDriver driver;
    engine::Runtime& rt = driver.runtime();
};

// ---- The flip-book.

struct FlipCase {
    const char* name;
    bool autoDestroy;
    bool autoHide;
};
void PrintTo(const FlipCase& c, std::ostream* os) {
    *os << c.name;
}

class FlipBook : public SmallEffects, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(FlipBook, ThreePicturesTwiceTakeSixTenthsOfASecondThenEndAsFlagged) {
    Object& o = Make("Anim");
    auto& renderer = o.AddComponent<engine::SpriteRenderer>();
    auto& anim = o.AddComponent<game::SpriteAnimation>();
    // Inactive while the fields are set; with autoStart the book would otherwise be enabled before
    // it has its pictures.
    o.SetActive(false);
    anim.Frames = {Picture("a.png"), Picture("b.png"), Picture("c.png")};
    anim.Delay = 0.1f;
    anim.repeat = 2;
    anim.autoStart = true;
    anim.autoDestroy = GetParam().autoDestroy;
    anim.autoHide = GetParam().autoHide;
    anim.myRenderer = &renderer;
    const engine::Ref<Object> ref(o);
    o.SetActive(true);
    std::vector<std::string> shown;
    for (int f = 0; f < Frames(0.7); ++f) {
        // Checks ref first because renderer dies with the object in the autoDestroy case. The
        // first pass reads the picture before any step, so a.png has to be up as soon as the
        // object is enabled.
        if (ref && (shown.empty() || shown.back() != renderer.picture()->name()))
            shown.push_back(renderer.picture()->name());
        driver.Step();
    }
    // Three pictures, two rounds and 0.1 s each make 0.6 s, inside the 35 frames of the loop. Only
    // changes are recorded, so a picture held for several frames appears once.
    EXPECT_EQ(shown, (std::vector<std::string>{"a.png", "b.png", "c.png", "a.png", "b.png", "c.png"}));
    EXPECT_EQ(static_cast<bool>(ref), !GetParam().autoDestroy);
    if (ref && GetParam().autoHide) {
        EXPECT_FALSE(renderer.enabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FlipBook,
                         ::testing::Values(FlipCase{"Removed", true, false}, FlipCase{"Hidden", false, true},
                                           FlipCase{"Kept", false, false}),
                         testing_support::CaseName());

TEST_F(SmallEffects, AFlipBookWithoutPicturesEndsInsteadOfSpinning) {
    Object& o = Make("Empty");
    auto& renderer = o.AddComponent<engine::SpriteRenderer>();
    o.SetActive(false);
    auto& anim = o.AddComponent<game::SpriteAnimation>();
    anim.repeat = 99;
    anim.autoStart = true;
    anim.myRenderer = &renderer;
    o.SetActive(true);
    // With no pictures there is no frame delay to wait on between the 99 rounds, so it matters
    // here that this call returns at all.
    driver.Step(3);
    EXPECT_TRUE(engine::Log::Contains("has no frames"));
}

// ---- Pops and bursts.

TEST_F(SmallEffects, APopGrowsPastItsSizeSettlesHoldsFadesAndGoes) {
    Object& o = Make("Pop");
    auto& renderer = o.AddComponent<engine::SpriteRenderer>();
    o.SetActive(false);
    auto& pop = o.AddComponent<game::SpriteScale>();
    pop.myRenderer = &renderer;
    const engine::Ref<Object> ref(o);
    o.SetActive(true);
    // The samples fall at frames 13, 19, 69, 94 and 124: above full size, settled, still opaque at
    // 1.38 s, half faded at 1.88 s and gone by 2.48 s.
    driver.Step(Frames(0.26));
    EXPECT_GT(o.transform().localScale().x, 1.0f);
    EXPECT_LE(o.transform().localScale().x, 1.1f);
    EXPECT_FLOAT_EQ(renderer.color().a, 1.0f);
    driver.Step(Frames(0.12));
    EXPECT_NEAR(o.transform().localScale().x, 1.0f, 0.02f);
    driver.Step(Frames(1.0));
    EXPECT_FLOAT_EQ(renderer.color().a, 1.0f);
    driver.Step(Frames(0.5));
    EXPECT_NEAR(renderer.color().a, 0.5f, 0.05f);
    driver.Step(Frames(0.6));
    EXPECT_FALSE(ref);
}

TEST_F(SmallEffects, ABurstIsHalfDarkAndOneAndAHalfWideHalfWayThenGone) {
    Object& o = Make("Burst");
    auto& image = o.AddComponent<engine::Image>();
    auto& burst = o.AddComponent<game::UIEffect>();
    burst.myImage = &image;
    const engine::Ref<Object> ref(o);
    // 14 frames, about half of a 0.5 s run; the tolerances absorb the frame rounding.
    driver.Step(1 + Frames(0.25));
    EXPECT_NEAR(o.transform().localScale().x, 1.5f, 0.05f);
    EXPECT_NEAR(image.color().r, 0.5f, 0.05f);
    EXPECT_NEAR(image.color().a, 0.5f, 0.05f);
    driver.Step(Frames(0.3));
    EXPECT_FALSE(ref);
}

TEST_F(SmallEffects, APopInOvershootsSettlesAndEndsExactlyAtItsScaleAtAnyGameSpeed) {
    // The same step counts have to give the same sizes at both speeds, so the pop must not follow
    // the scaled clock.
    for (const float speed : {1.0f, 3.0f}) {
        driver.SetTimeScale(speed);
        Object& o = Make("PopIn");
        o.SetActive(false);
        auto& pop = o.AddComponent<game::UIMoveScale>();
        pop.TargetScale = {2.0f, 2.0f, 2.0f};
        pop.TargetPos = {100.0f, 0.0f, 0.0f};
        o.SetActive(true);
        EXPECT_EQ(o.transform().localScale(), (Vec3{0.0f, 0.0f, 0.0f}));
        driver.Step(15);  // 0.3 s of fixed steps
        // An overshoot of a fifth: 1.2 times the target scale of 2.
        EXPECT_NEAR(o.transform().localScale().x, 2.4f, 0.2f) << speed;
        driver.Step(12);
        // Compared exactly, so the end has to assign TargetScale instead of keeping the last
        // computed size.
        EXPECT_EQ(o.transform().localScale(), (Vec3{2.0f, 2.0f, 2.0f})) << speed;
    }
}

TEST_F(SmallEffects, APulseWithPlayOffLeavesTheScaleAlone) {
    Object& o = Make("Pulse");
    // 3 lies outside the pulse's range of 1 to 2, so a single write by the idle pulse would be
    // noticed.
    o.transform().SetLocalScale({3.0f, 3.0f, 1.0f});
    auto& pulse = o.AddComponent<game::ShuttleScale>();
    pulse.fromScale = {1.0f, 1.0f, 1.0f};
    pulse.toScale = {2.0f, 2.0f, 2.0f};
    driver.Step(10);
    EXPECT_EQ(o.transform().localScale(), (Vec3{3.0f, 3.0f, 1.0f}));
    pulse.Set({1.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f}, true);
    driver.Step(10);
    EXPECT_GE(o.transform().localScale().x, 1.0f);
    EXPECT_LE(o.transform().localScale().x, 2.0f);
}

TEST_F(SmallEffects, ADriftingLayerWrapsFromTheLeftEdgeToTheRight) {
    Object& o = Make("Cloud");
    o.transform().SetLocalPosition({-5.9f, 2.0f, 0.0f});
    o.AddComponent<game::LoopScroll>();
    // At 0.4 s the layer has moved left but not wrapped yet; 0.2 s later it must be on the other
    // side with its height unchanged.
    driver.Step(Frames(0.4));
    EXPECT_LT(o.transform().localPosition().x, -5.9f);
    driver.Step(Frames(0.2));
    EXPECT_GT(o.transform().localPosition().x, 5.9f);  // reappeared at 6 and drifting on
    EXPECT_FLOAT_EQ(o.transform().localPosition().y, 2.0f);
}

// ---- The scene puppet.

class Puppet : public SmallEffects {
protected:
    // The renderers are handed to the actor before Reset, which gives it its picture, and one
    // frame is stepped so that each test starts from a settled figure.
    Puppet() {
        Object& figure = Make("Figure");
        actor = &figure.AddComponent<game::Actor>();
        body = &rt.CreateObject("Body", &figure).AddComponent<engine::SpriteRenderer>();
        shadow = &rt.CreateObject("Shadow", &figure).AddComponent<engine::SpriteRenderer>();
        actor->myImage = body;
        actor->myShadow = shadow;
        actor->Reset(Picture("units/knight.png"));
        driver.Step();
    }
    game::Actor* actor = nullptr;
    engine::SpriteRenderer* body = nullptr;
    engine::SpriteRenderer* shadow = nullptr;
};

TEST_F(Puppet, LyingDownAndStandingUpAgain) {
    actor->Motion(2);
    driver.Step();
    EXPECT_FLOAT_EQ(body->transform().localRotation(), 90.0f);
    EXPECT_EQ(body->transform().localScale(), (Vec3{0.8f, 1.0f, 1.0f}));
    EXPECT_FALSE(shadow->enabled());
    actor->Motion(0);
    driver.Step();
    EXPECT_FLOAT_EQ(body->transform().localRotation(), 0.0f);
    EXPECT_EQ(body->transform().localScale(), (Vec3{1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(shadow->enabled());
}

TEST_F(Puppet, AnUnknownMotionChangesNothingAndAFlipMirrorsTheShadowToo) {
    // A rotation that no motion sets, so an unknown number falling back to standing would show as
    // 0 instead of 12.
    actor->SetRotation(12.0f);
    actor->Motion(7);
    driver.Step();
    EXPECT_FLOAT_EQ(body->transform().localRotation(), 12.0f);
    EXPECT_FALSE(actor->isDead);
    actor->Flip(true);
    EXPECT_TRUE(body->flipX());
    EXPECT_TRUE(shadow->flipX());
    EXPECT_EQ(shadow->picture(), body->picture());
}

TEST_F(Puppet, AHopRisesAtMostFourTenthsForASecondAndAShakeEndsAtRest) {
    actor->Motion(1);
    float highest = 0.0f;
    for (int f = 0; f < Frames(1.1); ++f) {
        driver.Step();
        // The peak is sampled every frame, since a single reading could miss it. The 55 frames
        // outlast the one-second hop, so Pitch must be back at zero afterwards.
        highest = std::max(highest, body->transform().localPosition().y);
    }
    EXPECT_NEAR(highest, 0.4f, 0.01f);
    EXPECT_EQ(actor->Pitch, (Vec3{}));
    actor->Motion(3);
    driver.Step();
    // The sign is dropped because only the size of the shake's offset matters.
    EXPECT_FLOAT_EQ(std::abs(actor->Pitch.y), 5.0f);
    driver.Step(Frames(0.3));
    EXPECT_EQ(actor->Pitch, (Vec3{}));
}

TEST_F(Puppet, AHopCutShortByHidingTheFigureStaysRaisedUntilReset) {
    actor->Motion(1);
    driver.Step(Frames(0.5));
    // Switching the figure off halfway stops the hop near its 0.4 peak, and switching it on does
    // not resume it. Pitch keeps its value until Reset clears it.
    actor->object().SetActive(false);
    actor->object().SetActive(true);
    driver.Step(Frames(1.0));
    EXPECT_GT(actor->Pitch.y, 0.3f);
    actor->Reset(Picture("units/knight.png"));
    EXPECT_EQ(actor->Pitch, (Vec3{}));
}

TEST_F(SmallEffects, AGrowAndFadeEndsByRemovingItsObjectAndCanBeStartedAgain) {
    Object& o = Make("Grow");
    auto& image = o.AddComponent<engine::Image>();
    auto& grow = o.AddComponent<game::UIScaleEffect>();
    const engine::Ref<Object> ref(o);
    driver.Step(1 + Frames(0.1));
    EXPECT_NEAR(o.transform().localScale().x, 1.5f, 0.1f);
    EXPECT_NEAR(image.color().a, 0.5f, 0.1f);
    // Called in the middle of the first run; the scale has to be back at 1 before the next frame.
    grow.Play();  // begins again from scale 1
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 1.0f);
    driver.Step(Frames(0.25));
    EXPECT_FALSE(ref);
}

TEST_F(SmallEffects, KeepersBobbersAndShadowsHoldTheirObjects) {
    Object& parent = Make("Turning");
    parent.transform().SetLocalRotation(45.0f);
    Object& upright = rt.CreateObject("Upright", &parent);
    upright.AddComponent<game::AlwaysRotateZero>();
    Object& unit = Make("Unit");
    unit.transform().SetLocalScale({3.0f, 2.0f, 1.0f});
    unit.AddComponent<game::AlwaysScaleOne>();
    Object& bob = Make("Bob");
    bob.AddComponent<game::SimpleShuttleSin>();
    Object& owner = Make("Owner");
    auto& ownerImage = owner.AddComponent<engine::Image>();
    owner.transform().SetLocalPosition({30.0f, 100.0f, 0.0f});
    Object& shade = Make("Shade");
    shade.AddComponent<game::ShadowEffect>().Target = &ownerImage;
    driver.Step(5);
    // Reads the world rotation, so the child has to cancel its parent's 45 degrees rather than
    // merely hold a local zero.
    EXPECT_NEAR(upright.transform().rotation(), 0.0f, 1e-4f);
    EXPECT_EQ(unit.transform().localScale(), (Vec3{1.0f, 1.0f, 1.0f}));
    const float T = static_cast<float>(engine::Time::time());
    // The bob can move up to 40 * 2 * 0.02 = 1.6 in a frame, more than the tolerance, so it has to
    // follow the engine's clock closely.
    EXPECT_NEAR(bob.transform().localPosition().y, 80.0f + 40.0f * std::sin(2.0f * T), 0.5f);
    // The shadow takes its target's x and hangs 80 below it: 100 - 80 = 20.
    EXPECT_EQ(shade.transform().localPosition(), (Vec3{30.0f, 20.0f, 0.0f}));
}

}  // namespace
