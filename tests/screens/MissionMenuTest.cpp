#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/StageData.h"
#include "engine/ui/RectTransform.h"
#include "flow/FlowTestScene.h"
#include "guild/GuildMenu.h"
#include "guild/PartyUIBox.h"
#include "progress/RecordCodes.h"
#include "screens/DungeonMenu.h"
#include "screens/MissionItem.h"
#include "screens/MissionMenu.h"
#include "services/JsonRows.h"

namespace {

using game::GS;

class MissionScreens : public flow_test::MainSceneTest {
protected:
    void SetUp() override { StartInGuild(); }

    // Area 0 as a table of `count` stages named "Stage n", each with monsters 0 and 1.
    void UseStages(int count) {
        // Starts with one empty row ahead of the stages, so rows[n + 1] holds stage n.
        std::vector<services::JsonRows::Row> rows(1);
        for (int n = 0; n < count; ++n) {
            services::JsonRows::Row row;
            for (const char* column :
                 {"Level", "Random", "Background", "Music", "isBoss", "Flag", "Gold", "Drop1", "Drop2",
                  "Mob1", "Mob1Lv", "Mob3", "Mob3Lv", "Mob4", "Mob4Lv"})
                row.Set(column, "0");
            // Two monsters count: Mob1 keeps the 0 set above and Mob2 becomes 1. Mob3 and Mob4
            // also hold 0 but lie beyond the count, so a row's description names just the first
            // two.
            row.Set("MobCount", "2");
            row.Set("Mob2", "1");
            row.Set("Mob2Lv", "1");
            for (const char* column : {"Name", "Name_Japanese", "Name_English"})
                row.Set(column, "Stage " + std::to_string(n));
            rows.push_back(row);
        }
        ASSERT_TRUE(gm->Stages->Area[0]->SetStageData(rows, false));
    }

    game::MissionItem& Row(game::MissionMenu& menu, int i) {
        return *menu.Missions[static_cast<std::size_t>(i)];
    }

    // The screen pixel of campaign row i, left of its step buttons (origin at the bottom left).
    engine::Vec2 RowPoint(int i) const { return {300.0f, 960.0f + 300.0f - 170.0f * static_cast<float>(i)}; }

    void OpenCampaign() {
        gm->OnMissionButton();
        driver.Step(Frames(1.0));
    }

    int LastStage(int area) const { return gm->Stages->AreaTable(area)->StageDataTotal() - 1; }

    std::string TitleOf(game::MissionItem& row) const { return row.Title->text(); }
};

TEST_F(MissionScreens, TheWeekdayRowFollowsTheDateFromMonday) {
    struct Case {
        int day;  // 2027-03-01 is a Monday
        int special;
    };
    // Monday gives 2 and Sunday, the 7th, gives 8. The texts move along with it: for Monday the
    // title is 323, the row's description 347 and the screen's description 332.
    for (const Case c : {Case{1, 2}, Case{2, 3}, Case{6, 7}, Case{7, 8}}) {
        // The date is set before the screen opens, so that the weekday row is built from it. Noon
        // keeps well away from the change of day.
        driver.clock().Set(*engine::DateTime::FromParts(2027, 3, c.day, 12));
        gm->nowSpecialArea = 2;
        gm->OnSpecialMissionButton();
        driver.Step();
        game::MissionMenu& special = *gm->mySpecialMissionMenu;
        game::MissionItem& week = Row(special, 2);
        SCOPED_TRACE(c.day);
        EXPECT_EQ(week.Special, c.special);
        // Counts the days from 0 for Monday to 6 for Sunday.
        EXPECT_EQ(week.currentDay, c.special - 2);
        EXPECT_EQ(TitleOf(week), Text(321 + c.special));
        EXPECT_EQ(week.Description->text(), Text(345 + c.special));
        EXPECT_EQ(special.Description->text(), Text(330 + c.special));
        EXPECT_EQ(special.Title->text(), Text(321 + c.special));
        // Campaign and special choices exclude each other: while a special area is chosen, nowArea
        // is -1.
        EXPECT_EQ(gm->nowArea, -1);
        EXPECT_EQ(gm->nowSpecialArea, 2);
        gm->OnGuildButton();
        driver.Step(Frames(1.0));
    }
}

TEST_F(MissionScreens, AnEventRowChosenByAPressBecomesTheSpecialChoice) {
    gm->nowSpecialArea = 0;
    gm->OnSpecialMissionButton();
    driver.Step(Frames(1.0));
    game::MissionMenu& special = *gm->mySpecialMissionMenu;
    EXPECT_EQ(special.Title->text(), Text(321));
    // Row 1 of the special screen, pressed where its text is.
    driver.Tap(RowPoint(1));
    // The press lands at (300, 1090), one row height of 170 below row 0.
    EXPECT_EQ(gm->nowSpecialArea, 1);
    EXPECT_EQ(gm->nowArea, -1);
    EXPECT_EQ(Row(special, 1).Special, 1);
    EXPECT_EQ(special.Title->text(), Text(322));
    EXPECT_EQ(special.Description->text(), Text(331));
    EXPECT_TRUE(Row(special, 1).HighlightEdge->object().activeSelf());
    EXPECT_FALSE(Row(special, 0).HighlightEdge->object().activeSelf());
}

TEST_F(MissionScreens, NewlyOpenedAreasAreAnnouncedOnceEachInOrder) {
    player().AreaOpen = 3;
    // Areas 0 to 2 are open and area 0 has been announced, which leaves two notices, for areas 1
    // and 2. Area 3 is closed, so its flag must stay false.
    player().NoticeAreaOpen = {true, false, false, false};
    gm->nowArea = 0;
    OpenCampaign();
    game::MissionMenu& campaign = *gm->myMissionMenu;
    EXPECT_TRUE(Row(campaign, 2).object().activeSelf());
    EXPECT_FALSE(Row(campaign, 3).object().activeSelf());
    std::vector<std::string> notices;
    // Allows one round more than expected: a surplus notice ends up in the list and fails the
    // comparison, and the loop still ends.
    for (int i = 0; i < 3 && OpenBox() != nullptr; ++i) {
        notices.push_back(OpenBox()->TitleText->text());
        OpenBox()->GetButton(0);
        driver.Step(Frames(1.0));
    }
    EXPECT_EQ(notices, (std::vector<std::string>{Text(272), Text(272)}));
    EXPECT_EQ(player().NoticeAreaOpen, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(LocalValue("nNoticedArea_2"), "True");

    gm->OnGuildButton();
    driver.Step(Frames(1.0));
    OpenCampaign();
    // The flags set by the first visit keep the notices from coming back.
    EXPECT_EQ(OpenBox(), nullptr);
}

TEST_F(MissionScreens, AreaCountsBelowOneAndAboveTheRowsAreHeld) {
    // The number of rows shown is held between 1 and the 4 that exist: 0 open areas still show one
    // row, and 99 show four.
    for (const auto& [open, shown] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{99, 4}}) {
        player().AreaOpen = open;
        OpenCampaign();
        int active = 0;
        for (const auto& row : gm->myMissionMenu->Missions)
            active += row->object().activeSelf() ? 1 : 0;
        EXPECT_EQ(active, shown) << open;
        // Notices open one after another, so they are answered until none is left; an open box
        // would otherwise reach into the next case.
        while (OpenBox() != nullptr) {
            OpenBox()->GetButton(0);
            driver.Step(Frames(1.0));
        }
    }
}

TEST_F(MissionScreens, StepsStopAtTheStageLimitAndTheChoiceIsSaved) {
    UseStages(10);
    player().StageLimit[0] = 3;
    player().RecentStage[0] = 0;
    gm->nowArea = 0;
    OpenCampaign();
    game::MissionMenu& campaign = *gm->myMissionMenu;
    game::MissionItem& row = Row(campaign, 0);
    // At stage 0 there is nothing before it, so the previous button is hidden; at the limit the
    // same goes for the next button.
    EXPECT_FALSE(row.ButtonPrev->object().activeSelf());
    // Five presses from stage 0 with a limit of 3: the first three move on and the last two change
    // nothing.
    for (int i = 0; i < 5; ++i)
        row.NextButton();
    EXPECT_EQ(row.playLevel, 3);
    EXPECT_FALSE(row.ButtonNext->object().activeSelf());
    EXPECT_TRUE(row.ButtonPrev->object().activeSelf());
    row.PrevButton();
    EXPECT_EQ(row.playLevel, 2);
    // Choosing a stage has to update the manager as a whole: area, stage number, stage data and
    // monster count must describe the same stage, as must the titles on the row and the screen.
    const auto stage = gm->Stages->AreaTable(0)->Stage(2);
    EXPECT_EQ(gm->nowArea, 0);
    EXPECT_EQ(gm->nowStage, 2);
    EXPECT_EQ(gm->currentStageData, stage);
    EXPECT_EQ(gm->bossCount, stage->MobCount);
    EXPECT_EQ(TitleOf(row), stage->StageName());
    EXPECT_EQ(campaign.Title->text(), stage->StageName());
    EXPECT_EQ(campaign.Description->text(), Text(300));
    const std::string line =
        Text(163) + gm->BossCharaData->Row(0)->Name() + ", " + gm->BossCharaData->Row(1)->Name();
    EXPECT_EQ(row.Description->text(), line);
    // Limit and choice are stored together in one code, here limit 3 with stage 2.
    EXPECT_EQ(LocalValue("nStage_0"), std::to_string(game::RecordCodes::StageCode(3, 2)));

    // The screen reopens at the saved stage.
    gm->OnGuildButton();
    driver.Step(Frames(1.0));
    OpenCampaign();
    // row still refers to the same object after the screen was left and opened again, so its level
    // shows what the reopening restored.
    EXPECT_EQ(row.playLevel, 2);
}

TEST_F(MissionScreens, DraggingStepsOneStagePerTwentyPixelsPastTheDeadBand) {
    UseStages(10);
    player().StageLimit[0] = 3;
    player().RecentStage[0] = 0;
    gm->nowArea = 0;
    OpenCampaign();
    game::MissionItem& row = Row(*gm->myMissionMenu, 0);
    // Row 0 is pressed at (300, 1260); dragging to the left raises the stage.
    const engine::Vec2 start = RowPoint(0);
    driver.PressPointer(start);
    driver.Step();
    ASSERT_TRUE(row.isDragging);
    struct Move {
        float dx;  // left of the press
        int level;
    };
    // 40 pixels is inside the dead band; past it the anchor is where the drag began.
    for (const Move m : {Move{40, 0}, Move{45, 0}, Move{60, 0}, Move{66, 1}, Move{106, 3}, Move{300, 3},
                         Move{290, 3}, Move{279, 2}}) {
        // The drag begins at 45, so 60 is 15 pixels on and changes nothing, 66 is 21 on and gives
        // stage 1, and 106 is 61 on and gives stage 3. At 300 the limit holds it at 3, and the
        // surplus distance is not saved up: 10 pixels back keep stage 3, and 21 back, at 279,
        // already give stage 2.
        driver.MovePointer({start.x - m.dx, start.y});
        driver.Step();
        EXPECT_EQ(row.playLevel, m.level) << m.dx;
    }
    // Released where the pointer already was, so the release adds no step of its own and stage 2
    // is what gets stored.
    driver.ReleasePointer({start.x - 279, start.y});
    driver.Step();
    EXPECT_FALSE(row.isDragging);
    EXPECT_EQ(gm->nowStage, 2);
    EXPECT_EQ(player().RecentStage[0], 2);
    EXPECT_EQ(LocalValue("nStage_0"), std::to_string(game::RecordCodes::StageCode(3, 2)));
}

// As a new player finds them: started, then the way into battle pressed at once. Each screen's party
// strip shows the guild master's face and name, without the party panel having been opened first.
TEST_F(MissionScreens, TheStripShowsTheGuildMasterBeforeThePartyPanelWasOpened) {
    driver.Step(Frames(1.0));
    const game::GuildCharacter& hero = gm->myGuildMenu->GuildCharacters[0];
    ASSERT_NE(hero.myImage->picture(), nullptr);
    struct Case {
        const char* button;
        GS state;
        std::array<engine::Ref<engine::Image>, 4>* icons;
        std::array<engine::Ref<engine::Text>, 4>* names;
    };
    const Case cases[] = {
        {"MissionButton", GS::Mission, &gm->myMissionMenu->PartyIcon, &gm->myMissionMenu->PartyName},
        {"SpecialMissionButton", GS::SpecialMission, &gm->mySpecialMissionMenu->PartyIcon,
         &gm->mySpecialMissionMenu->PartyName},
        {"DungeonButton", GS::Dungeon, &gm->myDungeonMenu->PartyIcon, &gm->myDungeonMenu->PartyName}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The guild hall's own button, pressed where it stands.
        engine::Object* button = rt.FindObject(c.button);
        ASSERT_NE(button, nullptr);
        const engine::Quad q =
            engine::RectTransform::ToScreen(button->transform(), engine::RectTransform::RectOf(*button));
        driver.Tap((q.p[0] + q.p[2]) * 0.5f);
        driver.Step(Frames(1.0));
        ASSERT_EQ(gm->GameState, c.state);
        const engine::Image& face = *(*c.icons)[0];
        EXPECT_TRUE(face.enabled());
        EXPECT_EQ(face.picture(), hero.myImage->picture());
        EXPECT_EQ((*c.names)[0]->text(), hero.myName->text());
        gm->OnGuildButton();
        driver.Step(Frames(1.0));
    }
}

TEST_F(MissionScreens, TheScreensShowThePartyByBattleOrder) {
    // Four boxes whose battle order runs against their box order.
    std::vector<engine::Ref<game::PartyUIBox>> boxes;
    for (int b = 0; b < 4; ++b) {
        engine::Object& o = rt.CreateObject("Box" + std::to_string(b));
        auto& box = o.AddComponent<game::PartyUIBox>();
        // Box 0 gets order 3 and box 3 order 0, so a screen that listed the boxes by position
        // would show the names reversed.
        box.orderIndex = 3 - b;
        box.NameLabel = &rt.CreateObject("Name", &o).AddComponent<engine::Text>();
        box.NameLabel->SetText("Member " + std::to_string(b));
        box.IconImage = &rt.CreateObject("Icon", &o).AddComponent<engine::Image>();
        boxes.emplace_back(&box);
    }
    // Replaces the hall's party before either screen opens, because the names are compared right
    // after the two presses, without a frame in between.
    gm->myGuildMenu->Party = boxes;
    gm->OnMissionButton();
    gm->OnSpecialMissionButton();
    for (game::MissionMenu* menu : {gm->myMissionMenu.get(), gm->mySpecialMissionMenu.get()})
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(menu->PartyName[static_cast<std::size_t>(3 - b)]->text(),
                      "Member " + std::to_string(b));
}

}  // namespace
