#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "flow/FlowTestScene.h"
#include "progress/RecordCodes.h"
#include "screens/TempleMenu.h"

namespace {

class Temple : public flow_test::MainSceneTest {
protected:
    void SetUp() override {
        StartInGuild();
        driver.Step();
        // Forty flags cover classes 0 to 39, the highest number in the tree table below; they are
        // written by index without a range check.
        player().ClassMaster.assign(40, false);
    }

    // The temple as a scene would set it up: nine slots of a button with a picture, a name and a cost.
    game::TempleMenu& Build() {
        engine::Object& root = rt.CreateObject("Temple");
        game::TempleMenu& temple = root.AddComponent<game::TempleMenu>();
        // A slot's picture is an image of its own under the button, apart from the image on the
        // button itself; ClassImage refers to the picture.
        for (std::size_t i = 0; i < game::TempleMenu::kSlots; ++i) {
            engine::Object& button = rt.CreateObject("Slot", &root);
            button.AddComponent<engine::Image>();
            engine::Object& picture = rt.CreateObject("Picture", &button);
            temple.ClassImage[i] = &picture.AddComponent<engine::Image>();
            temple.ClassName[i] = &rt.CreateObject("Name", &button).AddComponent<engine::Text>();
            temple.ClassCost[i] = &rt.CreateObject("Cost", &button).AddComponent<engine::Text>();
            temple.ClassButton[i] = &button;
        }
        // The list holds the addresses of the menu's references, so the assignment fills the
        // menu's own fields and not copies.
        for (engine::Ref<engine::Text>* text :
             {&temple.SmiteLevelUp, &temple.SmiteLevelUpCost, &temple.SmiteLevelUpDescription,
              &temple.SmiteStockUpCost, &temple.SmiteStockUpDescription, &temple.RebirthCost,
              &temple.SmiteStockUp, &temple.Rebirth, &temple.RebirthDescription})
            *text = &rt.CreateObject("Text", &root).AddComponent<engine::Text>();
        return temple;
    }

    void Master(std::initializer_list<int> classes) {
        for (int c : classes)
            player().ClassMaster[static_cast<std::size_t>(c)] = true;
    }
};

TEST_F(Temple, TheTreeFollowsTheMasteries) {
    // In slots a 0 marks an empty place. The last slot holds the current class for every class but
    // 0; for class 0 it is empty or 39.
    struct Case {
        int current;
        std::vector<int> mastered;
        std::array<int, 9> slots;
        int levelNeeded;
    };
    // Some classes need several masteries together. For class 1, mastering 5 alone adds nothing
    // and 5 with 7 opens 13, while 7, 9 and 11 without 5 again add nothing.
    const std::vector<Case> cases = {
        {0, {}, {1, 2, 3, 4, 0, 0, 0, 0, 0}, 10},
        {0, {19, 21, 23, 25, 35}, {1, 2, 3, 4, 27, 30, 33, 36, 39}, 10},
        {1, {}, {5, 6, 0, 0, 0, 0, 0, 0, 1}, 20},
        {1, {5}, {5, 6, 0, 0, 0, 0, 0, 0, 1}, 20},
        {1, {5, 7}, {5, 6, 13, 0, 0, 0, 0, 0, 1}, 20},
        {1, {7, 11, 9}, {5, 6, 0, 0, 0, 0, 0, 0, 1}, 20},
        {1, {6, 8, 12, 10, 14}, {5, 6, 13, 14, 15, 19, 0, 0, 1}, 20},
        {2, {8, 5, 11, 9, 17}, {7, 8, 13, 17, 16, 21, 0, 0, 2}, 20},
        {3, {10, 6, 12, 7, 18}, {9, 10, 15, 18, 16, 23, 0, 0, 3}, 20},
        {4, {11, 5, 9, 8, 14}, {11, 12, 14, 18, 17, 25, 0, 0, 4}, 20},
        {5, {}, {0, 0, 0, 0, 0, 0, 0, 0, 5}, 60},
        {6, {}, {0, 0, 0, 0, 0, 0, 0, 0, 6}, 30},
        {19, {}, {0, 0, 20, 0, 0, 0, 0, 0, 19}, 30},
        {28, {}, {0, 0, 29, 0, 0, 0, 0, 0, 28}, 60},
        {33, {}, {0, 0, 34, 0, 0, 0, 0, 0, 33}, 30},
        {34, {}, {0, 0, 35, 0, 0, 0, 0, 0, 34}, 60},
        {39, {}, {0, 0, 0, 0, 0, 0, 0, 0, 39}, 60},
    };
    game::TempleMenu& temple = Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        // Cleared for each case, otherwise masteries of earlier rows would open slots in later
        // ones.
        player().ClassMaster.assign(40, false);
        for (int m : c.mastered)
            player().ClassMaster[static_cast<std::size_t>(m)] = true;
        player().Class = c.current;
        // Level 1 is below every levelNeeded in the table: the slots are offered by mastery alone,
        // and the level only counts when a button is pressed.
        player().Level = 1;
        temple.SetNextClass();
        EXPECT_EQ(temple.NextClassIndex, c.slots);
        EXPECT_EQ(temple.LevelNeeded, c.levelNeeded);
    }
}

TEST_F(Temple, AClassChangeNeedsTheLevelAndTheGold) {
    player().Class = 1;
    player().Level = 10;
    player().Gold = 5000;
    game::TempleMenu& temple = Build();
    // Right after creation every class needs level 10.
    EXPECT_EQ(temple.LevelNeeded, 10);
    EXPECT_EQ(temple.NextClassIndex[8], 1);
    // The update works out the level again for the current class, and class 1 needs 20, not the
    // starting 10.
    temple.UpdateUI();
    EXPECT_EQ(temple.LevelNeeded, 20);
    // Each limit is tried one below and then exactly on it: level 19 and 4999 gold are refused,
    // level 20 with 5000 gold passes and leaves 0. A refusal leaves the class as it was.
    player().Level = 19;
    temple.ButtonClassChage(0);
    EXPECT_EQ(player().Class, 1);
    player().Level = 20;
    player().Gold = 4999;
    temple.ButtonClassChage(0);
    EXPECT_EQ(player().Class, 1);
    player().Gold = 5000;
    temple.ButtonClassChage(0);
    EXPECT_EQ(player().Class, 5);
    EXPECT_EQ(player().Gold, 0);
    // The class that was left becomes mastered, not the new one, and its flag is in the local save
    // at once.
    EXPECT_TRUE(player().ClassMaster[1]);
    EXPECT_EQ(gm->MustSave, 1);
    EXPECT_EQ(LocalValue("nClassMaster_1"), "True");
    // The slot of the current class reads its label; empty slots are hidden.
    temple.UpdateUI();
    EXPECT_EQ(temple.ClassCost[8]->text(), Text(game::TempleMenu::kCurrentClassText));
    EXPECT_FALSE(temple.ClassButton[0]->activeSelf());
}

TEST_F(Temple, RebirthRaisesTheCapAndSurvivesARestart) {
    player().Class = 29;
    player().Level = 80;
    const int cap = player().MaxLevel;
    game::TempleMenu& temple = Build();
    player().Gold = 49999;
    temple.ButtonRebirth(0);
    EXPECT_EQ(player().Class, 29);
    player().Gold = 52000;
    temple.ButtonRebirth(0);
    EXPECT_EQ(player().Class, 0);
    EXPECT_EQ(player().MaxLevel, cap + 10);
    EXPECT_EQ(player().Gold, 2000);
    EXPECT_TRUE(player().ClassMaster[29]);
    EXPECT_EQ(temple.NextClassIndex[8], 39);
    // Slot 8 looks available whatever the gold; pressing it still needs 5000.
    EXPECT_EQ(temple.ClassImage[8]->color(), engine::Color::White());
    temple.ButtonClassChage(8);
    EXPECT_EQ(player().Class, 0);
    EXPECT_EQ(LocalValue("nMaxLevel"), std::to_string(cap + 10));

    // A restart reads the paid cap and the masteries back (the hero table's classes only).
    player().ClassMaster.assign(player().ClassMaster.size(), false);
    player().ClassMaster[2] = true;
    player().SaveTemple();
    player().MaxLevel = 200;
    player().ClassMaster.assign(player().ClassMaster.size(), false);
    player().Load();
    EXPECT_EQ(player().MaxLevel, cap + 10);
    EXPECT_TRUE(player().ClassMaster[2]);

    // A cap past what a level record holds (a damaged save or cloud copy) reads as the highest one.
    player().MaxLevel = 2147483647;
    player().SaveTemple();
    player().Load();
    EXPECT_EQ(player().MaxLevel, game::RecordCodes::kMaxCodeLevel);
}

TEST_F(Temple, OlderSavesKeepTheBaseCapAndTheSmiteLineUsesTheRealDamage) {
    services.saves().Delete("nMaxLevel");
    player().Load();
    EXPECT_EQ(player().MaxLevel, game::PlayerData::kBaseMaxLevel);
    player().SmiteLevel = 3;
    player().maxSmite = 5;
    game::TempleMenu& temple = Build();
    temple.UpdateUI();
    const auto& texts = *game::StringStore_Google::one;
    // The offering line, a line break, then the damage line.
    EXPECT_EQ(temple.SmiteLevelUpDescription->text(),
              texts.SetStr(239) + "\r\n" + texts.SetStr(232, std::string("460"), std::string("480")));
    EXPECT_EQ(temple.SmiteStockUpCost->text(), texts.SetStr(211, std::string("10000")));
    EXPECT_EQ(temple.SmiteLevelUp->text(), texts.SetStr(231, std::string("5")));
    EXPECT_EQ(temple.RebirthCost->text(), texts.SetStr(211, std::string("50000")));
}

}  // namespace
