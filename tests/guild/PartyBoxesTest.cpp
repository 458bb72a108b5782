#include <gtest/gtest.h>

#include <string>

#include "engine/RecordingAudio.h"
#include "guild/GuildHallTestScene.h"
#include "guild/PartyDropBand.h"
#include "support/NamedCase.h"
#include "widgets/MessageBox.h"

namespace {

using game::GS;
using guild_test::GuildHallScene;

class PartyBoxes : public GuildHallScene {
protected:
    // The hall with the four boxes open and their notices already given.
    void OpenParty(int width = 1080, int height = 1920) {
        engine::Screen::SetSize(width, height);
        StartHall();
        player().StageLimit[0] = 14;
        player().Party_3_Open = true;
        player().Party_4_Open = true;
        EnterParty();
        ratio = gm->ScreenRatio;
    }
    // The middle of battle order k's drop band on this screen.
    float BandMiddle(int k) const {
        return (game::PartyDropBand::kFrom[k] + game::PartyDropBand::kHeight / 2.0f) * ratio;
    }
    int Plays(int clip) const {
        return static_cast<int>(sound.audio.Count(engine::RecordingAudio::Call::Kind::PlayClip, clip));
    }
    bool Lit(int k) { return box(k).isReadySelection && box(k).BackLight->activeSelf(); }

    // Party box k dragged to the height y, with time to glide.
    void DragBoxTo(int k, float y) { DragFrom(Centre(box(k).object()), y, 19); }

    float ratio = 1.0f;
};

// ---- Dragging a member in, by screen shape.

struct ScreenCase {
    const char* name;
    int width;
    int height;
};
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class PartyDrop : public PartyBoxes, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(PartyDrop, ADraggedPortraitJoinsTheBoxOfTheBandItIsReleasedIn) {
    OpenParty(GetParam().width, GetParam().height);
    EXPECT_FLOAT_EQ(ratio, static_cast<float>(GetParam().height) / 1920.0f);
    // Every box rests inside the band of its battle order, below the dismiss line.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(game::PartyDropBand::OrderAt(Centre(box(k).object()).y, ratio), k) << k;
        EXPECT_LT(Centre(box(k).object()).y, game::PartyDropBand::kDismissLine * ratio) << k;
    }
    const int before = Plays(32);
    DragSlotTo(3, BandMiddle(2));
    EXPECT_EQ(box(2).guildIndex, 3);
    EXPECT_EQ(box(2).dataIndex, slot(3).setIndex);
    EXPECT_EQ(box(2).NameLabel->text(), slot(3).myName->text());
    EXPECT_TRUE(slot(3).PartyText->activeSelf());
    EXPECT_FALSE(hall().isSelectable[3]);
    EXPECT_EQ(Plays(32), before + 1);
    // The portrait went back to its place.
    driver.Step();
    EXPECT_NEAR(SlotCentre(3).y, Centre(*hall().CharacterFolder->GetChild(4)).y, 0.5f);

    // A drop on an assigned box replaces its member, who becomes selectable again.
    DragSlotTo(4, BandMiddle(2));
    EXPECT_EQ(box(2).guildIndex, 4);
    EXPECT_TRUE(hall().isSelectable[3]);
    EXPECT_FALSE(slot(3).PartyText->activeSelf());

    // Outside every band, and on the hero's box, nothing changes.
    DragSlotTo(5, BandMiddle(0));
    DragSlotTo(5, 100.0f * ratio);
    for (int k = 0; k < 4; ++k)
        EXPECT_NE(box(k).guildIndex, 5) << k;
    EXPECT_EQ(box(0).dataIndex, player().Class);
}

INSTANTIATE_TEST_SUITE_P(Table, PartyDrop,
                         ::testing::Values(ScreenCase{"Reference", 1080, 1920},
                                           ScreenCase{"HalfSize", 540, 960}, ScreenCase{"Tall", 1080, 2400}),
                         testing_support::CaseName());

// A member dragged from one box's band into another's moves: it never sits in two boxes (the
// battle would field it twice and charge its stamina twice).
TEST_F(PartyBoxes, AMemberDraggedIntoAnotherBoxLeavesTheOneItHeld) {
    OpenParty();
    DragSlotTo(3, BandMiddle(1));
    DragSlotTo(5, BandMiddle(2));
    ASSERT_EQ(box(1).guildIndex, 3);
    ASSERT_EQ(box(2).guildIndex, 5);
    // Into the empty box 3, then onto box 2, whose member it replaces.
    DragSlotTo(3, BandMiddle(3));
    EXPECT_EQ(box(3).guildIndex, 3);
    EXPECT_FALSE(box(1).isAssigned);
    EXPECT_EQ(box(1).dataIndex, -1);
    EXPECT_EQ(box(1).NameLabel->text(), "");
    DragSlotTo(3, BandMiddle(2));
    EXPECT_EQ(box(2).guildIndex, 3);
    EXPECT_FALSE(box(3).isAssigned);
    EXPECT_EQ(box(3).dataIndex, -1);
    EXPECT_TRUE(hall().isSelectable[5]);
    EXPECT_FALSE(hall().isSelectable[3]);
    EXPECT_TRUE(slot(3).PartyText->activeSelf());
    int holding = 0;
    for (int k = 0; k < 4; ++k)
        holding += box(k).isAssigned && box(k).guildIndex == 3 ? 1 : 0;
    EXPECT_EQ(holding, 1);
    // One tap takes it out of the party altogether.
    TapSlot(3);
    for (int k = 1; k < 4; ++k)
        EXPECT_FALSE(box(k).isAssigned) << k;
    EXPECT_TRUE(hall().isSelectable[3]);
    EXPECT_FALSE(slot(3).PartyText->activeSelf());
}

TEST_F(PartyBoxes, AnExhaustedMemberIsRedCannotBeDraggedAndLeavesItsBox) {
    OpenParty();
    DragSlotTo(2, BandMiddle(1));
    ASSERT_EQ(box(1).guildIndex, 2);
    slot(2).Stamina = 0;
    driver.Step();
    // It leaves on the next frame.
    EXPECT_EQ(box(1).dataIndex, -1);
    EXPECT_FALSE(slot(2).PartyText->activeSelf());
    auto* portrait = hall().CharacterFolder->GetChild(2)->GetChild(0)->GetComponent<engine::Image>();
    EXPECT_EQ(portrait->color(), (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    DragSlotTo(2, BandMiddle(1));
    EXPECT_EQ(box(1).dataIndex, -1);
    EXPECT_EQ(hall().FocusIndex, 2);  // the press still focuses it
}

// The member who left its box for want of stamina is free again: once rested, a tap lights the
// empty boxes and a tapped box takes it (a stale "in the party" mark used to turn the tap into a
// dismissal of nobody).
TEST_F(PartyBoxes, AMemberWhoLeftExhaustedIsChosenByATapOnceRested) {
    OpenParty();
    DragSlotTo(2, BandMiddle(1));
    ASSERT_EQ(box(1).guildIndex, 2);
    ASSERT_FALSE(hall().isSelectable[2]);
    hall().ConsumeStaminaOne(2, 1000);
    driver.Step();
    ASSERT_FALSE(box(1).isAssigned);
    EXPECT_TRUE(hall().isSelectable[2]);

    hall().RecoverGuildCharacters(100);
    driver.Step();
    TapSlot(2);
    for (int k = 1; k < 4; ++k)
        EXPECT_TRUE(Lit(k)) << k;
    TapBox(1);
    driver.Step(20);
    EXPECT_EQ(box(1).guildIndex, 2);
    EXPECT_EQ(box(1).dataIndex, slot(2).setIndex);
    EXPECT_FALSE(hall().isSelectable[2]);
    EXPECT_TRUE(slot(2).PartyText->activeSelf());
}

// Out of sight (the hall's main screen after a mission screen, the party panel faded out but
// still standing) the boxes do nothing from frame to frame; a member who runs out of stamina
// still leaves its box on the next frame, and the boxes move again once the panel is back.
TEST_F(PartyBoxes, HiddenBoxesRestYetAnExhaustedMemberLeavesOnTheNextFrame) {
    OpenParty();
    DragSlotTo(2, BandMiddle(1));
    DragSlotTo(3, BandMiddle(2));
    ASSERT_EQ(box(1).guildIndex, 2);
    ASSERT_EQ(box(2).guildIndex, 3);
    gm->OnMissionButton();
    driver.Step(60);
    gm->OnGuildButtonNoSave();
    driver.Step(30);
    ASSERT_EQ(gm->GameState, GS::Guild);
    ASSERT_TRUE(box(1).object().activeInHierarchy());
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(box(k).isActiveAndEnabled()) << k;

    hall().ConsumeStaminaOne(2, 1000);
    EXPECT_EQ(box(1).guildIndex, 2);
    EXPECT_TRUE(slot(2).PartyText->activeSelf());
    driver.Step();
    EXPECT_EQ(box(1).dataIndex, -1);
    EXPECT_FALSE(box(1).isAssigned);
    EXPECT_FALSE(slot(2).PartyText->activeSelf());
    EXPECT_EQ(box(2).guildIndex, 3);  // a member with stamina stays
    EXPECT_TRUE(slot(3).PartyText->activeSelf());
    driver.Step(5);
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(box(k).isActiveAndEnabled()) << k;

    // Back on the party screen the boxes follow a drag again: box 2 swaps down with box 3.
    EnterParty();
    DragBoxTo(2, BandMiddle(3));
    EXPECT_EQ(box(2).orderIndex, 3);
    EXPECT_EQ(box(3).orderIndex, 2);
    EXPECT_NEAR(box(2).transform().localPosition().y, game::PartyUIBox::kRestPositions[3].y, 0.5f);
    EXPECT_NEAR(box(3).transform().localPosition().y, game::PartyUIBox::kRestPositions[2].y, 0.5f);
}

// ---- Tapping members and boxes.

TEST_F(PartyBoxes, ATappedMemberLightsTheEmptyBoxesAndATappedBoxTakesIt) {
    OpenParty();
    TapSlot(4);
    for (int k = 1; k < 4; ++k)
        EXPECT_TRUE(Lit(k)) << k;
    TapBox(3);
    driver.Step(20);
    EXPECT_EQ(box(3).guildIndex, 4);
    for (int k = 1; k < 4; ++k)
        EXPECT_FALSE(Lit(k)) << k;
    // A tap on a member in the party takes it out.
    TapSlot(4);
    EXPECT_EQ(box(3).dataIndex, -1);
    EXPECT_TRUE(hall().isSelectable[4]);
}

struct ChooserCase {
    const char* name;
    int slot;     // the slot tapped after the member
    int stamina;  // its stamina
};
void PrintTo(const ChooserCase& c, std::ostream* os) {
    *os << c.name;
}

class PartyChooser : public PartyBoxes, public ::testing::WithParamInterface<ChooserCase> {};

TEST_P(PartyChooser, TheHeroOrAnExhaustedMemberTappedAfterTheBoxesLitLeavesThemEmpty) {
    const ChooserCase& c = GetParam();
    OpenParty();
    slot(c.slot).Stamina = c.stamina;
    TapSlot(4);
    ASSERT_TRUE(Lit(1));
    TapSlot(c.slot);
    for (int k = 1; k < 4; ++k)
        EXPECT_FALSE(Lit(k)) << k;
    TapBox(1);
    driver.Step(20);
    for (int k = 1; k < 4; ++k) {
        EXPECT_EQ(box(k).dataIndex, -1) << k;
        EXPECT_EQ(box(k).guildIndex, 0) << k;
    }
    // Even a direct placement refuses them.
    hall().SetPartyCharacter(1, c.slot, 1);
    EXPECT_EQ(box(1).dataIndex, -1);
}

INSTANTIATE_TEST_SUITE_P(Table, PartyChooser,
                         ::testing::Values(ChooserCase{"Hero", 0, 100}, ChooserCase{"Exhausted", 6, 0}),
                         testing_support::CaseName());

TEST_F(PartyBoxes, WithFourBoxesAssignedATappedMemberLightsNoBox) {
    OpenParty();
    for (int k = 1; k < 4; ++k)
        hall().SetPartyCharacter(k, k, k);
    TapSlot(6);
    for (int k = 1; k < 4; ++k)
        EXPECT_FALSE(Lit(k)) << k;
}

// ---- Dragging boxes.

TEST_F(PartyBoxes, DraggingABoxSwapsOrdersOrDismissesItsMember) {
    OpenParty();
    hall().SetPartyCharacter(1, 3, 1);
    hall().SetPartyCharacter(2, 4, 2);

    // Released in its own band: nothing, no sound.
    const int sounds = Plays(32);
    DragBoxTo(1, BandMiddle(1));
    EXPECT_EQ(box(1).orderIndex, 1);
    EXPECT_EQ(Plays(32), sounds);

    // Released in box 2's band: the two swap battle orders and glide to their new places.
    DragBoxTo(1, BandMiddle(2));
    EXPECT_EQ(box(1).orderIndex, 2);
    EXPECT_EQ(box(2).orderIndex, 1);
    EXPECT_EQ(box(1).transform().localPosition(), game::PartyUIBox::kRestPositions[2]);
    EXPECT_EQ(box(2).transform().localPosition(), game::PartyUIBox::kRestPositions[1]);
    EXPECT_EQ(hall().GetIndexFromOrder(1), 2);

    // Above the dismiss line: the member leaves; box 0 never does.
    DragBoxTo(2, (game::PartyDropBand::kDismissLine + 20.0f) * ratio);
    EXPECT_EQ(box(2).dataIndex, -1);
    DragBoxTo(0, (game::PartyDropBand::kDismissLine + 20.0f) * ratio);
    EXPECT_EQ(box(0).dataIndex, player().Class);
    EXPECT_EQ(box(0).transform().localPosition(), game::PartyUIBox::kRestPositions[0]);

    // The dismiss button empties its box.
    box(1).DismissButton->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(box(1).dataIndex, -1);
    EXPECT_FALSE(box(1).DismissButton->activeSelf());
}

TEST_F(PartyBoxes, AGlideCutOffByHidingTheBoxStartsAgainWhenItShows) {
    OpenParty();
    game::PartyUIBox& b = box(1);
    b.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    driver.Step(2);
    ASSERT_TRUE(b.CorMoveTo.IsRunning());
    b.object().SetActive(false);
    EXPECT_FALSE(b.CorMoveTo.IsRunning());
    b.object().SetActive(true);
    driver.Step(20);
    EXPECT_EQ(b.transform().localPosition(), game::PartyUIBox::kRestPositions[1]);
}

// ---- Opening the panel.

TEST_F(PartyBoxes, TheFirstOpeningWithBothBoxesAvailableGivesTwoNoticesFourThenThree) {
    StartHall();
    player().StageLimit[0] = 14;
    EnterParty();
    EXPECT_TRUE(box(2).object().activeSelf());
    EXPECT_TRUE(box(3).object().activeSelf());
    EXPECT_TRUE(player().Party_3_Open);
    EXPECT_TRUE(player().Party_4_Open);
    EXPECT_EQ(LocalValue("nParty_4_Open"), "True");
    for (const char* count : {"4", "3"}) {
        game::MessageBox* open = OpenBox();
        ASSERT_NE(open, nullptr) << count;
        EXPECT_EQ(open->TitleText->text(), Text(276));
        EXPECT_EQ(open->TextMessage->GetChild(0)->GetComponent<engine::Text>()->text(),
                  game::StringStore_Google::one->SetStr(277, std::string(count)));
        open->GetButton(0);
        driver.Step(Frames(1.5));
    }
    EXPECT_EQ(OpenBox(), nullptr);
    // The hero stands in box 0.
    EXPECT_EQ(box(0).dataIndex, player().Class);
    EXPECT_EQ(box(0).guildIndex, 0);
}

TEST_F(PartyBoxes, BoxesThreeAndFourWaitForCampaignProgress) {
    StartHall();
    player().StageLimit[0] = 4;
    EnterParty();
    EXPECT_FALSE(box(2).object().activeSelf());
    EXPECT_FALSE(box(3).object().activeSelf());
    EXPECT_EQ(OpenBox(), nullptr);
    EXPECT_FALSE(player().Party_3_Open);
    // Before the notice a drop on order 2 or 3 changes nothing.
    DragSlotTo(2, (game::PartyDropBand::kFrom[2] + 90.0f) * gm->ScreenRatio);
    EXPECT_EQ(box(2).dataIndex, -1);
}

// ---- Back key and the hall's panels.

TEST_F(PartyBoxes, TheHomeButtonFromThePartyBringsTheMainMenuBack) {
    OpenParty();
    driver.Step(60);
    EXPECT_FALSE(hall().MainMenu->activeSelf());
    // The top bar's home button, pressed on the screen.
    const engine::Object* home = gm->Panel_Top->Find("Bar/HomeButton");
    ASSERT_NE(home, nullptr);
    const engine::Quad quad = home->GetComponent<engine::RectTransform>()->ScreenQuad();
    driver.Tap((quad.p[0] + quad.p[2]) * 0.5f);
    driver.Step(60);
    EXPECT_EQ(gm->GameState, GS::Guild);
    EXPECT_FALSE(hall().PartyBox->activeSelf());
    EXPECT_TRUE(hall().MainMenu->activeInHierarchy());
    // Grown back to full size, not left shrunk by its last hide.
    EXPECT_FLOAT_EQ(hall().MainMenu->transform().localScale().x, 1.0f);
}

TEST_F(PartyBoxes, TheBackKeyLeavesThePartyAndTheGuildMasterForTheGuild) {
    OpenParty();
    hall().SetPartyCharacter(1, 3, 1);
    driver.Back();
    driver.Step(30);
    EXPECT_EQ(gm->GameState, GS::Guild);
    EXPECT_EQ(hall().myState, game::eGuildState::GuildMain);
    EXPECT_FALSE(hall().PartyBox->activeSelf());
    EXPECT_TRUE(hall().MainMenu->activeSelf());
    EXPECT_EQ(hall().FocusIndex, 0);
    // The party stays formed for the battle.
    EXPECT_EQ(box(1).guildIndex, 3);

    gm->OnGuildMasterButton();
    driver.Step(30);
    EXPECT_EQ(gm->GameState, GS::GuildMaster);
    driver.Back();
    driver.Step(30);
    EXPECT_EQ(gm->GameState, GS::Guild);
}

TEST_F(PartyBoxes, TheGuildMasterScreenShowsBothBasePrices) {
    StartHall();
    gm->myPrice->priceRecoverGuildBase = 300;
    gm->myPrice->priceUpdateGuildBase = 500;
    gm->OnGuildMasterButton();
    EXPECT_EQ(gm->GuildMasterMenu->myPrice1->text(), Text(20) + ": 300" + Text(3));
    EXPECT_EQ(gm->GuildMasterMenu->myPrice2->text(), Text(20) + ": 500" + Text(3));
}

}  // namespace

namespace {

TEST_F(PartyBoxes, APortraitReleasedWithoutADragPlacesNobodyButStillSounds) {
    OpenParty();
    // An exhausted member's press starts no drag; its release, even at a box's height, places nobody.
    slot(3).Stamina = 0;
    engine::Object& icon = *hall().CharacterFolder->GetChild(3);
    auto* handler = icon.GetComponent<game::GuildCharacterIcon>();
    ASSERT_NE(handler, nullptr);
    handler->OnPointerDown({});
    EXPECT_FALSE(handler->isDragging);
    slot(3).Stamina = 50;  // refilled before the release
    const engine::Vec3 at = icon.transform().position();
    icon.transform().SetPosition({at.x, BandMiddle(1), at.z});
    const int sounds = Plays(32);
    handler->OnPointerUp({});
    EXPECT_EQ(box(1).dataIndex, -1);
    EXPECT_EQ(Plays(32), sounds + 1);
}

}  // namespace
