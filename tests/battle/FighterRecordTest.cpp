#include <cmath>
#include <map>
#include <set>

#include "battle/BattleFixture.h"

namespace battle_test {
namespace {

// A row with distinct stats, so that each factor shows in its own column.
services::JsonRows::Row StatRow(const std::string& name, int basicLevel = 0) {
    // Hit points come out as BaseHP + GrowHP x level, so level 101 gives 100 + 10 x 101 = 1110.
    // Mana and powers grow by a factor g = 1 + (level - 1) / 100, which is 1.5 at level 51.
    return CharaRow(name, {{"Level", std::to_string(basicLevel)},
                           {"BaseHP", "100"},
                           {"GrowHP", "10"},
                           {"maxMP", "40"},
                           {"Attack", "20"},
                           {"Magic", "30"},
                           {"Range", "0.2"},
                           {"Pdef", "10"},
                           {"Mdef", "20"},
                           {"S1Param", "50"},
                           {"Size", "1.5"},
                           {"Image", "3"}});
}

class FighterRecordTest : public BattleTest {};

// One row of input and the stats it must yield. The fields down to special are written into the
// record, the manager or the SetMyData call; those from level on are compared with the fighter.
struct StatCase {
    const char* name;
    int type;     // table code
    int row;      // row id (an EnemyId for code 2)
    int mylevel;  // enemies only
    int memberLevel;
    int classLevel;
    int bossCount;
    int nowArea;
    int special;
    int level;
    float maxHP, maxMP, attack, magic, attackDef, skill, scale;
};

// Enemy defence grows five times more slowly than the powers: at level 9 it is 10 x (1 + 8 / 500)
// = 10.16, while attack is 20 x 1.08 = 21.6. Members and the guild master use the full factor for
// defence too. Body scale is the row's Size 1.5 x 2.2 = 3.3, or 1.5 x 5 = 7.5 on the Sunday
// mission.
TEST_F(FighterRecordTest, SetMyDataDerivesTheLevelAndStatsByTableAndMission) {
    SetHeroes({StatRow("Knight")});
    SetMembers({StatRow("Archer")});
    SetMonsters({StatRow("Slime", 1), StatRow("Orc", 2), StatRow("Bat", 0)});
    const StatCase cases[] = {
        // A member at level 1 takes the row's values; at 101 g is 2; at 151 the skill factor stops at 2.
        {"member L1", 0, 0, 0, 1, 1, 1, 0, 0, 1, 110, 40, 20, 30, 10, 50, 3.3f},
        {"member L101", 0, 0, 0, 101, 1, 1, 0, 0, 101, 1110, 80, 40, 60, 20, 100, 3.3f},
        {"member L151", 0, 0, 0, 151, 1, 1, 0, 0, 151, 1610, 100, 50, 75, 25, 100, 3.3f},
        {"guild master L51", 1, 0, 0, 1, 51, 1, 0, 0, 51, 610, 60, 30, 45, 15, 75, 3.3f},
        // Campaign enemies: 8 + 1 stays 9 among four; 8 + 2 becomes 10 - (10 div 6) x 3 = 7.
        {"enemy 9 of 4", 2, 0, 8, 1, 1, 4, 0, 0, 9, 190, 43.2f, 21.6f, 32.4f, 10.16f, 54, 3.3f},
        {"enemy 10 of 4", 2, 1, 8, 1, 1, 4, 0, 0, 7, 170, 42.4f, 21.2f, 31.8f, 10.12f, 53, 3.3f},
        // A lone enemy of 12: no thinning, then 12 + 12 div 5 = 14; powers raised to the level.
        {"lone enemy 12", 2, 2, 12, 1, 1, 1, 0, 0, 14, 240, 45.2f, 22.6f, 33.9f, 10.26f, 56.5f, 3.3f},
        // A special mission (nowArea -1) keeps 20 among three.
        {"special enemy 20", 2, 2, 20, 1, 1, 3, -1, 0, 20, 300, 47.6f, 23.8f, 35.7f, 10.38f, 59.5f, 3.3f},
        // The Sunday mission: powers and mana doubled, the skill factor uncapped, body scale 5.
        {"sunday enemy 51", 2, 2, 51, 1, 1, 3, -1, 8, 51, 610, 120, 60, 90, 11, 75, 7.5f},
        // The stage level stands in for a missing mylevel; powers below the level are raised to it.
        {"stage level enemy", 2, 2, 0, 1, 1, 3, -1, 0, 30, 400, 51.6f, 30, 38.7f, 10.58f, 64.5f, 3.3f},
    };
    // Slot 0 holds the guild master and slot 1 a member, so that table codes 1 and 0 each have a
    // fighter to work on.
    AddPlayer(0, 0);
    AddPlayer(1, 0);
    AddEnemies(Stage(1, {0}));
    driver.Step();
    for (const StatCase& c : cases) {
        SCOPED_TRACE(c.name);
        Record().AllGuildLevel[0] = c.memberLevel;
        Record().Level = c.classLevel;
        gm->bossCount = c.bossCount;
        gm->nowArea = c.nowArea;
        gm->SpecialType = c.special;
        // The stage is copied, changed and swapped in, so the object that currentStageData pointed
        // to keeps its own StageLevel. The 30 matters in the last case, whose mylevel is 0: g is
        // 1.29, attack 25.8 is raised to 30, and magic 38.7 already exceeds the level.
        auto stage = std::make_shared<game::StageSet>(*gm->currentStageData);
        stage->StageLevel = 30;
        gm->currentStageData = stage;
        game::Character& f = c.type == 2 ? static_cast<game::Character&>(E(0))
                                         : static_cast<game::Character&>(P(c.type == 1 ? 0 : 1));
        // An assertion rather than an expectation, since a refused row would leave the previous
        // case's stats in place and the checks below would compare those.
        ASSERT_TRUE(f.SetMyData(c.row, c.type, c.mylevel));
        EXPECT_EQ(f.level, c.level);
        EXPECT_FLOAT_EQ(f.maxHP, c.maxHP);
        EXPECT_NEAR(f.maxMP, c.maxMP, 1e-3);
        EXPECT_NEAR(f.AttckPower, c.attack, 1e-3);
        EXPECT_NEAR(f.MagicPower, c.magic, 1e-3);
        EXPECT_NEAR(f.AttackDef, c.attackDef, 1e-3);
        // tempADF is the base that Reset later restores AttackDef from, so both must start equal.
        EXPECT_FLOAT_EQ(f.tempADF, f.AttackDef);
        EXPECT_NEAR(f.SkillParam[0], c.skill, 1e-3);
        EXPECT_NEAR(f.mySprite->transform().localScale().x, c.scale, 1e-4);
        EXPECT_FLOAT_EQ(f.AttackRange, 0.5f);  // the row's 0.2 is raised
        EXPECT_EQ(f.setIndex, c.row);
    }
}

// One integer names a row in one of three tables: 0 and up are monsters, -1 - r is member row r,
// and -100 - r is hero row r. So -102 means hero row 2. People are flipped because they face the
// other way as enemies.
TEST_F(FighterRecordTest, EnemyIdsPickTheTableAndMirrorPeople) {
    AddEnemies(Stage(1, {0}));
    driver.Step();
    game::Enemy& e = E(0);
    const struct {
        int id;
        std::string picture;
        bool mirrored;
    } cases[] = {{3, "BossSpriteData/0.png", false},
                 {-1, "NPCSpriteData/0.png", true},
                 {-100, "HeroSpriteData/0.png", true},
                 {-102, "HeroSpriteData/0.png", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(e.SetMyData(c.id, game::Character::kEnemyTable, 1));
        EXPECT_EQ(e.mySprite->picture()->name(), c.picture);
        EXPECT_EQ(e.mySprite->flipX(), c.mirrored);
        EXPECT_EQ(e.myShadow->picture(), e.mySprite->picture());
    }
    // A row outside its table leaves the fighter as it was.
    EXPECT_FALSE(e.SetMyData(kMonsterRows, game::Character::kEnemyTable, 1));
    // Member row kMemberRows is one past the table's end, so the call must refuse it. The last
    // accepted id, -102, then has to be still in setIndex.
    EXPECT_FALSE(e.SetMyData(-1 - kMemberRows, game::Character::kEnemyTable, 1));
    EXPECT_EQ(e.setIndex, -102);
}

TEST_F(FighterRecordTest, OnlyTheSpouseRowShowsTheSpousePicture) {
    AddPlayer(0, 0);
    AddPlayer(1, 11);
    driver.Step();
    EXPECT_EQ(P(1).Image, 0);
    // The same row 11 showed picture 0 before this; it is the match with EngagedNPC that turns it
    // into 34, and only once SetMyData runs again.
    Record().EngagedNPC = 11;
    ASSERT_TRUE(P(1).SetMyData(11, game::Character::kMemberTable, 0));
    EXPECT_EQ(P(1).Image, 34);
    EXPECT_EQ(P(1).mySprite->picture()->name(), "NPCSpriteData/34.png");
    ASSERT_TRUE(P(1).SetMyData(10, game::Character::kMemberTable, 0));
    EXPECT_EQ(P(1).Image, 0);
    // The modulo keeps the row inside the hero table. A hero row must not pick up the spouse
    // picture, which belongs to the member table.
    ASSERT_TRUE(P(0).SetMyData(11 % kHeroRows, game::Character::kHeroTable, 0));
    EXPECT_EQ(P(0).Image, 0);
}

TEST_F(FighterRecordTest, ChangeMyDataKeepsHitPointsInProportionAndNeverLowersThem) {
    SetHeroes({CharaRow("Old", {{"BaseHP", "600"}, {"maxMP", "10"}}), CharaRow("Big", {{"BaseHP", "1000"}}),
               CharaRow("Small", {{"BaseHP", "400"}}),
               CharaRow("Mid", {{"BaseHP", "800"}, {"maxMP", "40"}})});
    AddPlayer(0, 0);
    driver.Step();
    game::Player& master = P(0);
    // A hero's level is read from ClassLevel at the target row, so each row used here needs an
    // entry.
    Record().ClassLevel.assign(kHeroRows, 1);
    const struct {
        float nowHP, maxHP;
        int to;
        float expectNow, expectMax;
    } cases[] = {{300, 600, 1, 500, 1000}, {300, 600, 2, 300, 400}, {900, 1000, 3, 900, 900}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        master.nowHP = c.nowHP;
        master.maxHP = c.maxHP;
        master.ChangeMyData(c.to, game::Character::kHeroTable);
        EXPECT_FLOAT_EQ(master.nowHP, c.expectNow);
        EXPECT_FLOAT_EQ(master.maxHP, c.expectMax);
        EXPECT_EQ(master.setIndex, c.to);
    }
    // Mana: 5 of 10 becomes 20 of 40; an old maximum of 0 leaves the mana alone.
    master.nowMP = 5;
    master.maxMP = 10;
    master.ChangeMyData(3, game::Character::kHeroTable);
    EXPECT_FLOAT_EQ(master.nowMP, 20.0f);
    EXPECT_FLOAT_EQ(master.maxMP, 40.0f);
    master.nowMP = 7;
    // With an old maximum of 0 there is no proportion to keep, and dividing by it would spoil the
    // mana.
    master.maxMP = 0;
    master.ChangeMyData(3, game::Character::kHeroTable);
    EXPECT_FLOAT_EQ(master.nowMP, 7.0f);
}

// At level 101 the powers grow by 1 + 100 / 200 = 1.5, where SetMyData would use 2. Mana, defence
// and the skill parameter still double.
TEST_F(FighterRecordTest, ChangeMyDataScalesPowersAtHalfTheSlope) {
    SetHeroes({StatRow("Knight"), StatRow("Mage")});
    AddPlayer(0, 0);
    driver.Step();
    Record().ClassLevel.assign(kHeroRows, 1);
    Record().ClassLevel[1] = 101;
    game::Player& master = P(0);
    master.SkillCount = {80.0f, 0.5f};
    master.ChangeMyData(1, game::Character::kHeroTable);
    EXPECT_EQ(master.level, 101);
    // The change also writes the new class's level back to the record.
    EXPECT_EQ(Record().Level, 101);
    EXPECT_FLOAT_EQ(master.AttckPower, 30.0f);  // 1.5 x 20
    EXPECT_FLOAT_EQ(master.MagicPower, 45.0f);
    EXPECT_FLOAT_EQ(master.maxMP, 80.0f);  // 2 x 40
    EXPECT_FLOAT_EQ(master.AttackDef, 20.0f);
    EXPECT_FLOAT_EQ(master.SkillParam[0], 100.0f);
    EXPECT_EQ(master.ClassName, "Guild Master");
    // A count above the new cooldown (0 in these rows) is lowered to it; one below stays.
    EXPECT_FLOAT_EQ(master.SkillCount[0], 0.0f);
}

TEST_F(FighterRecordTest, PartyFightersTakeRowOrderAndLabelsFromTheirBoxes) {
    Record().AllGuildLevel[2] = 7;
    AddPlayer(0, 0);
    AddPlayer(1, 2, 3);
    AddPlayer(2, -1);
    driver.Step(2);
    EXPECT_TRUE(P(0).initialized);
    EXPECT_TRUE(P(0).isPlayer);
    EXPECT_FLOAT_EQ(P(0).SmiteCounter, 3.0f);
    EXPECT_EQ(P(1).orderIndex, 3);
    EXPECT_EQ(P(1).level, 7);
    EXPECT_EQ(P(1).myUI->NameLabel->text(), "Member2");
    EXPECT_EQ(P(1).myUI->ClassLabel->text(), "Member2 class  Lv 7");
    EXPECT_EQ(P(1).myUI->HPLabel->text(), "100 / 100");
    // Order 3 with all pitches 0: (-2.0, 1.9, -1.1).
    EXPECT_FLOAT_EQ(P(1).TargetPosition.x, -2.0f);
    EXPECT_FLOAT_EQ(P(1).TargetPosition.y, 1.9f);
    EXPECT_NEAR(P(1).TargetPosition.z, -1.1f, 1e-6);
    // An empty box keeps its fighter hidden, down and not set up.
    EXPECT_FALSE(P(2).initialized);
    EXPECT_TRUE(P(2).isDead);
    EXPECT_FALSE(P(2).mySprite->enabled());
    // Order 5, outside the table, stands at (-3, 0, -3).
    P(2).orderIndex = 5;
    P(2).SetPosition(false);
    EXPECT_FLOAT_EQ(P(2).TargetPosition.x, -3.0f);
    EXPECT_FLOAT_EQ(P(2).TargetPosition.y, 0.0f);
    // The truncated HP read-out and an empty MP fill for a row without mana.
    P(1).nowHP = 57.9f;
    P(1).maxHP = 120.0f;
    P(1).UpdateUI();
    EXPECT_EQ(P(1).myUI->HPLabel->text(), "57 / 120");
    EXPECT_FLOAT_EQ(P(1).myUI->MPFill->transform().localScale().x, 0.0f);
    // The read-outs are refreshed every frame: one written over meanwhile shows the numbers again,
    // and a change of the damage dealt shows at once.
    P(1).myUI->HPLabel->SetText("written over");
    P(1).DamageDeal = 41;
    P(1).UpdateUI();
    EXPECT_EQ(P(1).myUI->HPLabel->text(), "57 / 120");
    EXPECT_EQ(P(1).myUI->DamageDeal->text(), "Dmg: 41");
    P(1).nowHP = 12.0f;
    P(1).UpdateUI();
    EXPECT_EQ(P(1).myUI->HPLabel->text(), "12 / 120");
}

TEST_F(FighterRecordTest, EnemiesStandInTheFormationOfTheirStage) {
    const struct {
        int count;
        int slot;
        float x, y;
    } cases[] = {
        {1, 0, 1.2f, 1.9f}, {2, 0, 1.8f, 1.9f}, {2, 1, 1.2f, 2.6f}, {4, 2, 1.0f, 2.6f}, {4, 3, 0.6f, 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + "/" + std::to_string(c.slot));
        const engine::Vec2 p = game::Enemy::Formation(c.count, 3 - c.slot);
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.y, c.y);
    }
    AddEnemies(Stage(1, {4}));
    SetUp2();
    EXPECT_TRUE(E(0).initialized);
    EXPECT_FALSE(E(1).initialized);
    EXPECT_TRUE(E(1).isDead);
    EXPECT_FLOAT_EQ(E(0).transform().localPosition().x, 1.2f);
    // A lone enemy uses the large bar.
    EXPECT_TRUE(bars->bigBossHPUI->activeSelf());
    EXPECT_EQ(E(0).NameLabel.get(), bars->bigBossHPUI->GetChild(2)->GetComponent<engine::Text>());
    EXPECT_EQ(E(0).NameLabel->text(), "Monster4");
    // The HP read-out follows every frame: a hit shows at once, and a read-out written over
    // meanwhile shows the number again.
    engine::Text& hp = *E(0).HPLabel;
    const std::string full = hp.text();
    EXPECT_EQ(full, std::to_string(static_cast<long long>(E(0).maxHP)));
    E(0).nowHP = 7.6f;
    driver.Step();
    EXPECT_EQ(hp.text(), "7");
    hp.SetText("written over");
    driver.Step();
    EXPECT_EQ(hp.text(), "7");
    E(0).nowHP = -3.0f;
    driver.Step();
    EXPECT_EQ(hp.text(), "0");
}

TEST_F(FighterRecordTest, StageRowsDrawShiftedEnemyIds) {
    game::StageSet s = Stage(2, {0, 12});
    // A Random of 3 shifts the id by 0 to 2 places, away from zero: 12 reaches 14, and 0 goes down
    // to -2. With 200 draws, missing one of three evenly drawn ids is practically impossible.
    s.Random = 3;
    std::set<int> slot0, slot1;
    for (int i = 0; i < 200; ++i) {
        slot0.insert(game::Enemy::DrawEnemyId(s, 0));
        slot1.insert(game::Enemy::DrawEnemyId(s, 1));
    }
    EXPECT_EQ(slot0, (std::set<int>{0, -1, -2}));
    EXPECT_EQ(slot1, (std::set<int>{12, 13, 14}));
    s = Stage(4, {5, 6, 7, 8});
    // A Random of 1 leaves the ids unshifted, so what varies is the column drawn. For slot 2, the
    // first column's 5 comes up 40% of the time and the slot's own 7 only 20%.
    s.Random = 1;
    std::map<int, int> drawn;
    for (int i = 0; i < 5000; ++i)
        ++drawn[game::Enemy::DrawEnemyId(s, 2)];
    EXPECT_EQ(drawn.size(), 4u);
    EXPECT_NEAR(drawn[5] / 5000.0, 0.4, 0.03);
    // Over 5000 draws the standard deviation of such a share is below 0.007, so a band of 0.03
    // does not fail by chance.
    EXPECT_NEAR(drawn[7] / 5000.0, 0.2, 0.03);
}

}  // namespace
}  // namespace battle_test
