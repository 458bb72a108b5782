/*
 * Checks the list that replays seen scenes, the credits roll opened from it, and the first start
 * of a new profile. The list is built when the SceneSelect state is entered, from the flags in
 * EventOpen, so a test sets its flags first and then enters or re-enters that state. Each seen
 * scene gets a row, and pressing the row plays the scene through the normal story state. The roll
 * can be opened from the list or from a story line, and closing it returns to the list only in the
 * first case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "story/EventSceneMenu.h"
#include "story/StoryTestScene.h"
#include "widgets/AutoScroll.h"
#include "widgets/UIcontrol.h"

using game::GS;
using Kind = engine::RecordingAudio::Call::Kind;
using story_test::Line;

namespace {

// Starts in the guild and adds helpers that fill scenes and read back the rows now shown.
class ReplayList : public story_test::StoryTest {
protected:
    void SetUp() override { StartInGuild(); }

    game::EventSceneMenu& menu() { return *gm->mySceneMenu; }

    // Story scenes up to `count`, each titled "Scene n" in English.
    void ScenesUpTo(int count) {
        // Scenes are only added, never removed. If there are already more than count, the later
        // ones stay with their old lines and simply have no flag.
        engine::Object& root = *story().ScriptRoot;
        while (static_cast<int>(root.childCount()) < count)
            rt.CreateObject("Extra", &root).AddComponent<game::EventScriptData>();
        for (int n = 0; n < count; ++n)
            SetScript(n, {{"Title", 0, 0, 0, 0, 0, 0, "Scene " + std::to_string(n)}, {"BG", 0, 1}});
        // Marks every scene as not seen and makes the flags exactly count long, so a test has to
        // set its own flags after this call.
        player().EventOpen.assign(static_cast<std::size_t>(count), false);
    }

    // The rows that are shown, in order.
    std::vector<game::EventListItem*> Rows() {
        std::vector<game::EventListItem*> rows;
        engine::Object& list = *menu().ListRoot;
        for (std::size_t i = 0; i < list.childCount(); ++i) {
            engine::Object* row = list.GetChild(i);
            // Rows from an earlier build can still be among the children while they are being
            // destroyed, and hidden children are not part of the list either. Counting them would
            // show duplicates right after a rebuild.
            if (row->activeSelf() && !row->IsDestroying())
                rows.push_back(row->GetComponent<game::EventListItem>());
        }
        return rows;
    }

    float ContentHeight() { return menu().myContents->sizeDelta().y; }
};

TEST_F(ReplayList, WithNoSceneSeenTheListIsEmptyAndTheLabelsAreFilled) {
    services.device().version = "1.4.2";
    player().CScode = "";
    // Has to come before the state is entered, as the rows are made at that moment.
    player().EventOpen.assign(player().EventOpen.size(), false);
    Enter(GS::SceneSelect);
    EXPECT_TRUE(Rows().empty());
    // An empty list keeps a content height of 300; each row adds 140 to it.
    EXPECT_EQ(ContentHeight(), 300.0f);
    EXPECT_EQ(menu().VersionCode->text(), "Version 1.4.2");
    EXPECT_EQ(menu().CScode->text(), "CS code: ");
    player().CScode = "PLAYER42";
    // The labels are filled on entering, so the new code shows only after leaving the list and
    // coming back.
    Enter(GS::Guild);
    Enter(GS::SceneSelect);
    EXPECT_EQ(menu().CScode->text(), "CS code: PLAYER42");
}

TEST_F(ReplayList, SeenScenesAreListedInOrderWithoutGaps) {
    ScenesUpTo(8);
    for (int n : {0, 3, 7})
        player().EventOpen[static_cast<std::size_t>(n)] = true;
    Enter(GS::SceneSelect);
    const std::vector<game::EventListItem*> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    // Position and delay follow different counts. The height goes by the place in the list, -100 -
    // 140 * k, so the third row is at -380. The delay goes by the scene number, 0.1 + 0.05 * n, so
    // scene 7 in that third row waits 0.45.
    const int numbers[] = {0, 3, 7};
    const float y[] = {-100.0f, -240.0f, -380.0f};
    const float delay[] = {0.1f, 0.25f, 0.45f};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(rows[k]->myNumber, numbers[k]);
        EXPECT_EQ(rows[k]->transform().localPosition().y, y[k]);
        EXPECT_FLOAT_EQ(rows[k]->GetComponent<game::UIcontrol>()->delay, delay[k]);
        EXPECT_EQ(rows[k]->Title->text(), "Scene " + std::to_string(numbers[k]));
        EXPECT_TRUE(rows[k]->NowEnabled);
        // Scenes is indexed by scene number and not by row, with null for a scene that has no row,
        // as scene 1 shows below.
        EXPECT_EQ(menu().Scenes[static_cast<std::size_t>(numbers[k])].get(), rows[k]);
    }
    EXPECT_EQ(menu().Scenes[1].get(), nullptr);
    // Three rows: 300 + 3 * 140 = 720.
    EXPECT_EQ(ContentHeight(), 720.0f);
}

TEST_F(ReplayList, ScenesPastTheSeenFlagsCountAsNotSeen) {
    ScenesUpTo(4);
    // Two flags for at least four scenes: the list must not read past the end of the flags, yet
    // Scenes still has an entry for every scene.
    player().EventOpen = {true, true};
    Enter(GS::SceneSelect);
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(menu().Scenes.size(), story().ScriptRoot->childCount());
    EXPECT_GE(menu().Scenes.size(), 4u);
}

TEST_F(ReplayList, ReopeningRebuildsTheListWithoutDuplicates) {
    player().EventOpen.assign(player().EventOpen.size(), true);
    Enter(GS::SceneSelect);
    Enter(GS::Guild);
    Enter(GS::SceneSelect);
    EXPECT_EQ(Rows().size(), player().EventOpen.size());
    // Rows() already leaves out what is being destroyed. After a frame the raw child count has to
    // agree too, which shows that the old rows are really gone.
    driver.Step();
    EXPECT_EQ(menu().ListRoot->childCount(), player().EventOpen.size());
}

TEST_F(ReplayList, ARowReplaysItsSceneWhichEndsInItsOwnState) {
    // The tap wait keeps the scene running long enough to look at it; with instant lines alone it
    // would be over within two frames.
    SetScript(1, {{"Title", 0, 0, 0, 0, 0, 0, "Second"}, {"Wait", 0, 0, 0, 0, 0, 99.0f}});
    player().EventOpen.assign(player().EventOpen.size(), true);
    gm->OnEventButton();
    // The rows come in with a delay each, so a second passes before one is pressed at its place on
    // the screen.
    driver.Step(Frames(1.0));
    game::EventListItem* row = menu().Scenes[1].get();
    ASSERT_NE(row, nullptr);
    // Emptied so that the first call found below belongs to the press and not to the opening of
    // the list.
    sound.audio.Clear();
    // The row's button, pressed on the screen.
    const engine::Quad quad = row->myButton->ScreenQuad();
    // The middle of two opposite corners is the centre of the button.
    driver.Tap((quad.p[0] + quad.p[2]) * 0.5f);
    EXPECT_EQ(gm->GameState, GS::Event);
    EXPECT_EQ(story().playing(), 1);
    ASSERT_FALSE(sound.audio.calls().empty());
    EXPECT_EQ(sound.audio.calls().front().number, 11);
    // The story panel shown by the press starts on the next frame and reaches its tap wait.
    driver.Step();
    story().Tab();
    // These frames finish the script and leave the story. A replay ends in the state of its scene,
    // here the guild, and does not return to the list.
    driver.Step(3);
    EXPECT_EQ(gm->GameState, GS::Guild);
    EXPECT_TRUE(player().EventOpen[1]);
}

TEST_F(ReplayList, TheCreditsRollScrollsAndReturnsToTheList) {
    gm->OnEventButton();
    driver.Step(Frames(1.0));
    sound.audio.Clear();
    menu().CreditButton();
    EXPECT_EQ(gm->GameState, GS::Credit);
    EXPECT_TRUE(gm->StaffRoll->activeSelf());
    EXPECT_EQ(sound.audio.calls().front().number, 4);
    auto* scroll = gm->StaffRoll->GetComponentInChildren<game::AutoScroll>();
    ASSERT_NE(scroll, nullptr);
    driver.Step(Frames(1.0));
    // After one second the distance equals Speed, so Speed is in units per second. The tolerance
    // of 5 percent covers the frames at the start.
    EXPECT_NEAR(scroll->scrollY, scroll->Speed, scroll->Speed * 0.05f);
    EXPECT_NEAR(scroll->transform().localPosition().y, scroll->scrollY, 0.001f);
    // The limit is the time for the whole roll plus a second, so a roll that never ends fails the
    // test and does not hang it.
    const bool ended = driver.StepUntil([this] { return !gm->StaffRoll->activeSelf(); },
                                        Frames(scroll->MaxScroll / scroll->Speed + 1.0f));
    EXPECT_TRUE(ended);
    EXPECT_EQ(gm->GameState, GS::SceneSelect);
    EXPECT_TRUE(gm->Panel_EventSelect->activeSelf());
}

TEST_F(ReplayList, ATouchClosesTheRollOnlyOncePastFiftyUnits) {
    gm->OnEventButton();
    menu().CreditButton();
    auto* scroll = gm->StaffRoll->GetComponentInChildren<game::AutoScroll>();
    driver.Step();
    // The first tap must fall inside the first 50 units, where touches are ignored, or it would
    // close the roll.
    ASSERT_LT(scroll->scrollY, 50.0f);
    driver.Tap(kStagePoint);
    EXPECT_TRUE(gm->StaffRoll->activeSelf());
    EXPECT_EQ(gm->GameState, GS::Credit);
    // Time for 60 more units, which brings the roll past the 50 where a touch counts.
    driver.Step(Frames(60.0f / scroll->Speed));
    driver.Tap(kStagePoint);
    EXPECT_FALSE(gm->StaffRoll->activeSelf());
    EXPECT_EQ(gm->GameState, GS::SceneSelect);
    // Shown again, the roll starts from the beginning.
    menu().CreditButton();
    driver.Step();
    EXPECT_LT(scroll->scrollY, 50.0f);
}

TEST_F(ReplayList, TheBackKeyInCreditStopsAndHidesTheRoll) {
    gm->OnEventButton();
    menu().CreditButton();
    driver.Step(Frames(1.0));
    auto* scroll = gm->StaffRoll->GetComponentInChildren<game::AutoScroll>();
    driver.Back();
    EXPECT_EQ(gm->GameState, GS::SceneSelect);
    EXPECT_FALSE(gm->StaffRoll->activeSelf());
    // Remembered to show that the roll stands still once hidden: a second later the distance is
    // exactly the same.
    const float reached = scroll->scrollY;
    driver.Step(Frames(1.0));
    EXPECT_EQ(scroll->scrollY, reached);
    EXPECT_TRUE(gm->Panel_EventSelect->activeSelf());
}

TEST_F(ReplayList, TheRollFromAStoryLineChangesNoState) {
    Play({{"Staff"}, {"Wait", 0, 0, 0, 0, 0, 99.0f}});
    driver.Step();
    ASSERT_TRUE(gm->StaffRoll->activeSelf());
    // Lets the roll move on before the tap, because a touch too near its beginning does not close
    // it.
    driver.Step(Frames(1.0));
    driver.Tap(kStagePoint);
    EXPECT_FALSE(gm->StaffRoll->activeSelf());
    // The story opened the roll, so the game stays in the story state and the script's tap wait is
    // not abandoned.
    EXPECT_EQ(gm->GameState, GS::Event);
}

// ---- The first start.

class FirstStart : public story_test::StoryTest {};

TEST_F(FirstStart, AFreshProfilePlaysTheOpeningWithTheNameEntryAndEndsInTheGuild) {
    StartPersistentObjects();
    BuildScene(false);
    ASSERT_NE(gm, nullptr);
    // The scene has to be built before its lines can be replaced, and the lines have to be in
    // place before the first frame, which starts the opening by itself.
    SetScript(0, {{"Title", 0, 0, 0, 0, 0, 0, "Opening"},
                  {"Fade", 0, 0, 0, 0, 1.0f, 0.0f},
                  {"Actor", 0, 99, 0, -250, 0, 0, "[0]"},
                  {"Actor", 1, 100, 1, 250, 0, 0, "Clerk"},
                  {"Fade", 0, 0, 0, 0, 0.0f, 0.5f},
                  {"Talk", 1, 0, 0, 0, 0, 0, "Welcome! Your name?"},
                  {"Input"},
                  {"Talk", 1, 0, 0, 0, 0, 0, "Glad to meet you, [0]."},
                  {"Fade", 0, 0, 0, 0, 1.0f, 0.5f}});
    driver.Step();
    ASSERT_EQ(gm->GameState, GS::Event);
    ASSERT_EQ(story().playing(), 0);
    // The opening counts as seen as soon as it starts, not when it ends.
    EXPECT_TRUE(player().EventOpen[0]);
    // Up to the first tap wait.
    ASSERT_TRUE(driver.StepUntil([this] { return story().CorWaitTap.IsRunning(); }, Frames(2.0)));
    EXPECT_EQ(story().TalkerName->text(), "[ Clerk ]");
    // The start's black cover takes the presses of the first second.
    driver.Step(Frames(1.0));
    driver.Tap(kStagePoint);
    ASSERT_TRUE(driver.StepUntil([this] { return story().keyboard != nullptr; }, 5));
    // Whatever text the keyboard opens with is emptied, so the typed name is not added to it.
    story().keyboard->SetText("");
    driver.TypeText("Rowan");
    driver.Step();
    driver.TapKey(engine::Key::Return);
    EXPECT_EQ(player().myName, "Rowan");
    ASSERT_TRUE(driver.StepUntil([this] { return story().CorWaitTap.IsRunning(); }, 5));
    EXPECT_EQ(story().Talk->text(), "Glad to meet you, Rowan.");
    driver.Tap(kStagePoint);
    // The last line is a fade of half a second, after which the scene ends; two seconds leave a
    // margin.
    EXPECT_TRUE(driver.StepUntil([this] { return gm->GameState != GS::Event; }, Frames(2.0)));
    EXPECT_EQ(gm->GameState, GS::Guild);
    EXPECT_TRUE(gm->Panel_Guild->activeSelf());
    EXPECT_FALSE(gm->Panel_Event->activeSelf());
    // The name and the seen flag are also in the local save, not only in the running game.
    EXPECT_EQ(LocalValue("nmyName"), "Rowan");
    EXPECT_EQ(LocalValue("nTutorialOpen_0"), "True");
}

}  // namespace

namespace {

TEST_F(ReplayList, ALongListIsDraggedUpToItsLastRowAndNoFurther) {
    player().EventOpen.assign(player().EventOpen.size(), true);
    gm->OnEventButton();
    driver.Step(Frames(1.0));
    engine::RectTransform& contents = *menu().myContents;
    // Travel is measured from where the list rests, so the test does not depend on where the
    // layout puts it.
    const float rest = contents.anchoredPosition().y;
    const engine::Vec2 from{540.0f, 1000.0f};
    driver.PressPointer(from);
    driver.Step();
    // Thirty moves of 100 units, one per frame, pull 3000 units in total, which is meant to be
    // more than the list can travel.
    for (int i = 1; i <= 30; ++i) {
        driver.MovePointer({540.0f, 1000.0f + 100.0f * static_cast<float>(i)});
        driver.Step();
    }
    driver.ReleasePointer({540.0f, 4000.0f});
    driver.Step();
    const float travel = contents.anchoredPosition().y - rest;
    // The window is 1100 high, so the content can move by its own height less 1100 and is held
    // there.
    EXPECT_FLOAT_EQ(travel, contents.sizeDelta().y - 1100.0f);
    // The last row is then inside the list's window.
    const float lastRowTop = rest + travel - 100.0f - 140.0f * static_cast<float>(Rows().size() - 1);
    // With n rows the height is 300 + 140 * n and the travel 140 * n - 800. The top of the last
    // row then lies 760 below the rest position, inside the 1100 of the window.
    EXPECT_GT(lastRowTop, rest - 1100.0f);
    // Rows scrolled out of the window are neither drawn nor pressed; those in it are.
    const std::vector<game::EventListItem*> rows = Rows();
    EXPECT_FALSE(rows.front()->myButton->enabled());
    EXPECT_FALSE(rows.front()->Title->enabled());
    EXPECT_TRUE(rows.back()->myButton->enabled());
    // Shown again, the list starts from its top.
    Enter(GS::Guild);
    driver.Step(Frames(1.0));
    Enter(GS::SceneSelect);
    // The position is back as soon as the list is shown, but which rows are enabled is settled
    // only by the frame that follows.
    EXPECT_EQ(contents.anchoredPosition().y, rest);
    driver.Step();
    EXPECT_TRUE(Rows().front()->myButton->enabled());
    EXPECT_FALSE(Rows().back()->myButton->enabled());
}

}  // namespace
