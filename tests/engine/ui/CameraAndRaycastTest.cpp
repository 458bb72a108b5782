/*
 * Checks three things by number: how a camera maps points between world, viewport and screen,
 * which 2D collider a point query returns, and how an emitter's particles move and die. The camera
 * and collider tests share a fixture that puts one camera on a 540 x 960 screen, and the expected
 * values follow from its position and size. Colliders are made and moved through their objects and
 * then queried directly, with no frame stepped in between. The particle test builds its own driver
 * and advances the emitter by calling Simulate itself.
 */
#include <gtest/gtest.h>

#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CircleCollider2D.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/Physics2D.h"
#include "engine/ui/UiTestScene.h"

#include "engine/Random.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// Members are built in the order they are declared, so the screen size is set before the driver
// exists, and rt is bound before the camera's initializer uses it. Keep that order when adding
// members.
class CameraMapping : public ::testing::Test {
protected:
    ui_test::ScopedScreen screen{540, 960};
    testing_support::HeadlessDriver driver;
    engine::Runtime& rt = driver.runtime();
    engine::Camera& camera = [this]() -> engine::Camera& {
        engine::Object& o = rt.CreateObject("camera");
        o.transform().SetPosition({2, -1, -10});
        auto& c = o.AddComponent<engine::Camera>();
        // 960 pixels over 8 units are 120 pixels a unit, and 540 / 120 gives the width. Centred on
        // (2, -1), the view runs from x -0.25 to 4.25 and from y -5 to 3.
        c.SetOrthographicSize(4);  // 8 units high, 4.5 wide
        return c;
    }();
};

TEST_F(CameraMapping, WorldViewportAndScreenPointsMapBothWays) {
    struct Case {
        Vec3 world;
        Vec3 viewport;
    };
    // Viewport x and y run from 0 to 1 across the view, and z is the distance from the camera at z
    // -10, so world z 5 becomes 15. For the last case x is (3.125 + 0.25) / 4.5 = 0.75 and y is (1
    // + 5) / 8 = 0.75.
    const Case cases[] = {
        {{2, -1, 0}, {0.5f, 0.5f, 10}},  // the camera's centre
        {{-0.25f, -5, 0}, {0, 0, 10}},   // bottom left
        {{4.25f, 3, 5}, {1, 1, 15}},     // top right, farther away
        {{3.125f, 1, 0}, {0.75f, 0.75f, 10}},
    };
    for (const Case& c : cases) {
        const Vec3 v = camera.WorldToViewportPoint(c.world);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-5);
        EXPECT_NEAR(v.y, c.viewport.y, 1e-5);
        EXPECT_NEAR(v.z, c.viewport.z, 1e-5);
        const Vec3 s = camera.WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.viewport.x * 540, 1e-3);
        EXPECT_NEAR(s.y, c.viewport.y * 960, 1e-3);
        // The screen point still carries its distance in z, which is what lets the way back
        // recover the world z as well.
        const Vec3 back = camera.ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, c.world.x, 1e-4);
        EXPECT_NEAR(back.y, c.world.y, 1e-4);
        EXPECT_NEAR(back.z, c.world.z, 1e-4);
    }
    EXPECT_FLOAT_EQ(camera.pixelsPerUnit(), 120.0f);
    EXPECT_EQ(engine::Camera::main(), &camera);
}

TEST_F(CameraMapping, RayCastFindsTheTopmostOfOverlappingColliders) {
    engine::Object& a = rt.CreateObject("a");
    a.transform().SetPosition({2, -1, 0});
    auto& box = a.AddComponent<engine::BoxCollider2D>();
    box.SetSize({2, 1});
    engine::Object& b = rt.CreateObject("b");
    b.transform().SetPosition({3, -1, 0});
    auto& circle = b.AddComponent<engine::CircleCollider2D>();
    circle.SetRadius(0.5f);

    // Where both overlap, the one enabled last is on top; alone each is found; nothing elsewhere.
    EXPECT_EQ(engine::Physics2D::Raycast({2.8f, -1}), &circle);
    EXPECT_EQ(engine::Physics2D::RaycastAll({2.8f, -1}).size(), 2u);
    EXPECT_EQ(engine::Physics2D::Raycast({1.2f, -1}), &box);
    EXPECT_EQ(engine::Physics2D::Raycast({3.4f, -1}), &circle);
    EXPECT_EQ(engine::Physics2D::Raycast({2, 0}), nullptr);

    // Nearer the camera wins over enabling order.
    a.transform().SetPosition({2, -1, -1});
    // The box is now 9 units from the camera and the circle still 10, so the box wins although it
    // was enabled first.
    EXPECT_EQ(engine::Physics2D::Raycast({2.8f, -1}), &box);

    // Taps on the screen at 120 pixels a unit: 132 pixels right of the centre is x 3.1 (the circle
    // only), 72 pixels is x 2.6 (both; the box is nearer).
    EXPECT_EQ(engine::Physics2D::RaycastScreen({270 + 132, 480}), &circle);
    EXPECT_EQ(engine::Physics2D::RaycastScreen({270 + 72, 480}), &box);

    // Disabling the component and deactivating its object both take a collider out of the queries.
    // With the box gone the circle is found again, and with both gone nothing is.
    box.SetEnabled(false);
    EXPECT_EQ(engine::Physics2D::Raycast({2.8f, -1}), &circle);
    b.SetActive(false);
    EXPECT_EQ(engine::Physics2D::Raycast({2.8f, -1}), nullptr);
}

TEST_F(CameraMapping, CollidersTurnAndScaleWithTheirObject) {
    engine::Object& o = rt.CreateObject("o");
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    box.SetSize({4, 1});
    box.SetOffset({1, 0});
    // With the offset the box spans x -1 to 3 and y -0.5 to 0.5 before it is turned.
    EXPECT_TRUE(box.OverlapPoint({2.9f, 0}));
    EXPECT_FALSE(box.OverlapPoint({0, 0.9f}));
    o.transform().SetRotation(90);  // the long side now runs up
    // The offset turns with the box, which now spans y -1 to 3 and x -0.5 to 0.5. An offset left
    // unturned would put (0, 2.9) outside.
    EXPECT_TRUE(box.OverlapPoint({0, 2.9f}));
    EXPECT_FALSE(box.OverlapPoint({2.9f, 0}));

    engine::Object& c = rt.CreateObject("c");
    c.transform().SetLocalScale({-3, 1, 1});  // mirrored and wide
    auto& circle = c.AddComponent<engine::CircleCollider2D>();
    // The points lie along y, where the scale is 1, yet the circle must reach between 1.4 and 1.6.
    // Its radius therefore follows the widest axis, taken without its sign, and it stays a circle
    // instead of becoming an ellipse.
    EXPECT_TRUE(circle.OverlapPoint({0, 1.4f}));
    EXPECT_FALSE(circle.OverlapPoint({0, 1.6f}));
}

TEST(ParticleEmitter, BurstLivesItsLifetimeAndLeavesTheGameRandomAlone) {
    testing_support::HeadlessDriver driver(0.1);
    engine::Random::Seed(7);
    const std::uint32_t expected = engine::Random::Next();
    // Seeding again restarts the same sequence. If the burst below drew from this generator, the
    // next number would no longer be the expected one.
    engine::Random::Seed(7);

    engine::Object& o = driver.runtime().CreateObject("sparks");
    o.transform().SetPosition({1, 2, 0});
    auto& e = o.AddComponent<engine::ParticleEmitter>();  // bursts on enabling
    ASSERT_EQ(e.particles().size(), 10u);
    EXPECT_EQ(e.particles()[0].position, (Vec3{1, 2, 0}));
    EXPECT_EQ(engine::Random::Next(), expected);

    e.startLifetime = 0.5f;
    e.burstCount = 4;
    e.startRotation = 45;
    e.angularSpeed = 100;
    e.startSpeed = 0;
    e.gravity = 10;
    // Drops the ten particles of the burst on enabling, so that the counts below belong to the new
    // burst.
    e.Clear();
    e.Play();
    // One step of 0.2 s turns 45 + 100 * 0.2 = 65 degrees and brings the speed to -2. The new
    // speed then moves the particle, 2 - 2 * 0.2 = 1.6; moving it with the old speed would leave
    // it at 2.
    e.Simulate(0.2f);
    ASSERT_EQ(e.particles().size(), 4u);
    EXPECT_FLOAT_EQ(e.particles()[0].rotation, 65.0f);
    EXPECT_FLOAT_EQ(e.particles()[0].velocity.y, -2.0f);
    EXPECT_NEAR(e.particles()[0].position.y, 1.6f, 1e-5);
    // The age is now 0.51 s, just past the lifetime of 0.5.
    e.Simulate(0.31f);
    EXPECT_TRUE(e.particles().empty());
    EXPECT_FALSE(e.isAlive());

    // A steady rate after the burst while the duration lasts.
    e.burstCount = 0;
    e.emissionRate = 10;
    e.duration = 1;
    e.startLifetime = 5;
    e.Play();
    EXPECT_TRUE(e.isPlaying());
    // 1.2 s pass but emission stops after 1 s, so 10 a second give 10 particles and not 12. The
    // lifetime of 5 s keeps the early ones from dying before the count.
    for (int i = 0; i < 12; ++i)
        e.Simulate(0.1f);
    EXPECT_EQ(e.particles().size(), 10u);
    EXPECT_FALSE(e.isPlaying());
}

}  // namespace
