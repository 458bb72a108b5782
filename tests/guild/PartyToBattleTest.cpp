#include <gtest/gtest.h>

#include <string>

#include "battle/Character.h"
#include "guild/GuildHallTestScene.h"
#include "guild/PartyDropBand.h"
#include "screens/MissionMenu.h"
#include "support/NamedCase.h"
#include "widgets/MessageBox.h"

namespace {

using game::GS;
using guild_test::GuildHallScene;

// A member put into party box 1 by a player, then the mission screen and the battle that follows.
class PartyToBattle : public GuildHallScene {
protected:
    void OpenParty() {
        StartHall();
        player().StageLimit[0] = 14;
        player().Party_3_Open = true;
        player().Party_4_Open = true;
        EnterParty();
    }
    float BandMiddle(int k) const {
        return (game::PartyDropBand::kFrom[k] + game::PartyDropBand::kHeight / 2.0f) * gm->ScreenRatio;
    }
    // The mission screen, then its battle button; waits for the fighters to stand.
    void StartBattle() {
        gm->OnMissionButton();
        driver.Step(30);
        gm->nowArea = 0;
        gm->nowStage = 0;
        gm->currentStageData = gm->Stages->AreaTable(0)->Stage(0);
        gm->OnBattleButton();
        ASSERT_TRUE(driver.StepUntil([this] { return gm->GameState == GS::Battle; }, Frames(2.5)));
        ASSERT_TRUE(driver.StepUntil([this] { return gm->isBattleStarted; }, Frames(3.0)));
    }
};

struct PlaceCase {
    const char* name;
    bool drag;  // the portrait dragged into box 1's band; otherwise tapped, then box 1 tapped
};
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class PartyDuringReveal : public PartyToBattle, public ::testing::WithParamInterface<PlaceCase> {};

// After a roster redraw with its message the portraits are revealed one after another; a member
// taken into the party before its portrait is revealed used to leave its box with the placeholder
// or a shuffled picture of another member and no name, which the mission screen copied, while the
// battle fielded the real member.
TEST_P(PartyDuringReveal, AMemberTakenBeforeItsRevealShowsItsOwnPictureInTheBoxAndOnTheMissionScreen) {
    OpenParty();
    gm->OnGuildButton();
    driver.Step(30);
    hall().ReloadGuildCharacters(true);
    driver.Step(Frames(0.5));
    ASSERT_NE(OpenBox(), nullptr);
    OpenBox()->GetButton(0);
    driver.Step(2);
    gm->OnPartyButton();
    driver.Step(10);
    // The last slot is revealed 1.1 s after the draw: it still shows the placeholder.
    const int s = hall().SlotCount() - 1;
    ASSERT_EQ(slot(s).myName->text(), "");
    const int row = slot(s).setIndex;
    const std::string name = "Member " + std::to_string(row) + " en";
    if (GetParam().drag) {
        DragSlotTo(s, BandMiddle(1));
    } else {
        TapSlot(s);
        driver.Step(3);
        TapBox(1);
        driver.Step(3);
    }
    ASSERT_EQ(box(1).dataIndex, row);
    EXPECT_EQ(box(1).NameLabel->text(), name);
    const auto* own = box(1).IconImage->picture().get();
    EXPECT_NE(own, hall().QuestionImage.get());
    // The slot shuffles no more, and the reveal's end changes neither picture.
    driver.Step(Frames(0.1));
    EXPECT_EQ(slot(s).myImage->picture().get(), own);
    driver.Step(Frames(1.5));
    EXPECT_EQ(slot(s).myName->text(), name);
    EXPECT_EQ(slot(s).myImage->picture().get(), own);
    EXPECT_EQ(box(1).IconImage->picture().get(), own);

    StartBattle();
    EXPECT_EQ(gm->myMissionMenu->PartyIcon[1]->picture().get(), own);
    EXPECT_EQ(gm->myMissionMenu->PartyName[1]->text(), name);
    const game::Character* fighter = gm->Party[1].get();
    ASSERT_NE(fighter, nullptr);
    EXPECT_EQ(fighter->setIndex, row);
    EXPECT_EQ(fighter->myName, name);
}

INSTANTIATE_TEST_SUITE_P(Table, PartyDuringReveal,
                         ::testing::Values(PlaceCase{"Tapped", false}, PlaceCase{"Dragged", true}),
                         testing_support::CaseName());

}  // namespace
