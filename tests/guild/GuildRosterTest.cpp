#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "data/AchieveName.h"
#include "data/AchievementData.h"
#include "data/CharacterSet.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "guild/GuildHallTestScene.h"
#include "progress/RecordCodes.h"
#include "support/NamedCase.h"
#include "widgets/MessageBox.h"

namespace {

using guild_test::GuildHallScene;

class GuildRoster : public GuildHallScene {};

// ---- The draw's weights.

TEST_F(GuildRoster, DrawsJoinedMembersByClampedAffectionAndNeverOneWhoHasNotJoined) {
    // The first argument is the number of member rows and the second how many of them have joined;
    // the join flags are then overwritten below.
    StartHall(5, 5);
    // Weights: -500 gives 500, 0 gives 1000, 5000 is lowered to 2000, -995 is raised to 10; row 2
    // has not joined.
    player().AllGuildFaction = {-500, 0, 0, 5000, -995};
    // Row 2 has affection 0 and would weigh 1000 if it counted, so a draw that ignored this flag
    // would pick it often.
    player().AllGuildJoin = {1, 1, 0, 1, 1};
    // A weight is 1000 plus the affection, held within 10 to 2000: 5000 gives 6000 and is cut to
    // 2000, -995 gives 5 and is lifted to 10.
    const std::map<int, double> expected{{0, 500}, {1, 1000}, {3, 2000}, {4, 10}};
    const double total = 3510;
    std::map<int, int> counts;
    // Twenty draws per unit of weight (20 x 3510), so the expected counts are 10000, 20000, 40000
    // and 200.
    const int draws = 70200;
    for (int i = 0; i < draws; ++i)
        ++counts[hall().GetRandomNPC()];
    // Asks with count() because counts[2] would insert the row it is looking for.
    EXPECT_EQ(counts.count(2), 0u);
    for (const auto& [row, weight] : expected) {
        const double share = weight / total;
        // The standard deviation of a binomial count. Row 4 expects 200 with a sigma of about 14,
        // so roughly 143 to 257 passes; an unraised weight of 5 would give about 100 and fail.
        const double sigma = std::sqrt(draws * share * (1 - share));
        EXPECT_NEAR(counts[row], draws * share, 4 * sigma + 1) << "row " << row;
    }
}

TEST_F(GuildRoster, WithNoMemberJoinedTheDrawGivesTheLastRow) {
    // Six rows with nobody joined leave no weight to draw from, and the fallback is the last row,
    // 5.
    StartHall(6, 0);
    // Repeated so that a draw which merely happened to land on row 5 could not pass.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(hall().GetRandomNPC(), 5);
}

// ---- Keep or draw.

struct KeepCase {
    const char* name;
    // A negative number puts the renewal time in the past.
    int minutesLeft;  // until the stored renewal time
    // -1 marks an empty slot; a row at or beyond the table's end makes the stored roster just as
    // unusable.
    int slot1;        // the stored member of slot 1
    bool kept;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the name in its messages,
// where it would otherwise dump the struct's bytes.
void PrintTo(const KeepCase& c, std::ostream* os) {
    *os << c.name;
}

class RosterKeep : public GuildHallScene, public ::testing::WithParamInterface<KeepCase> {};

// StartHall has already set up a roster, so the test overwrites the stored fields and runs the
// set-up again. Both outcomes are told apart by stamina: the stored values rise by ten per slot,
// while a new draw gives 100 everywhere.
TEST_P(RosterKeep, AStartKeepsTheStoredRosterOnlyWithinItsTimeAndWithEverySlotInTheTable) {
    const KeepCase& c = GetParam();
    StartHall();
    // A stored roster: slot s holds row s + 2 at stamina 10 s.
    for (int s = 1; s < hall().SlotCount(); ++s) {
        // Slots 1 to 9 get rows 3 to 11; a later slot would pass the last row and gets row 1
        // instead.
        player().GuildBox[s] = s + 2 > 11 ? 1 : s + 2;
        player().GuildStamina[s] = 10 * s;
    }
    // Must follow the loop, which has just written row 3 here.
    player().GuildBox[1] = c.slot1;
    player().timeToUpdateGuild = Now().AddMinutes(c.minutesLeft);
    const engine::DateTime due = player().timeToUpdateGuild;
    // Cleared so that a 1 found later can come from the call under test and not from the earlier
    // set-up.
    gm->MustSave = 0;

    hall().SetGuildCharacters(false, false, false);

    if (c.kept) {
        for (int s = 1; s < hall().SlotCount(); ++s) {
            EXPECT_EQ(slot(s).setIndex, player().GuildBox[s]) << s;
            EXPECT_EQ(slot(s).Stamina, 10 * s) << s;
        }
        // Keeping a roster must not extend its time, or it would never be renewed for a player who
        // returns often.
        EXPECT_EQ(player().timeToUpdateGuild, due);
        EXPECT_EQ(gm->MustSave, 0);
    } else {
        // A new draw: every member full, the clock 15 minutes on, and the draw stored.
        for (int s = 1; s < hall().SlotCount(); ++s)
            EXPECT_EQ(slot(s).Stamina, 100) << s;
        // An exact comparison, which relies on the clock standing still between the call and the
        // check.
        EXPECT_EQ(player().timeToUpdateGuild, Now().AddMinutes(15));
        EXPECT_EQ(gm->MustSave, 1);
        EXPECT_EQ(OpenBox(), nullptr);  // no message without the reload
    }
    // Every set-up leaves the hero alone in the party.
    EXPECT_EQ(box(0).dataIndex, player().Class);
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(box(k).dataIndex, -1);
}

// The last two cases have five minutes left, so the bad slot alone forces the new draw; one bad
// slot replaces the whole roster.
INSTANTIATE_TEST_SUITE_P(Table, RosterKeep,
                         ::testing::Values(KeepCase{"WithinTheTime", 5, 4, true},
                                           KeepCase{"TimePassed", -1, 4, false},
                                           KeepCase{"SlotOneEmpty", 5, -1, false},
                                           KeepCase{"SlotOneOutsideTheTable", 5, 40, false}),
                         testing_support::CaseName());

TEST_F(GuildRoster, ASpouseTakesSlotOneAtFullStaminaAndNoOtherSlot) {
    StartHall();
    // Set after StartHall, so it takes effect with the reload on the next line.
    player().EngagedNPC = 7;
    hall().ReloadGuildCharacters(false);
    EXPECT_EQ(slot(1).setIndex, 7);
    EXPECT_EQ(slot(1).Stamina, 100);
    EXPECT_EQ(player().GuildBox[1], 7);
    const std::vector<int> rows = RosterRows();
    // One occurrence, the one in slot 1: the spouse is left out of the draw for the other slots.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), 7), 1);
    // No repeats while enough members have joined.
    std::vector<int> sorted = rows;
    // Sorting brings equal rows together, so adjacent_find detects a repeat anywhere in the
    // roster.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_TRUE(hall().LoveHeart->activeSelf());
}

TEST_F(GuildRoster, ASpouseRowOutsideTheTableCountsAsNone) {
    StartHall();
    // The table ends at row 11, so 50 is a number the hall cannot look up.
    player().EngagedNPC = 50;
    hall().ReloadGuildCharacters(false);
    EXPECT_FALSE(hall().LoveHeart->activeSelf());
    // Slot 1 must have fallen back to an ordinary drawn row instead of taking 50.
    for (int row : RosterRows())
        EXPECT_LT(row, 12);
    EXPECT_TRUE(engine::Log::Contains("the spouse names guild member row 50"));
}

// Repeats are normally avoided by drawing again, which can't succeed with a single candidate. The
// redraws therefore have to stop and accept the repeat; without a limit the reload would never
// return.
TEST_F(GuildRoster, WithOneJoinedMemberEverySlotTakesItAfterItsRedraws) {
    StartHall(12, 1);
    hall().ReloadGuildCharacters(false);
    for (int row : RosterRows())
        EXPECT_EQ(row, 0);
}

// ---- The reveal.

TEST_F(GuildRoster, AReloadWithTheMessageRevealsTheSlotsOneAfterAnother) {
    StartHall();
    // The argument asks for the message box and, with it, the staggered reveal.
    hall().ReloadGuildCharacters(true);
    game::MessageBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->TitleText);
    EXPECT_EQ(box->TitleText->text(), Text(143));
    // Reads the image anew on each call, so it gives what the slot shows at that moment.
    const auto picture = [this](int s) { return slot(s).myImage->picture(); };
    const auto question = hall().QuestionImage;
    // Every slot holds its new member at once but shows the placeholder.
    for (int s = 1; s < hall().SlotCount(); ++s) {
        // An empty name is the sign of an unsettled slot in this test; the member and its stamina
        // are already in place behind it.
        EXPECT_EQ(slot(s).myName->text(), "") << s;
        EXPECT_EQ(slot(s).Stamina, 100) << s;
    }
    EXPECT_EQ(picture(1), question);
    // Slot s settles 0.3 + 0.1 s seconds after the draw: slot 1 at 0.4 s, slot 2 at 0.5 s.
    driver.Step(Frames(0.38));
    // At 0.38 s the first slot is still 0.02 s short of its time.
    EXPECT_EQ(slot(1).myName->text(), "");
    // 0.42 s in total, past slot 1 and before slot 2.
    driver.Step(Frames(0.04));
    EXPECT_EQ(slot(1).myName->text(), "Member " + std::to_string(slot(1).setIndex) + " en");
    EXPECT_EQ(slot(2).myName->text(), "");
    // 0.52 s in total, just past slot 2.
    driver.Step(Frames(0.1));
    EXPECT_NE(slot(2).myName->text(), "");
    // 1.52 s in total, enough for slots up to number 12 at a tenth of a second each.
    driver.Step(Frames(1.0));
    for (int s = 1; s < hall().SlotCount(); ++s)
        EXPECT_EQ(slot(s).myName->text(), "Member " + std::to_string(slot(s).setIndex) + " en") << s;
}

struct FocusRevealCase {
    const char* name;
    float after;  // seconds after the draw when the last slot (revealed at 1.1 s) is tapped
};
void PrintTo(const FocusRevealCase& c, std::ostream* os) {
    *os << c.name;
}

class FocusDuringReveal : public GuildRoster, public ::testing::WithParamInterface<FocusRevealCase> {};

// A portrait tapped while it still shows the placeholder or shuffles pictures fills the focus box
// with its own member, and the reveal then changes neither the slot nor the box.
TEST_P(FocusDuringReveal, ATappedSlotStillRevealingShowsItsOwnMemberInTheFocusBox) {
    StartHall();
    hall().ReloadGuildCharacters(true);
    // The reveal message is answered as soon as it takes a press, and is gone well before the tap.
    int frames = 0;
    for (; OpenBox() != nullptr && frames < Frames(GetParam().after); ++frames) {
        if (OpenBox()->Initialized) OpenBox()->GetButton(0);
        driver.Step();
    }
    ASSERT_EQ(OpenBox(), nullptr);
    driver.Step(Frames(GetParam().after) - frames);
    const int s = hall().SlotCount() - 1;
    ASSERT_EQ(slot(s).myName->text(), "");
    const std::string name = "Member " + std::to_string(slot(s).setIndex) + " en";
    TapSlot(s);
    ASSERT_EQ(hall().FocusIndex, s);
    EXPECT_EQ(hall().FocusName->text(), name);
    EXPECT_NE(hall().FocusClass->text(), "");
    EXPECT_EQ(hall().FocusSkill1->text(), slot(s).Skill1Name);
    EXPECT_NE(slot(s).Skill1Name, "");
    const auto* shown = hall().FocusImage->picture().get();
    EXPECT_NE(shown, hall().QuestionImage.get());
    driver.Step(Frames(1.5));
    EXPECT_EQ(slot(s).myName->text(), name);
    EXPECT_EQ(slot(s).myImage->picture().get(), shown);
    EXPECT_EQ(hall().FocusImage->picture().get(), shown);
}

INSTANTIATE_TEST_SUITE_P(Table, FocusDuringReveal,
                         ::testing::Values(FocusRevealCase{"Placeholder", 0.6f},
                                           FocusRevealCase{"Shuffling", 1.0f}),
                         testing_support::CaseName());

TEST_F(GuildRoster, AReloadWithoutTheMessageSetsEverySlotAtOnce) {
    StartHall();
    hall().ReloadGuildCharacters(false);
    EXPECT_EQ(OpenBox(), nullptr);
    for (int s = 1; s < hall().SlotCount(); ++s)
        EXPECT_EQ(slot(s).myName->text(), "Member " + std::to_string(slot(s).setIndex) + " en") << s;
    EXPECT_EQ(gm->MustSave, 1);
}

// The reveal runs over time and can't go on once the hall is hidden. Its slots must then be
// settled at once, or the player would come back to placeholders and empty names.
TEST_F(GuildRoster, ARevealCutOffByLeavingTheHallSettlesItsSlots) {
    StartHall();
    hall().ReloadGuildCharacters(true);
    gm->OnShopButton();
    driver.Step(Frames(1.0));  // the hall's panel has gone
    // A precondition of the test: in a hall still active the reveal would finish by itself and the
    // loop below would prove nothing.
    ASSERT_FALSE(hall().object().activeInHierarchy());
    for (int s = 1; s < hall().SlotCount(); ++s)
        EXPECT_EQ(slot(s).myName->text(), "Member " + std::to_string(slot(s).setIndex) + " en") << s;
}

// ---- Stamina.

struct StaminaCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*act)(game::GuildMenu&);
    std::vector<int> before;  // slots 1 to 3
    std::vector<int> after;
};
void PrintTo(const StaminaCase& c, std::ostream* os) {
    *os << c.name;
}

class StaminaOperations : public GuildHallScene, public ::testing::WithParamInterface<StaminaCase> {};

// Each case runs one stamina operation on a party of slots 1 to 3, then checks the new values and
// that the stored stamina and the bars follow them.
TEST_P(StaminaOperations, ChargeFloorCeilingRecoveryAndRefill) {
    const StaminaCase& c = GetParam();
    StartHall();
    gm->OnPartyButton();
    driver.Step(10);
    for (int s = 1; s <= 3; ++s) {
        // A member at stamina 0 is refused by SetPartyCharacter, so the slot is filled first and
        // gets its starting value, which may be 0, after it has been placed.
        slot(s).Stamina = 100;
        hall().SetPartyCharacter(s, s, s);  // boxes 1 to 3 hold slots 1 to 3
        slot(s).Stamina = c.before[static_cast<std::size_t>(s - 1)];
    }
    slot(4).Stamina = 55;  // outside the party
    slot(0).Stamina = 70;  // the hero is always set back to 100 by a charge
    gm->MustSave = 0;

    c.act(hall());

    for (int s = 1; s <= 3; ++s)
        EXPECT_EQ(slot(s).Stamina, c.after[static_cast<std::size_t>(s - 1)]) << s;
    // Covers slots outside the party as well. For slot 4 this checks agreement between slot, store
    // and bar, not a particular number.
    for (int s = 0; s < hall().SlotCount(); ++s) {
        EXPECT_EQ(player().GuildStamina[s], slot(s).Stamina) << s;
        // A bar is scaled to the stamina's share of 100, so 55 gives 0.55; the hero's bar is
        // expected full whatever the operation.
        const float share = s == 0 ? 1.0f : static_cast<float>(slot(s).Stamina) / 100.0f;
        EXPECT_FLOAT_EQ(hall().GuildCharStaminaBar[s]->transform().localScale().x, share) << s;
    }
    EXPECT_EQ(gm->MustSave, 1);
}

// Charges stop at 0 (5 - 10 gives 0) and recoveries at 100 (80 + 50 gives 100). The two
// single-slot operations must leave their neighbours as they were.
INSTANTIATE_TEST_SUITE_P(
    Table, StaminaOperations,
    ::testing::Values(
        StaminaCase{"ChargeTen", [](game::GuildMenu& h) { h.ConsumeStamina(10); }, {5, 0, 50}, {0, 0, 40}},
        StaminaCase{
            "ChargeTwenty", [](game::GuildMenu& h) { h.ConsumeStamina(20); }, {25, 20, 100}, {5, 0, 80}},
        StaminaCase{
            "ChargeOne", [](game::GuildMenu& h) { h.ConsumeStaminaOne(2, 10); }, {50, 7, 50}, {50, 0, 50}},
        StaminaCase{
            "RecoverOne", [](game::GuildMenu& h) { h.RecoverStamina(3); }, {10, 10, 10}, {10, 10, 100}},
        StaminaCase{"RecoverAll",
                    [](game::GuildMenu& h) { h.RecoverGuildCharacters(50); },
                    {80, 0, 20},
                    {100, 50, 70}},
        StaminaCase{"CeilingOnSet",
                    [](game::GuildMenu& h) {
                        // Writes past the ceiling directly; SetStamina is what brings it down to
                        // 100 before showing and storing it.
                        h.GuildCharacters[1].Stamina = 250;
                        h.SetStamina(true);
                    },
                    {30, 30, 30},
                    {100, 30, 30}}),
    testing_support::CaseName());

// An empty box has slot index 0, the hero's. A charge that walks the boxes therefore reaches slot
// 0, and the hero must come out at 100 instead of losing 10 for each empty box.
TEST_F(GuildRoster, ChargingLeavesTheHeroAtOneHundredAndEmptyBoxesChargeNobody) {
    StartHall();
    slot(0).Stamina = 30;
    slot(1).Stamina = 60;
    hall().ConsumeStamina(10);  // boxes 1 to 3 are empty and point at slot 0
    EXPECT_EQ(slot(0).Stamina, 100);
    EXPECT_EQ(slot(1).Stamina, 60);
}

// ---- The focus box.

struct SheetCase {
    const char* name;
    int level;
    // Shown as 10 divided by the delay without decimals: 3 gives 3, 2 gives 5. A delay of 0 shows
    // 0 instead of dividing by it.
    float waitDelay;
    // Seven values, matched by position with the labels in the test; a shorter list would be read
    // past its end.
    std::vector<std::string> column1;
    std::vector<std::string> column2;
};
void PrintTo(const SheetCase& c, std::ostream* os) {
    *os << c.name;
}

class StatSheet : public GuildHallScene, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(StatSheet, ShowsTheLevelScaledNumbersLineByLine) {
    const SheetCase& c = GetParam();
    StartHall();
    // A copy, so the changed delay below does not reach the scene's shared table.
    game::CharacterSet row = *gm->NPCCharaData->Row(1);
    row.WaitDelay = c.waitDelay;
    std::string expected1;
    std::string expected2;
    const int labels1[7] = {257, 147, 149, 151, 153, 155, 157};
    const int labels2[7] = {258, 148, 150, 152, 154, 156, 158};
    for (int i = 0; i < 7; ++i) {
        // The break goes before each line but the first, so the expected text has none at its end.
        expected1 += (i ? "\r\n" : "") + Text(labels1[i]) + " : " + c.column1[static_cast<std::size_t>(i)];
        expected2 += (i ? "\r\n" : "") + Text(labels2[i]) + " : " + c.column2[static_cast<std::size_t>(i)];
    }
    EXPECT_EQ(game::GuildMenu::StatColumn1(row, c.level), expected1);
    EXPECT_EQ(game::GuildMenu::StatColumn2(row, c.level), expected2);
}

// The fixture row: HP 100 + 10 per level, MP 40, attack 12.7, magic 8.2, attack delay 0.4,
// critical 10 and 1.5, defences 4 and 2, speed 1.5, combo 0.
INSTANTIATE_TEST_SUITE_P(Table, StatSheet,
                         ::testing::Values(SheetCase{"LevelOne",
                                                     1,
                                                     3.0f,
                                                     {"Physical", "110", "12", "3", "25", "10%", "4"},
                                                     {"Melee", "40", "8", "1.5", "0%", "150%", "2"}},
                                           SheetCase{"LevelEleven",
                                                     11,
                                                     2.0f,
                                                     {"Physical", "210", "12.6", "5", "25", "10%", "4.4"},
                                                     {"Melee", "44", "8.4", "1.5", "0%", "150%", "2.2"}},
                                           SheetCase{"ManaCappedAtTwiceFromLevelOneHundredAndOne",
                                                     151,
                                                     0.0f,
                                                     {"Physical", "1610", "21", "0", "25", "10%", "10"},
                                                     {"Melee", "80", "14", "1.5", "0%", "150%", "5"}}),
                         testing_support::CaseName());

TEST_F(GuildRoster, FocusingAMemberFillsTheBoxAndSwitchesGiftAndProposal) {
    StartHall();
    const int row = slot(2).setIndex;
    // One point below the 1000 at which the gift gives way to the proposal.
    player().AllGuildFaction[row] = 999;
    hall().SetFocusCharacter(2);
    driver.Step();
    EXPECT_EQ(hall().FocusIndex, 2);
    EXPECT_EQ(hall().FocusSet, row);
    EXPECT_EQ(hall().FocusName->text(), slot(2).myName->text());
    EXPECT_EQ(hall().FocusSkill1->text(), "S1Name_English " + std::to_string(row));
    EXPECT_EQ(hall().FocusLoveText->text(), Text(146) + " : 999 / 1000");
    EXPECT_FALSE(hall().FocusMenuForHero->activeSelf());
    EXPECT_TRUE(hall().FocusMenuForNPC->activeSelf());
    EXPECT_TRUE(slot(2).HighLight->activeSelf());
    EXPECT_FALSE(slot(0).HighLight->activeSelf());
    EXPECT_TRUE(hall().Icon_Gift->enabled());
    EXPECT_FALSE(hall().Icon_Propose->enabled());

    player().AllGuildFaction[row] = 1000;
    // A frame alone flips the icons: they follow the affection without the member being focused
    // again.
    driver.Step();
    EXPECT_FALSE(hall().Icon_Gift->enabled());
    EXPECT_TRUE(hall().Icon_Propose->enabled());

    // The hero gets the gift icon back even though the member focused before was at 1000.
    hall().SetFocusCharacter(0);
    driver.Step();
    EXPECT_TRUE(hall().Icon_Gift->enabled());
    EXPECT_TRUE(hall().FocusMenuForHero->activeSelf());
    EXPECT_EQ(hall().FocusName->text(), player().myName);
}

// A member in focus: no button of the focus box lies over the stat sheet, so each of its lines
// stays readable; the training and divorce buttons still answer where they now stand.
TEST_F(GuildRoster, TheFocusBoxButtonsLeaveTheStatSheetClear) {
    StartHall();
    TapSlot(2);
    driver.Step(Frames(0.5));
    ASSERT_EQ(hall().FocusIndex, 2);
    struct Bounds {
        float left, right, bottom, top;
    };
    const auto bounds = [](const engine::Object& o) {
        const engine::Quad q =
            engine::RectTransform::ToScreen(o.transform(), engine::RectTransform::RectOf(o));
        Bounds b{q.p[0].x, q.p[0].x, q.p[0].y, q.p[0].y};
        for (const engine::Vec2& c : q.p) {
            b.left = std::min(b.left, c.x);
            b.right = std::max(b.right, c.x);
            b.bottom = std::min(b.bottom, c.y);
            b.top = std::max(b.top, c.y);
        }
        return b;
    };
    const auto overlap = [](const Bounds& a, const Bounds& b) {
        return a.left < b.right - 0.5f && b.left < a.right - 0.5f && a.bottom < b.top - 0.5f &&
               b.bottom < a.top - 0.5f;
    };
    std::vector<engine::Button*> buttons = hall().CharacterInfoBox->GetComponentsInChildren<engine::Button>();
    int shown = 0;
    for (engine::Button* button : buttons) {
        if (!button->object().activeInHierarchy()) continue;
        ++shown;
        for (const engine::Text* sheet : {hall().FocusData1.get(), hall().FocusData2.get()})
            EXPECT_FALSE(overlap(bounds(button->object()), bounds(sheet->object())))
                << button->object().name() << " over " << sheet->object().name();
    }
    EXPECT_GE(shown, 3);  // gift, training, divorce and the skills
    engine::Object* train = hall().CharacterInfoBox->Find("FocusMenuForNPC/TrainingButton");
    ASSERT_NE(train, nullptr);
    TapAt(Centre(*train));
    driver.Step();
    ASSERT_NE(OpenBox(), nullptr);
    EXPECT_EQ(OpenBox()->TitleText->text(), Text(91));
}

// The text is held within 0 to 1000, unlike the draw, where an affection of -500 still weighs less
// than 0.
TEST_F(GuildRoster, AffectionOutsideItsRangeIsShownClamped) {
    EXPECT_EQ(game::GuildMenu::LoveText(-300), game::GuildMenu::LoveText(0));
    EXPECT_EQ(game::GuildMenu::LoveText(5000), game::GuildMenu::LoveText(1000));
}

// ---- The hero slot.

TEST_F(GuildRoster, SetHeroInstallsTheClassAndReportsTheFourCrowningClasses) {
    StartHall();
    // The class is opened and given its level beforehand; SetHero then copies that level into
    // player().Level.
    player().ClassOpen[30] = true;
    player().ClassLevel[30] = 7;
    hall().SetHero(30);
    EXPECT_EQ(player().Class, 30);
    EXPECT_EQ(slot(0).setIndex, 30);
    EXPECT_EQ(slot(0).myClass->text(), "Hero 30 en (Lv7)");
    EXPECT_EQ(player().Level, 7);
    const auto& reports = services.gameServices().ProgressReports();
    // Stops here on an empty list, on which back() would be undefined.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().achievementId,
              game::AchievementData::AchieveCode(game::achievementBecomeEvilLord));
    const std::size_t crowned = reports.size();
    // Class 29 is not one of the crowning classes, so the number of reports must stay the same.
    hall().SetHero(29);
    EXPECT_EQ(services.gameServices().ProgressReports().size(), crowned);
}

// With no other open class to pick, the result is class 0 after class 4, although 0 is closed, and
// class 35 when 35 is already current.
TEST_F(GuildRoster, ARandomHeroWithOnlyTheCurrentClassOpenFallsBackToClassZeroOrThirtyFive) {
    StartHall();
    std::fill(player().ClassOpen.begin(), player().ClassOpen.end(), false);
    player().ClassOpen[4] = true;
    hall().SetHero(4);
    // -1 stands for no change, so a later 0 shows that the hero really was switched.
    gm->ChangedHero = -1;
    hall().SetRandomHero();
    EXPECT_EQ(player().Class, 0);
    EXPECT_EQ(gm->ChangedHero, 0);

    player().ClassOpen[35] = true;
    player().ClassOpen[0] = false;
    hall().SetHero(35);
    gm->ChangedHero = -1;
    std::fill(player().ClassOpen.begin(), player().ClassOpen.end(), false);
    player().ClassOpen[35] = true;
    // The fallback lands on the current class, which counts as no change and leaves ChangedHero
    // alone.
    hall().SetRandomHero();
    EXPECT_EQ(player().Class, 35);
    EXPECT_EQ(gm->ChangedHero, -1);  // the class did not change
}

TEST_F(GuildRoster, AddNewNPCTakesAFreeSlotAndFocusesIt) {
    StartHall();
    gm->OnPartyButton();
    driver.Step(10);
    hall().SetPartyCharacter(1, 1, 1);  // slot 1 sits in the party, so slot 2 is the first free one
    hall().AddNewNPC(11);
    EXPECT_EQ(slot(2).setIndex, 11);
    EXPECT_EQ(player().GuildBox[2], 11);
    EXPECT_EQ(hall().FocusIndex, 2);
}

// ---- Texts in the current language.

TEST_F(GuildRoster, ALanguageChangeResetsEverySlotsTexts) {
    StartHall();
    player().Language = 0;
    gm->SetFonts();
    EXPECT_EQ(slot(0).myClass->text(), "Hero 0 ko (Lv" + std::to_string(player().ClassLevel[0]) + ")");
    for (int s = 1; s < hall().SlotCount(); ++s) {
        EXPECT_EQ(slot(s).myName->text(), "Member " + std::to_string(slot(s).setIndex) + " ko") << s;
        EXPECT_EQ(slot(s).Skill1Name, "S1Name " + std::to_string(slot(s).setIndex)) << s;
    }
    // The three characters of the mark [0] give way to the guild's count. A text without the mark
    // would make replace throw.
    EXPECT_EQ(hall().guildTitle->text(),
              Text(5).replace(Text(5).find("[0]"), 3, std::to_string(player().SumGuild)));
    player().Language = 2;
    gm->SetFonts();
    EXPECT_EQ(slot(1).myName->text(), "Member " + std::to_string(slot(1).setIndex) + " ja");
}

// ---- The level cap when a class is made current.

TEST_F(GuildRoster, AClassAtTheCapKeepsItsStoredExperienceWhenMadeCurrent) {
    StartHall();
    player().ClassLevel[3] = 200;
    player().ClassExp[3] = 10050;
    player().ClassOpen[3] = true;
    // Forgets earlier sounds, so the count at the end covers this switch alone.
    sound.audio.Clear();
    hall().SetHero(3);
    // Sixty frames leave time for a level-up that runs over several frames to show itself.
    driver.Step(60);
    EXPECT_EQ(player().Level, 200);
    EXPECT_EQ(player().nowExp, 10050);
    EXPECT_EQ(player().ClassExp[3], 10050);
    EXPECT_EQ(OpenBox(), nullptr);
    EXPECT_EQ(sound.audio.Count(engine::RecordingAudio::Call::Kind::PlayClip, 8), 0u);
}

}  // namespace

namespace {

TEST_F(GuildRoster, TheFirstFrameDrawIsStoredSoARestartKeepsIt) {
    StartHall();
    // The set-up drew (a fresh profile has no roster) and the next frame saved it.
    for (int s = 1; s < hall().SlotCount(); ++s) {
        // One stored number holds both the member and its stamina, so comparing codes checks the
        // two together.
        EXPECT_EQ(LocalValue("nGuildBox_" + std::to_string(s)),
                  std::to_string(game::RecordCodes::GuildSlotCode(slot(s).setIndex, slot(s).Stamina)))
            << s;
    }
    // The renewal time has to be saved with the roster, since a restart decides by it whether to
    // keep or draw.
    EXPECT_EQ(LocalValue("ntimeUpdateGuild"), player().timeToUpdateGuild.ToString());
}

TEST_F(GuildRoster, AStoredClassOutsideTheTableShowsClassZero) {
    StartHall();
    // Slot 0 is given a class number beyond the table, as a damaged or outdated save might hold.
    hall().SetGuildHero(0, 99);
    EXPECT_EQ(slot(0).setIndex, 0);
    // rfind with position 0 tests for a prefix, so the level that follows the name does not
    // matter.
    EXPECT_EQ(slot(0).myClass->text().rfind("Hero 0 en", 0), 0u);
    EXPECT_TRUE(engine::Log::Contains("hero class 99 is not in the table"));
}

}  // namespace
