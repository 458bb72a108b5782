#include "battle/BattleFixture.h"

namespace battle_test {
namespace {

class EnemyTest : public BattleTest {};

TEST_F(EnemyTest, DungeonFloorsRaiseTheLevelsAndTheMastersKillsScore) {
    gm->isDungeonAttack = true;
    gm->nowArea = -1;  // no campaign thinning
    Record().DungeonLevel = 5;
    Record().NowScore = 30;
    AddPlayer(0, 0);
    AddPlayer(1, 1);
    game::StageSet s = Stage(2, {1, 2}, 4);
    // Stage's 4 is the first slot's level and Mob2Level the second's: 4 + 2 x 5 = 14 and 6 + 2 x 5
    // = 16.
    s.Mob2Level = 6;
    AddEnemies(s);
    Begin();
    EXPECT_EQ(E(0).level, 14);  // the slot's level column + 2 x the floor
    EXPECT_EQ(E(1).level, 16);
    // The argument to Die is the killer's slot. The member kills first, so the later rise from 30
    // to 40 can come only from the master's kill.
    E(1).Die(1);
    EXPECT_EQ(Record().NowScore, 30);  // a member's kill scores nothing
    E(0).Die(0);
    EXPECT_EQ(Record().NowScore, 40);
    EXPECT_TRUE(gm->GotSuccess);  // anyone's last hit wins a floor
}

TEST_F(EnemyTest, TheDeathAnimationThinsTheBodyAndHidesItsParts) {
    AddPlayer(0, 0);
    AddEnemies(Stage(2, {1, 2}));
    Begin();
    // Enemy slots are targeted as 10 + slot, so 10 marks E(0) and lights its highlight on the next
    // step.
    gm->mainTarget = 10;
    driver.Step();
    EXPECT_TRUE(E(0).HPHighLight->enabled());
    const engine::Vec3 start = E(0).transform().localPosition();
    E(0).Die(0);
    EXPECT_TRUE(E(0).corDie.IsRunning());
    EXPECT_EQ(Sounds(15), 1);
    driver.Step(30);
    EXPECT_GT(E(0).transform().localPosition().y, start.y);  // it rises while it thins
    EXPECT_LT(E(0).transform().localScale().x, 1.0f);
    driver.Step(30);
    EXPECT_FALSE(E(0).corDie.IsRunning());
    EXPECT_FALSE(E(0).mySprite->enabled());
    EXPECT_FALSE(E(0).HPHighLight->enabled());
    EXPECT_FALSE(E(0).NameTag->object().activeSelf());
    // Death leaves the slot set up; isValid turns false while initialized stays true.
    EXPECT_TRUE(E(0).initialized);
    EXPECT_FALSE(E(0).isValid());
}

TEST_F(EnemyTest, AZombieRisesInAFreeSlotWithTheFourEnemyFormation) {
    SetMembers({CharaRow("Fallen", {{"BaseHP", "50"}, {"GrowHP", "5"}, {"Race", "2"}, {"Image", "7"}})});
    AddPlayer(0, 0);
    AddEnemies(Stage(1, {4}));
    Begin();
    ASSERT_FALSE(E(3).initialized);
    const int count = gm->bossCount;
    game::Enemy& zombie = E(3);
    zombie.InitializeZombie(*members->Row(0), 10, {-1.0f, 2.0f, -1.0f});
    EXPECT_TRUE(zombie.isZombie);
    EXPECT_TRUE(zombie.isValid());
    EXPECT_EQ(zombie.Race, 3);
    EXPECT_EQ(gm->bossCount, count + 1);
    EXPECT_FLOAT_EQ(zombie.maxHP, 100.0f);
    EXPECT_FLOAT_EQ(zombie.nowHP, 100.0f);
    EXPECT_EQ(zombie.mySprite->picture()->name(), "NPCSpriteData/7.png");
    EXPECT_TRUE(zombie.mySprite->flipX());
    EXPECT_EQ(zombie.orderIndex, 0);
    EXPECT_FLOAT_EQ(zombie.TargetPosition.x, 0.6f);  // order 0 of the four-enemy formation
    EXPECT_FLOAT_EQ(zombie.TargetPosition.y, 2.0f);
    EXPECT_EQ(zombie.transform().localPosition(), (engine::Vec3{-1.0f, 2.0f, -1.0f}));
    EXPECT_EQ(zombie.NameLabel.get(), bars->BossHPUIs[3]->GetChild(2)->GetComponent<engine::Text>());
    EXPECT_EQ(zombie.NameLabel->text(), "Fallen");
    // It walks from where it rose to its spot, tinted.
    bool reached = false;
    for (int frame = 0; frame < 200 && !reached; ++frame) {
        driver.Step();
        reached = zombie.transform().localPosition() == zombie.TargetPosition;
    }
    EXPECT_TRUE(reached);
    EXPECT_EQ(zombie.mySprite->color(), (engine::Color{0.8f, 0.6f, 1.0f, 1.0f}));
}

TEST_F(EnemyTest, ResetPreparesAPartyFighterForTheNextFloor) {
    AddPlayer(0, 0);
    AddPlayer(1, 1);
    AddEnemies(Stage(1, {1}));
    Begin();
    game::Player& member = P(1);
    member.nowHP = 250.0f;  // above the row's 110: lowered to it
    member.WaitDelay = 3.0f;
    member.AttackDef = member.tempADF + 4.0f;
    member.GotLastHit = true;
    member.myState = game::AIState::Back;
    member.Reset();
    EXPECT_FLOAT_EQ(member.nowHP, member.maxHP);
    EXPECT_FLOAT_EQ(member.WaitDelay, member.myData.WaitDelay);
    EXPECT_FLOAT_EQ(member.AttackDef, member.tempADF);
    EXPECT_FALSE(member.GotLastHit);
    EXPECT_EQ(member.myState, game::AIState::Idle);
    EXPECT_TRUE(member.RemoveBuff);
    EXPECT_TRUE(member.RemoveDeBuff);
    // Eleven steps of 0.02 s make 0.22 s, just past the time for which both removal flags stay
    // raised.
    driver.Step(11);  // 0.2 s
    EXPECT_FALSE(member.RemoveBuff);
    EXPECT_FALSE(member.RemoveDeBuff);
}

}  // namespace
}  // namespace battle_test
