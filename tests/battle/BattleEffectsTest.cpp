#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/CharacterSkill.h"
#include "battle/EffectManager.h"
#include "battle/FollowRotation.h"
#include "battle/HealingLight.h"
#include "battle/Player.h"
#include "battle/ProjectileManager.h"
#include "battle/Thunder.h"
#include "battle/WordBaloon.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/ui/Camera.h"
#include "engine/ui/DrawSystem.h"
#include "engine/ui/Line.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/WorldText.h"
#include "scenes/battle/FighterTemplates.h"
#include "scenes/battle/TextBacking.h"
#include "support/HeadlessDriver.h"
#include "support/RecordingPainter.h"
#include "support/ScopedScreen.h"

namespace {

using engine::Object;
using engine::Vec3;

// A bare runtime stepping 0.03 s frames, off the boundaries of the effects' phases.
class EffectsTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.03;

    ~EffectsTest() override { engine::Time::SetTimeScale(1.0f); }

    engine::Runtime& rt() { return driver.runtime(); }

    // A fighter-like holder with a balloon under it, as the fighter template builds it.
    game::WordBaloon& Balloon() {
        Object& fighter = rt().CreateObject("Fighter");
        Object& balloon = rt().CreateObject("WordBalloon", &fighter);
        auto& words = balloon.AddComponent<game::WordBaloon>();
        words.myTextMesh = &rt().CreateObject("Text", &balloon).AddComponent<engine::WorldText>();
        balloon.SetActive(false);
        return words;
    }

    static float Scale(const game::WordBaloon& b) { return b.transform().localScale().x; }

    // The balloon's scale after each frame until it is hidden (at most `frames` frames).
    std::vector<float> ScalesUntilHidden(const game::WordBaloon& b, int frames) {
        std::vector<float> scales;
        for (int i = 0; i < frames && b.object().activeSelf(); ++i) {
            driver.Step();
            if (b.object().activeSelf()) scales.push_back(Scale(b));
        }
        return scales;
    }

    testing_support::ScopedScreen screen{540, 960};
    testing_support::HeadlessDriver driver{kFrame};
};

// ---- The skill balloon.

TEST_F(EffectsTest, PlayShowsTheTextAboveTheFighterAtScaleZero) {
    game::WordBaloon& b = Balloon();
    b.transform().SetLocalPosition({2.0f, 2.0f, 0.0f});
    b.transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    b.Text = "Fireball";
    b.Play();
    EXPECT_TRUE(b.object().activeSelf());
    EXPECT_EQ(b.myTextMesh->text(), "Fireball");
    EXPECT_EQ(b.transform().localPosition(), (Vec3{0.03f, 0.85f, 0.0f}));
    EXPECT_EQ(b.transform().localScale(), (Vec3{0.0f, 0.0f, 0.0f}));
}

// Grows as 10 t for 0.1 s, holds at 1 for a second of game time, shrinks as (0.5 - t2) x 2 for
// half a second, then is hidden but kept; at triple speed the same in a third of the frames.
TEST_F(EffectsTest, ThePopInGrowsHoldsShrinksAndHides) {
    for (const float speed : {1.0f, 3.0f}) {
        SCOPED_TRACE(speed);
        driver.SetTimeScale(speed);
        game::WordBaloon& b = Balloon();
        b.Text = "Heal";
        b.Play();
        const engine::Ref<Object> kept = &b.object();
        const std::vector<float> s = ScalesUntilHidden(b, 200);
        const float dt = static_cast<float>(kFrame) * speed;
        std::size_t i = 0;
        // Growing: 10 t at t = dt, 2 dt, ... below 0.1 s.
        for (; i < s.size() && static_cast<float>(i + 1) * dt < 0.1f; ++i)
            EXPECT_NEAR(s[i], 10.0f * static_cast<float>(i + 1) * dt, 1e-4f) << i;
        ASSERT_GT(i, 0u);
        // Holding for one second of game time: the frames of the wait, with the frame that sets 1
        // and the shrink's first frame (t2 = 0) on either side.
        std::size_t held = 0;
        for (; i < s.size() && s[i] == 1.0f; ++i)
            ++held;
        EXPECT_GE(static_cast<float>(held) * dt, 1.0f);
        EXPECT_LE(static_cast<float>(held) * dt, 1.0f + 2.0f * dt + 1e-4f);
        // Shrinking from 1 by 2 dt a frame, for half a second.
        std::size_t shrinking = 0;
        for (; i < s.size(); ++i, ++shrinking)
            EXPECT_NEAR(s[i], 1.0f - 2.0f * static_cast<float>(shrinking + 1) * dt, 1e-4f) << i;
        EXPECT_NEAR(static_cast<float>(shrinking + 1) * dt, 0.5f, dt + 1e-4f);
        EXPECT_FALSE(b.object().activeSelf());
        driver.Step();
        EXPECT_TRUE(kept) << "hidden, not destroyed";
        EXPECT_EQ(b.myTextMesh->text(), "Heal");
    }
}

// A second Play during the hold changes the words and pops in again; the first showing's end hides
// the balloon, which ends the second showing too.
TEST_F(EffectsTest, ASecondPlayPopsInAgainAndEndsWithTheFirstShowing) {
    game::WordBaloon& b = Balloon();
    b.Text = "First";
    b.Play();
    driver.Step(static_cast<int>(0.5 / kFrame));
    ASSERT_EQ(Scale(b), 1.0f);
    b.Text = "Second";
    b.Play();
    EXPECT_EQ(b.myTextMesh->text(), "Second");
    EXPECT_EQ(Scale(b), 0.0f);
    driver.Step(2);
    EXPECT_NEAR(Scale(b), 10.0f * 2.0f * static_cast<float>(kFrame), 1e-4f);
    // At 1.44 s the first showing shrinks while the second still holds: the shrink shows.
    driver.Step(static_cast<int>(1.44 / kFrame) - static_cast<int>(0.5 / kFrame) - 2);
    EXPECT_TRUE(b.object().activeSelf());
    EXPECT_LT(Scale(b), 0.6f);
    // The first showing ends near 1.65 s; the second alone would have lasted until 2.1 s.
    driver.Step(static_cast<int>(0.36 / kFrame));
    EXPECT_FALSE(b.object().activeSelf());
    driver.Step(static_cast<int>(1.0 / kFrame));
    EXPECT_FALSE(b.object().activeSelf());
    EXPECT_EQ(b.myTextMesh->text(), "Second");
}

// ---- The line between two fighters.

// The line follows both ends and fades as (0.5 - t) x 2 with widths (0.5 - t) x 4; it goes at once
// when an end is removed, and at 0.5 s otherwise.
TEST_F(EffectsTest, TheLineFadesWithItsAgeAndGoesWithAnEnd) {
    for (const bool removeEnd : {false, true}) {
        SCOPED_TRACE(removeEnd);
        Object& owner = rt().CreateObject("Owner");
        Object& target = rt().CreateObject("Target");
        target.transform().SetPosition({3.0f, 1.0f, 0.0f});
        Object& o = rt().CreateObject("Line");
        auto& line = o.AddComponent<engine::Line>();
        auto& thunder = o.AddComponent<game::Thunder>();
        thunder.myLine = &line;
        thunder.Owner = &owner;
        thunder.Target = &target;
        const engine::Ref<Object> self = &o;
        thunder.Go();
        driver.Step(8);  // t = 0.24 s
        target.transform().SetPosition({4.0f, 2.0f, 0.0f});
        driver.Step();  // t = 0.27 s
        EXPECT_NEAR(line.startColor().a, 0.46f, 1e-4f);
        EXPECT_NEAR(line.endColor().a, 0.46f, 1e-4f);
        EXPECT_NEAR(line.startWidth(), 0.92f, 1e-4f);
        EXPECT_NEAR(line.endWidth(), 0.92f, 1e-4f);
        EXPECT_EQ(line.position(1), (Vec3{4.0f, 2.0f, 0.0f}));
        if (removeEnd) {
            engine::Destroy(&owner);
            driver.Step(2);  // t = 0.33 s
            EXPECT_FALSE(self);
        } else {
            driver.Step(7);  // t = 0.48 s
            EXPECT_TRUE(self);
            driver.Step();  // t = 0.51 s
            EXPECT_FALSE(self);
        }
    }
}

// ---- The healing light.

class HealingLightTest : public EffectsTest {
protected:
    static constexpr float kLife = 0.8f;
    static constexpr engine::Color kOuter{0.2f, 0.9f, 0.4f, 0.8f};
    static constexpr engine::Color kInner{1.0f, 0.95f, 0.7f, 1.0f};

    // A healing light under a holder turned by 30 degrees.
    game::HealingLight& MakeLight() {
        Object& holder = rt().CreateObject("Holder");
        holder.transform().SetLocalRotation(30.0f);
        Object& o = rt().CreateObject("Heal", &holder);
        o.transform().SetLocalRotation(10.0f);
        auto& light = o.AddComponent<game::HealingLight>();
        light.LifeTime = kLife;
        auto& outer = rt().CreateObject("Outer", &o).AddComponent<engine::SpriteRenderer>();
        outer.SetColor(kOuter);
        auto& inner = rt().CreateObject("Inner", &o).AddComponent<engine::SpriteRenderer>();
        inner.SetColor(kInner);
        light.OuterLight = &outer;
        light.InnerLight = &inner;
        return light;
    }
};

TEST_F(HealingLightTest, TheLightsWidenNarrowAndFadeWithTheTimeSinceTheFirstFrame) {
    game::HealingLight& light = MakeLight();
    const engine::Ref<Object> self = &light.object();
    driver.Step();  // the first frame: t = 0
    int frames = 0;
    for (const int at : {0, 5, 11, 22}) {
        driver.Step(at - frames);
        frames = at;
        const float t = static_cast<float>(at) * static_cast<float>(kFrame);
        const float rate = t / kLife;
        const float rate2 = (kLife - t) / kLife;
        SCOPED_TRACE(t);
        ASSERT_TRUE(self);
        EXPECT_NEAR(light.transform().rotation(), 0.0f, 1e-4f);
        const Vec3 outer = light.OuterLight->transform().localScale();
        EXPECT_NEAR(outer.x, 1.0f + 2.0f * rate, 1e-4f);
        EXPECT_FLOAT_EQ(outer.y, 15.0f);
        const Vec3 inner = light.InnerLight->transform().localScale();
        EXPECT_NEAR(inner.x, 0.5f + rate2, 1e-4f);
        EXPECT_NEAR(inner.y, 30.0f + 5.0f * rate, 1e-3f);
        EXPECT_FLOAT_EQ(inner.z, 1.0f);
        const engine::Color o = light.OuterLight->color();
        const engine::Color i = light.InnerLight->color();
        EXPECT_EQ((engine::Color{o.r, o.g, o.b, kOuter.a}), kOuter);
        EXPECT_EQ((engine::Color{i.r, i.g, i.b, kInner.a}), kInner);
        EXPECT_NEAR(o.a, rate2, 1e-4f);
        EXPECT_NEAR(i.a, rate2, 1e-4f);
    }
    // t = 0.78 is still within the life of 0.8; t = 0.81 passes it and the light removes itself.
    driver.Step(4);
    ASSERT_TRUE(self);
    driver.Step();
    EXPECT_FALSE(self);
}

TEST_F(HealingLightTest, ALightWithoutItsSpritesStillEnds) {
    game::HealingLight& light = MakeLight();
    const engine::Ref<Object> self = &light.object();
    engine::Destroy(&light.OuterLight->object());
    engine::Destroy(&light.InnerLight->object());
    driver.Step(static_cast<int>(kLife / kFrame) + 3);
    EXPECT_FALSE(self);
}

// The heal and regeneration effects rise as a healing light, mirrored for an enemy or not.
TEST_F(HealingLightTest, TheHealEffectsCarryAHealingLight) {
    Object& listObject = rt().CreateObject("EffectManager");
    auto& list = listObject.AddComponent<game::EffectManager>();
    game::FillEffectList(list);
    for (const int number : {12, 16}) {
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(number * 10 + (mirrored ? 1 : 0));
            Object* effect = list.Spawn(number, {1.0f, 2.0f, 0.0f}, mirrored);
            ASSERT_NE(effect, nullptr);
            const auto* light = effect->GetComponent<game::HealingLight>();
            ASSERT_NE(light, nullptr);
            ASSERT_TRUE(light->OuterLight);
            ASSERT_TRUE(light->InnerLight);
            EXPECT_NE(light->OuterLight.get(), light->InnerLight.get());
            EXPECT_TRUE(light->OuterLight->picture());
            EXPECT_GT(light->LifeTime, 0.0f);
            const engine::Ref<Object> kept = effect;
            driver.Step(static_cast<int>(light->LifeTime / kFrame) + 3);
            EXPECT_FALSE(kept);
        }
    }
}

// ---- The particle rotation follower.

TEST_F(EffectsTest, FollowRotationPassesTheWorldAngleInDegreesToNewParticles) {
    Object& holder = rt().CreateObject("Holder");
    holder.transform().SetLocalRotation(20.0f);
    Object& from = rt().CreateObject("From", &holder);
    from.transform().SetLocalRotation(15.0f);
    Object& sparks = rt().CreateObject("Sparks");
    auto& particles = sparks.AddComponent<engine::ParticleEmitter>();
    particles.burstCount = 0;
    auto& follow = sparks.AddComponent<game::FollowRotation>();
    follow.fromTransform = &from;
    follow.myParticle = &particles;
    struct Case {
        float holder;
        float expected;
    };
    for (const Case c : {Case{20.0f, 35.0f}, Case{-60.0f, -45.0f}, Case{165.0f, 180.0f}}) {
        SCOPED_TRACE(c.holder);
        holder.transform().SetLocalRotation(c.holder);
        driver.Step();
        EXPECT_NEAR(particles.startRotation, c.expected, 1e-3f);
        particles.Emit(1);
        EXPECT_NEAR(particles.particles().back().rotation, c.expected, 1e-3f);
    }
    // Without its source it keeps the last angle.
    engine::Destroy(&holder);
    driver.Step(2);
    EXPECT_NEAR(particles.startRotation, 180.0f, 1e-3f);
}

// The trailed missiles turn their after-images the way the missile's picture points.
TEST_F(EffectsTest, AMissilesTrailFollowsItsPicture) {
    Object& listObject = rt().CreateObject("ProjectileManager");
    auto& list = listObject.AddComponent<game::ProjectileManager>();
    game::FillProjectileList(list);
    Object* shot = engine::Instantiate(list.Projectiles[2], nullptr);
    ASSERT_NE(shot, nullptr);
    const auto* follow = shot->GetComponentInChildren<game::FollowRotation>(true);
    ASSERT_NE(follow, nullptr);
    ASSERT_TRUE(follow->fromTransform);
    ASSERT_TRUE(follow->myParticle);
    shot->transform().SetLocalRotation(90.0f);
    driver.Step();
    EXPECT_NEAR(follow->myParticle->startRotation, follow->fromTransform->transform().rotation(), 1e-3f);
    EXPECT_NEAR(follow->myParticle->startRotation, 45.0f, 1e-3f);
}

// ---- The fitted balloon backing.

class TextBackingTest : public EffectsTest {
protected:
    testing_support::RecordingPainter painter;
    engine::DrawSystem draw{driver.runtime(), painter};
};

// The backing covers the words as drawn plus the margin on each side, stays level with them and
// hides without words.
TEST_F(TextBackingTest, TheBackingFitsTheDrawnWords) {
    rt().CreateObject("Camera").AddComponent<engine::Camera>();
    Object& balloon = rt().CreateObject("Balloon");
    auto& words = rt().CreateObject("Text", &balloon).AddComponent<engine::WorldText>();
    words.SetFontSize(30);
    Object& back = rt().CreateObject("Back", &balloon);
    auto& sprite = back.AddComponent<engine::SpriteRenderer>();
    sprite.SetPicture(std::make_shared<const engine::Picture>("back", 100, 50, nullptr));
    auto& backing = back.AddComponent<game::TextBacking>();
    backing.myText = &words;
    backing.myBack = &sprite;
    backing.Margin = {0.1f, 0.05f};

    // The recording painter measures a byte as half the text's height.
    for (const std::string text : {"abcd", "abcdefgh"}) {
        SCOPED_TRACE(text);
        words.SetText(text);
        driver.Step(2);
        const float wide = 0.3f * 0.5f * static_cast<float>(text.size());
        EXPECT_NEAR(words.drawnSize().x, wide, 0.01f);
        ASSERT_TRUE(sprite.enabled());
        EXPECT_NEAR(back.transform().localScale().x, (wide + 0.2f) / 1.0f, 0.02f);
        EXPECT_NEAR(back.transform().localScale().y, (0.3f + 0.1f) / 0.5f, 0.02f);
    }
    // A leaning holder leaves the words and their backing level.
    balloon.transform().SetLocalRotation(25.0f);
    driver.Step();
    EXPECT_NEAR(words.transform().rotation(), 0.0f, 1e-4f);
    EXPECT_NEAR(back.transform().rotation(), 0.0f, 1e-4f);
    words.SetText("");
    driver.Step(2);
    EXPECT_FALSE(sprite.enabled());
}

// ---- The skill object's links.

TEST_F(EffectsTest, ACharacterSkillsOwnerLinkClearsWithItsCaster) {
    Object& caster = rt().CreateObject("Caster");
    auto& fighter = caster.AddComponent<game::Player>();
    auto& skill = rt().CreateObject("Skill").AddComponent<game::CharacterSkill>();
    EXPECT_EQ(skill.Target, 0);
    skill.Owner = &fighter;
    skill.Target = 2;
    engine::Destroy(&caster);
    driver.Step();
    EXPECT_FALSE(skill.Owner);
    EXPECT_EQ(skill.Target, 2);
}

}  // namespace
