/*
 * Runs the fighters' per-frame behaviour through the driver and checks what the frames change:
 * marks set by taps, drifting values, regeneration, cooldowns, the winner's hop, walking and lying
 * down. Setup leaves the battle not yet started, so a test sets isBattleStarted itself before it
 * expects frames to act. Where fighters must keep still, Freeze stuns them first; the hopping,
 * walking and falling tests leave them free. Elapsed time is counted in frames of 0.02 s.
 */
#include <cmath>

#include "battle/BattleFixture.h"
#include "engine/ui/Camera.h"

namespace battle_test {
namespace {

// The guild master and a member against two enemies. Everybody is stunned, so nobody walks or
// strikes, while drifts, regeneration, cooldowns and bars go on.
class BehaviourLoopTest : public BattleTest {
protected:
    void SetUp() override {
        AddPlayer(0, 0);
        AddPlayer(1, 1);
        AddEnemies(Stage(2, {1, 2}));
        SetUp2();
    }
    void Freeze() {
        for (game::Character* c : All())
            c->isStunned = true;
    }
    std::vector<game::Character*> All() { return {&P(0), &P(1), &E(0), &E(1)}; }
    // Adding 0.5 rounds to the nearest frame: without it, a quotient a hair below 105 for 2.1 s
    // would be cut to 104.
    int Frames(double seconds) const { return static_cast<int>(seconds / 0.02 + 0.5); }
    // The screen point of a fighter's body (its collider's middle).
    engine::Vec2 ScreenPoint(const game::Character& c) {
        const engine::Vec3 p = c.transform().position() + engine::Vec3{0.0f, -0.8f, 0.0f};
        return engine::Camera::main()->WorldToScreenPoint(p).xy();
    }
};

TEST_F(BehaviourLoopTest, TapsSetAndClearTheMainTarget) {
    Freeze();
    driver.Tap(ScreenPoint(E(0)));
    EXPECT_EQ(gm->mainTarget, -1);  // before the battle starts taps do nothing
    gm->isBattleStarted = true;
    driver.Tap(ScreenPoint(E(0)));
    // Enemy slots are coded from 10 up and party slots from 0, so this enemy gives 10 and the
    // member tapped later gives 1. A second tap on the same fighter clears the choice.
    EXPECT_EQ(gm->mainTarget, 10);
    EXPECT_EQ(Sounds(10), 1);
    EXPECT_TRUE(E(0).myTargetMark->enabled());
    EXPECT_FALSE(E(1).myTargetMark->enabled());
    EXPECT_TRUE(E(0).HPHighLight->enabled());
    driver.Tap(ScreenPoint(E(0)));
    EXPECT_EQ(gm->mainTarget, -1);
    EXPECT_EQ(Sounds(10), 1);  // clearing is silent
    driver.Tap(ScreenPoint(P(1)));
    EXPECT_EQ(gm->mainTarget, 1);
    EXPECT_EQ(Sounds(10), 2);
    // The mark goes in the frame its fighter falls.
    gm->mainTarget = 11;
    driver.Step();
    EXPECT_TRUE(E(1).myTargetMark->enabled());
    E(1).isDead = true;
    driver.Step();
    EXPECT_FALSE(E(1).myTargetMark->enabled());
}

TEST_F(BehaviourLoopTest, HasteAndDefenceChangesDriftBackWithTheirMarkers) {
    Freeze();
    gm->isBattleStarted = true;
    game::Player& member = P(1);
    // A WaitDelay below the base counts as haste. The gap of 0.1 must still be open after 2 s and
    // closed after 4.1 s, while the 5 points of defence need longer and are back by 10.1 s. The
    // comparisons with the base values show that a drift stops there without running past.
    member.WaitDelay = member.myData.WaitDelay - 0.1f;
    member.Speed = 9.0f;
    member.AttackDef = member.tempADF - 5.0f;
    driver.Step(Frames(2.0));
    EXPECT_TRUE(member.Buff_Haste_Effect->activeSelf());
    EXPECT_FALSE(member.Buff_Slow_Effect->activeSelf());
    EXPECT_TRUE(member.Buff_ADef_Down_Effect->activeSelf());
    EXPECT_FALSE(member.Buff_ADef_Up_Effect->activeSelf());
    driver.Step(Frames(2.1));
    EXPECT_FLOAT_EQ(member.WaitDelay, member.myData.WaitDelay);
    EXPECT_FLOAT_EQ(member.Speed, member.myData.MoveSpeed);
    EXPECT_FALSE(member.Buff_Haste_Effect->activeSelf());
    EXPECT_TRUE(member.Buff_ADef_Down_Effect->activeSelf());
    driver.Step(Frames(6.0));
    EXPECT_FLOAT_EQ(member.AttackDef, member.tempADF);
    EXPECT_FALSE(member.Buff_ADef_Down_Effect->activeSelf());
    // A raised magic defence shows the up marker.
    member.MagicDef = member.tempMDF + 1.0f;
    driver.Step();
    EXPECT_TRUE(member.Buff_MDef_Up_Effect->activeSelf());
}

TEST_F(BehaviourLoopTest, RegenerationAndCooldownsRunByTheirRates) {
    Freeze();
    gm->isBattleStarted = true;
    P(1).maxMP = 10.0f;
    P(1).nowMP = 0.0f;
    E(0).maxMP = 10.0f;
    E(0).nowMP = 0.0f;
    P(0).maxHP = 1000.0f;
    P(0).nowHP = 900.0f;
    P(1).maxHP = 1000.0f;
    P(1).nowHP = 900.0f;
    Record().BuffTime[1] = engine::Clock::Now().AddMinutes(10.0);
    P(0).SkillCount = {10.0f, 10.0f};
    P(1).SkillCount = {10.0f, 10.0f};
    driver.Step(Frames(4.0));
    EXPECT_GT(P(1).SkillCount[0], 0.0f);                  // at most 2 a second: not before 5 s
    EXPECT_LT(P(1).SkillCount[0], 10.0f - 3.2f + 1e-3f);  // at least 0.8 a second
    driver.Step(Frames(1.0) + 1);
    EXPECT_LE(P(0).SkillCount[0], 0.0f);  // the guild master's run at 2 a second
    driver.Step(Frames(5.0));
    // About 10 s have passed: 0.3 mana a second gives the member 3, the enemy gains none, and with
    // BuffTime[1] running the guild master is healed but the member is not. Three more seconds
    // would carry 980 to 1004, so the value stops at maxHP.
    EXPECT_NEAR(P(1).nowMP, 3.0f, 0.01f);
    EXPECT_FLOAT_EQ(E(0).nowMP, 0.0f);
    EXPECT_NEAR(P(0).nowHP, 980.0f, 0.5f);  // 8 a second for 10 s
    EXPECT_FLOAT_EQ(P(1).nowHP, 900.0f);
    driver.Step(Frames(3.0));
    EXPECT_FLOAT_EQ(P(0).nowHP, 1000.0f);
    EXPECT_LE(P(1).SkillCount[0], 0.0f);  // after 12.5 s at the latest
}

TEST_F(BehaviourLoopTest, TheWinnerHopsUntilTheFlagIsCleared) {
    gm->isBattleStarted = true;
    gm->isBattleEnded = true;
    P(1).GotLastHit = true;
    driver.Step(7);
    const float t = P(1).JumpTimer;
    // Seven frames make 0.14 s, so the height is 0.8 times sin(0.7), about 0.515, and the sprite
    // sits that far above its rest at -0.8. Clearing the flag resets the timer but leaves the
    // pitch as it was.
    EXPECT_NEAR(t, 0.14f, 1e-4);
    EXPECT_NEAR(P(1).SpritePitch.y, std::fabs(0.8f * std::sin(5.0f * t)), 1e-5);
    EXPECT_NEAR(P(1).mySprite->transform().localPosition().y, -0.8f + P(1).SpritePitch.y, 1e-5);
    const engine::Vec3 pitch = P(1).SpritePitch;
    P(1).GotLastHit = false;
    driver.Step();
    EXPECT_FLOAT_EQ(P(1).JumpTimer, 0.0f);
    EXPECT_EQ(P(1).SpritePitch, pitch);
}

TEST_F(BehaviourLoopTest, WalkingWaddlesAndLandsExactly) {
    game::Player& member = P(1);
    const engine::Vec3 start = member.transform().localPosition();
    member.MoveToPos(3.0f, start + engine::Vec3{1.0f, 0.0f, 0.0f});
    const float t = static_cast<float>(engine::Time::time());
    EXPECT_NEAR(member.transform().localRotation(), 8.0f * std::sin(8.0f * t * 3.0f) - 4.0f, 1e-4);
    EXPECT_NEAR(member.transform().localPosition().x, start.x + 0.06f, 1e-5);
    // One step short of the spot: it lands on it and stands upright.
    const engine::Vec3 spot = member.transform().localPosition() + engine::Vec3{0.05f, 0.0f, 0.0f};
    // One call covers 3 times 0.02, or 0.06, so a gap of 0.05 would be overshot if the step were
    // not cut short.
    member.MoveToPos(3.0f, spot);
    EXPECT_EQ(member.transform().localPosition(), spot);
    EXPECT_FLOAT_EQ(member.transform().localRotation(), 0.0f);
    // A stunned fighter does not walk.
    member.isStunned = true;
    member.MoveToPos(3.0f, start);
    EXPECT_EQ(member.transform().localPosition(), spot);
    // Arriving back at the spot ends the strike chain.
    member.isStunned = false;
    gm->isBattleStarted = true;
    member.transform().SetLocalPosition(member.TargetPosition);
    member.myState = game::AIState::Back;
    member.ComboCount = 3;
    member.AttackPostDelay = 0.2f;
    driver.Step();
    EXPECT_EQ(member.myState, game::AIState::Idle);
    EXPECT_EQ(member.ComboCount, 0);
    EXPECT_FLOAT_EQ(member.AttackPostDelay, 0.0f);
}

TEST_F(BehaviourLoopTest, AFallenPartyFighterLiesDown) {
    gm->isBattleStarted = true;
    P(1).maxHP = 100.0f;
    P(1).nowHP = 10.0f;
    P(1).Hit(0, 50.0f, 2, false, false, false);
    // Rotation and effect are set against the fallen state on purpose, so the frame itself has to
    // lay the body down and switch the effect off.
    P(1).transform().SetLocalRotation(0.0f);
    P(1).Buff_Vamp_Effect->SetActive(true);
    driver.Step();
    EXPECT_EQ(P(1).myState, game::AIState::Dead);
    EXPECT_FLOAT_EQ(P(1).transform().localRotation(), 90.0f);
    EXPECT_EQ(P(1).transform().localScale(), (engine::Vec3{0.6f, 1.0f, 1.0f}));
    EXPECT_FALSE(P(1).Buff_Vamp_Effect->activeSelf());
    EXPECT_EQ(P(1).myUI->ClassLabel->text(), game::GameManager::Str(162));
}

}  // namespace
}  // namespace battle_test
