#include <gtest/gtest.h>

#include <string>

#include "battle/Character.h"
#include "guild/GuildHallTestScene.h"
#include "widgets/MessageBox.h"

namespace {

using game::GS;
using guild_test::GuildHallScene;

// The party panel left by its own ways into battle, and the hall's main panel shown on the return:
// the panel's row of battle buttons must go with the panel and leave the main panel's buttons free.
class PartyPanelAfterBattle : public GuildHallScene {
protected:
    void SetUp() override {
        StartHall();
        player().StageLimit[0] = 14;
        player().Party_3_Open = true;
        player().Party_4_Open = true;
        // Every story seen, so that the win brings no scene before the hall.
        for (std::size_t i = 0; i < player().EventOpen.size(); ++i)
            player().EventOpen[i] = true;
    }

    engine::Object& Named(engine::Object* parent, const char* path) {
        engine::Object* o = parent != nullptr ? parent->Find(path) : nullptr;
        EXPECT_NE(o, nullptr) << path;
        return o != nullptr ? *o : *hall().MainMenu;
    }
    void Press(engine::Object& o) {
        ASSERT_TRUE(o.activeInHierarchy()) << o.name();
        TapAt(Centre(o));
        driver.Step();
    }
    bool Waits(GS state, double seconds) {
        return driver.StepUntil([this, state] { return gm->GameState == state; }, Frames(seconds));
    }
    // Taps the OK or the Yes of every box that opens, up to ten.
    void AnswerBoxes(const char* button) {
        for (int i = 0; i < 10 && OpenBox() != nullptr; ++i) {
            game::MessageBox* box = OpenBox();
            if (!box->answered()) {
                engine::Object* set =
                    std::string(button) == "Yes" ? box->YesNoButtonSet.get() : box->OKButtonSet.get();
                if (set != nullptr && set->activeInHierarchy()) Press(Named(set, button));
            }
            driver.Step(Frames(0.5));
        }
    }

    // The party panel opened from the main panel with one member in box 1.
    void OpenPartyWithMember() {
        Press(Named(hall().MainMenu.get(), "PartyButton"));
        driver.Step(30);
        ASSERT_EQ(gm->GameState, GS::Party);
        TapSlot(1);
        driver.Step(3);
        TapBox(1);
        driver.Step(20);
        ASSERT_EQ(box(1).guildIndex, 1);
    }

    // The tap on the main panel's options button reaches it, not a stray party button above it.
    void ExpectOptionsTapReachesOptions() {
        engine::Object& options = Named(hall().MainMenu.get(), "OptionButton");
        ASSERT_TRUE(options.activeInHierarchy());
        TapAt(Centre(options));
        driver.Step(5);
        EXPECT_EQ(gm->GameState, GS::Option);
    }
    static bool Drawn(const engine::Object& o) {
        return o.activeInHierarchy() && o.transform().lossyScale().x > 0.0f;
    }
};

TEST_F(PartyPanelAfterBattle, BackInTheHallThePartyRowIsGoneAndTheOptionsButtonTakesTheTap) {
    OpenPartyWithMember();
    engine::Object& row = Named(hall().PartyBox.get(), "MissionButton");
    Press(row);
    ASSERT_TRUE(Waits(GS::Mission, 1.0));
    driver.Step(Frames(1.0));
    Press(Named(gm->Panel_Mission.get(), "Content/BattleButton"));
    driver.Step(Frames(0.5));
    AnswerBoxes("Yes");
    ASSERT_TRUE(Waits(GS::Battle, 3.0));
    ASSERT_TRUE(driver.StepUntil([this] { return gm->isBattleStarted; }, Frames(4.0)));
    for (const engine::Ref<game::Character>& enemy : gm->BossMob)
        if (enemy && enemy->isValid()) enemy->Die(0);
    SettleOutcome();
    // The reward boxes' OK, then the battle's leave button and its question.
    CloseBoxes();
    LeaveBattle();
    CloseBoxes();
    ASSERT_EQ(gm->GameState, GS::Guild);

    EXPECT_TRUE(Drawn(*hall().MainMenu));
    for (const char* name : {"MissionButton", "SpecialMissionButton", "DungeonButton"})
        EXPECT_FALSE(Drawn(Named(hall().PartyBox.get(), name))) << name;
    ExpectOptionsTapReachesOptions();
}

// The same way out without a battle: the mission screen left by the top bar's Home button.
TEST_F(PartyPanelAfterBattle, BackFromTheMissionScreenThePartyRowStaysAwayUntilThePanelIsShownAgain) {
    OpenPartyWithMember();
    Press(Named(hall().PartyBox.get(), "MissionButton"));
    ASSERT_TRUE(Waits(GS::Mission, 1.0));
    driver.Step(Frames(1.0));
    Press(Named(gm->Panel_Top.get(), "Bar/HomeButton"));
    ASSERT_TRUE(Waits(GS::Guild, 1.0));
    driver.Step(Frames(1.0));

    EXPECT_TRUE(Drawn(*hall().MainMenu));
    for (const char* name : {"MissionButton", "SpecialMissionButton", "DungeonButton"})
        EXPECT_FALSE(Drawn(Named(hall().PartyBox.get(), name))) << name;
    ExpectOptionsTapReachesOptions();
    // The party panel comes back whole when asked for again.
    driver.Back();
    ASSERT_TRUE(Waits(GS::Guild, 1.0));
    driver.Step(Frames(1.0));
    Press(Named(hall().MainMenu.get(), "PartyButton"));
    driver.Step(Frames(1.0));
    ASSERT_EQ(gm->GameState, GS::Party);
    for (const char* name : {"MissionButton", "SpecialMissionButton", "DungeonButton"})
        EXPECT_TRUE(Drawn(Named(hall().PartyBox.get(), name))) << name;
    EXPECT_TRUE(Drawn(box(1).object()));
    EXPECT_FALSE(Drawn(*hall().MainMenu));
}

}  // namespace
