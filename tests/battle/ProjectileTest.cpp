#include <vector>

#include "battle/BattleFixture.h"
#include "battle/DamageText.h"
#include "battle/ProjectileManager.h"

namespace battle_test {
namespace {

// Shots fired by hand at fighters that stand still (the battle has not started, so nobody moves).
class ProjectileTest : public BattleTest {
protected:
    void SetUp() override {
        AddPlayer(0, 0);
        AddPlayer(1, 1);
        AddEnemies(Stage(3, {1, 2, 3}));
        SetUp2();
        for (int slot = 0; slot < 3; ++slot) {
            E(slot).AttackDef = E(slot).MagicDef = 0.0f;
            E(slot).maxHP = E(slot).nowHP = 1000.0f;
        }
        P(1).CriticalRate = 0.0f;
    }

    // A shot from template `code` at the shooter's position, launched as the strike launches it.
    game::Projectile& Fire(game::Character& owner, game::Character* target, int code, float damage,
                           int kind = 0) {
        engine::Object* shot =
            engine::Instantiate(gm->myProjectiles->Projectiles[static_cast<std::size_t>(code)], fighterRoot);
        shot->transform().SetPosition(owner.transform().position());
        auto* p = shot->GetComponent<game::Projectile>();
        p->Owner = &owner;
        p->Target = target;
        p->isSplash = target == nullptr;
        p->Damage = damage;
        p->DamageType = kind;
        p->Do();
        return *p;
    }

    void Place(game::Character& f, engine::Vec3 p) { f.transform().SetLocalPosition(p); }
};

TEST_F(ProjectileTest, AStraightShotFollowsItsTargetAndHitsOnce) {
    Place(P(1), {0.0f, 0.0f, 0.0f});
    Place(E(0), {3.0f, 0.0f, 0.0f});
    game::Projectile& shot = Fire(P(1), &E(0), 2, 50.0f, 1);
    const engine::Ref<game::Projectile> ref = &shot;
    driver.Step();
    EXPECT_EQ(Sounds(2), 1);  // a magic shot without its own sound
    EXPECT_FLOAT_EQ(shot.originalDist, 3.0f);
    driver.Step(10);
    Place(E(0), {3.0f, 1.0f, 0.0f});  // the target steps aside: the shot turns after it
    ASSERT_TRUE(driver.StepUntil([&] { return !ref; }, 200));
    EXPECT_NEAR(E(0).nowHP, 1000.0f - 50.0f * 100.0f / 100.0f, 1e-3);
    EXPECT_EQ(Count<game::Projectile>(), 0);
}

TEST_F(ProjectileTest, AShotLaunchedCloseHitsOnItsFirstFrameOfFlight) {
    Place(P(1), {0.0f, 0.0f, 0.0f});
    Place(E(0), {0.1f, 0.0f, 0.0f});
    Fire(P(1), &E(0), 2, 50.0f);
    driver.Step(2);  // start, then the first frame of flight
    EXPECT_FLOAT_EQ(E(0).nowHP, 950.0f);
}

TEST_F(ProjectileTest, AnArcLandsWhereTheTargetStoodAndStillHitsIt) {
    Place(P(1), {0.0f, 0.0f, 0.0f});
    Place(E(0), {4.0f, 0.0f, 0.0f});
    game::Projectile& shot = Fire(P(1), &E(0), 6, 40.0f);
    ASSERT_EQ(shot.MoveType, game::Projectile::kArc);
    const engine::Ref<game::Projectile> ref = &shot;
    driver.Step();
    Place(E(0), {2.0f, 3.0f, 0.0f});
    float highest = 0.0f;
    while (ref) {
        highest = std::max(highest, shot.transform().position().y);
        driver.Step();
    }
    EXPECT_NEAR(highest, 1.0f, 0.05f);  // the hop rises one unit at its middle
    EXPECT_FLOAT_EQ(E(0).nowHP, 960.0f * 1.0f);
    EXPECT_TRUE(engine::Log::Contains("SinAngle = "));
}

// The hop ends exactly on its aim point at any distance; a rounding of its angle must not leave
// it hovering there until its life runs out.
TEST_F(ProjectileTest, AnArcLandsAndHitsAtEveryDistance) {
    Place(P(1), {0.0f, 0.0f, 0.0f});
    Place(E(0), {0.0f, 0.0f, 0.0f});
    const auto flyAll = [&](const std::vector<float>& distances) {
        const float hp = E(0).nowHP;
        std::vector<engine::Ref<game::Projectile>> shots;
        for (float d : distances) {
            game::Projectile& shot = Fire(P(1), &E(0), 6, 1.0f);
            // Launched from d to the left of the target: the aim is taken on the first frame.
            shot.transform().SetPosition(E(0).transform().position() - engine::Vec3{d, 0.0f, 0.0f});
            shots.emplace_back(&shot);
        }
        driver.Step();
        for (std::size_t i = 0; i < shots.size(); ++i)
            EXPECT_NEAR(shots[i]->originalDist, distances[i], 1e-4f) << distances[i];
        driver.Step(120);  // the longest flight lasts well under 2 s, its life 4 s
        std::vector<float> missed;
        for (std::size_t i = 0; i < shots.size(); ++i)
            if (shots[i]) missed.push_back(distances[i]);
        EXPECT_TRUE(missed.empty()) << missed.size() << " arcs still flying, the first at "
                                    << (missed.empty() ? 0.0f : missed[0]);
        EXPECT_FLOAT_EQ(E(0).nowHP, hp - static_cast<float>(distances.size()));
    };
    // Distances whose angle used to round just below the end of the hop.
    flyAll({1.28f, 1.30f, 2.56f, 2.60f, 4.0f});
    std::vector<float> sweep;
    for (int i = 50; i <= 500; ++i)
        sweep.push_back(static_cast<float>(i) * 0.01f);
    flyAll(sweep);
}

TEST_F(ProjectileTest, ASplashHitsEveryStandingEnemyWithOneCriticalRoll) {
    P(1).CriticalRate = 100.0f;
    P(1).CriticalMultiply = 3.0f;
    E(2).Die(1);
    game::Projectile& shot = Fire(P(1), nullptr, 2, 10.0f, 2);
    const engine::Ref<game::Projectile> ref = &shot;
    driver.Step();
    EXPECT_EQ(shot.TargetPos, game::Projectile::kPartySplashPoint);
    ASSERT_TRUE(driver.StepUntil([&] { return !ref; }, 300));
    EXPECT_FLOAT_EQ(E(0).nowHP, 970.0f);
    EXPECT_FLOAT_EQ(E(1).nowHP, 970.0f);
    EXPECT_FLOAT_EQ(E(3).nowHP, 0.0f);  // an empty slot is not hit
    EXPECT_TRUE(driver.runtime().FindObjectsOfType<game::DamageText>().back()->isCritical);
}

TEST_F(ProjectileTest, ShotsThatCannotArriveVanishWithoutDamage) {
    Place(P(1), {0.0f, 0.0f, 0.0f});
    Place(E(0), {3.0f, 0.0f, 0.0f});
    Place(E(1), {3.0f, 1.0f, 0.0f});
    Place(E(2), {3.0f, 2.0f, 0.0f});
    // A shot without speed lives 4 s.
    game::Projectile& still = Fire(P(1), &E(0), 2, 50.0f);
    still.Speed = 0.0f;
    const engine::Ref<game::Projectile> stillRef = &still;
    driver.Step(195);
    EXPECT_TRUE(stillRef);
    driver.Step(10);
    EXPECT_FALSE(stillRef);
    // A shot whose target is removed in flight.
    game::Projectile& lost = Fire(P(1), &E(1), 2, 50.0f);
    const engine::Ref<game::Projectile> lostRef = &lost;
    driver.Step(2);
    engine::Destroy(&E(1).object());
    driver.Step(2);
    EXPECT_FALSE(lostRef);
    // A shot whose shooter is removed in flight: nothing reads the gone owner's rates or slot.
    game::Projectile& orphan = Fire(P(0), &E(2), 2, 50.0f);
    const engine::Ref<game::Projectile> orphanRef = &orphan;
    driver.Step(2);
    engine::Destroy(&P(0).object());
    driver.Step(200);
    EXPECT_FALSE(orphanRef);
    EXPECT_FLOAT_EQ(E(0).nowHP, 1000.0f);
    EXPECT_FLOAT_EQ(E(2).nowHP, 1000.0f);
}

TEST_F(ProjectileTest, ATemplateSoundOverridesTheKindsSound) {
    game::Projectile& shot = Fire(P(1), &E(0), 2, 1.0f, 1);
    shot.SoundNum = 7;
    driver.Step();
    EXPECT_EQ(Sounds(7), 1);
    EXPECT_EQ(Sounds(2), 0);
    Fire(P(1), &E(0), 1, 1.0f, 0);
    driver.Step();
    EXPECT_EQ(Sounds(1), 1);
}

TEST_F(ProjectileTest, ARangedStrikeLaunchesItsRowsProjectile) {
    P(1).Projectile = 1;
    P(1).myTarget = 0;
    P(1).myState = game::AIState::Attack;
    P(1).ComboCount = 1;
    P(1).Attack(0.0f, 0, 0, 1.0f, 0, 1);
    ASSERT_EQ(Count<game::Projectile>(), 1);
    game::Projectile* shot = driver.runtime().FindObjectOfType<game::Projectile>();
    EXPECT_EQ(shot->Owner.get(), &P(1));
    EXPECT_EQ(shot->Target.get(), &E(0));
    EXPECT_FLOAT_EQ(shot->Damage, P(1).AttckPower);
    EXPECT_TRUE(shot->isInitialized);
    // A code past the list's end launches nothing.
    P(1).Projectile = game::kProjectileCount + 3;
    P(1).ComboCount = 1;
    P(1).AttackPostDelay = 0.0f;
    P(1).Attack(0.0f, 0, 0, 1.0f, 0, 1);
    EXPECT_EQ(Count<game::Projectile>(), 1);
}

}  // namespace
}  // namespace battle_test
