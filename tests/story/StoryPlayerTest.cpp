#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/sdl/PictureStore.h"
#include "story/StoryTestScene.h"

using game::GS;
using Kind = engine::RecordingAudio::Call::Kind;
using story_test::Line;

namespace {

class StoryPlayer : public story_test::StoryTest {
protected:
    // The name gives the placeholder [0] a value, so that "Hello, [0]!" is expected as "Hello,
    // Aria!".
    void SetUp() override {
        StartInGuild();
        player().myName = "Aria";
    }
};

enum class Then { AtOnce, NextFrame, Waits };

struct CommandCase {
    const char* name;
    Line line;
    // Has to match the command's rule exactly, because both counters are compared with it after
    // the first frame and RecentLine again after the second.
    Then then;
    // What the line changed, checked after the frame that ran it.
    std::function<void()> check;
};

// Every script starts by bringing actor 1 on stage, runs the line under test (line 1) and then
// waits for a tap on line 2, so how far the script got in the first frame tells how it went on.
TEST_F(StoryPlayer, EveryCommandChangesWhatItNamesAndGoesOnByItsRule) {
    const std::vector<CommandCase> cases = {
        {"Title",
         {"Title", 0, 2},
         Then::AtOnce,
         [this] { EXPECT_EQ(story().Background->picture(), story().BackgroundSet[2]); }},
        {"BG",
         {"BG", 0, 3},
         Then::AtOnce,
         [this] { EXPECT_EQ(story().Background->picture(), story().BackgroundSet[3]); }},
        {"Actor",
         {"Actor", 2, 1, 1, 100, 50, 1.5f, "Mira of [0]"},
         Then::AtOnce,
         [this] {
             game::EventActor& a = actor(2);
             EXPECT_TRUE(a.object().activeSelf());
             EXPECT_EQ(a.Name, "[ Mira of Aria ]");
             EXPECT_EQ(a.transform().localPosition().x, 100.0f);
             EXPECT_EQ(a.transform().localPosition().y, 50.0f);
             EXPECT_EQ(a.transform().localScale().x, -1.0f);
             EXPECT_FLOAT_EQ(a.SpriteDefaultSize, 1.5f);
             EXPECT_EQ(a.myImage->picture(), gm->myEventScene->ActorSprite(1));
         }},
        {"Actor leaving",
         {"Actor", 1, -1},
         Then::AtOnce,
         [this] {
             EXPECT_FALSE(actor(1).object().activeSelf());
             EXPECT_EQ(actor(1).Name, "");
         }},
        {"Music on", {"Music", 0, 3, 1}, Then::AtOnce, [this] { EXPECT_EQ(sound.audio.currentTrack(), 3); }},
        {"Sound",
         {"Sound", 0, 22},
         Then::AtOnce,
         [this] {
             ASSERT_FALSE(sound.audio.calls().empty());
             EXPECT_EQ(sound.audio.calls().back().kind, Kind::PlayClip);
             EXPECT_EQ(sound.audio.calls().back().number, 22);
         }},
        {"SFX shade",
         {"SFX", 0, 3},
         Then::AtOnce,
         [this] {
             EXPECT_TRUE(story().ShadeRight->object().activeSelf());
             EXPECT_EQ(story().ShadeRight->color(), engine::Color::White());
         }},
        {"SFX effect",
         {"SFX", 0, 2, 1, 30, 40},
         Then::AtOnce,
         [this] {
             ASSERT_EQ(story().EffectParent->childCount(), 1u);
             EXPECT_EQ(story().EffectParent->GetChild(0)->transform().localPosition().x, 30.0f);
         }},
        {"None", {"None"}, Then::AtOnce, nullptr},
        {"Button", {"Button"}, Then::AtOnce, nullptr},
        {"Actor slot out of range",
         {"Turn", 40, 1},
         Then::AtOnce,
         [] { EXPECT_TRUE(engine::Log::Contains("actor slot 40")); }},
        {"Turn", {"Turn", 1, 1}, Then::NextFrame, [this] { EXPECT_TRUE(actor(1).Flipped); }},
        {"Anim", {"Anim", 1, 2}, Then::NextFrame, [this] { EXPECT_TRUE(actor(1).isDead); }},
        {"Emo", {"Emo", 1, 1, 4}, Then::NextFrame, [this] { EXPECT_TRUE(actor(1).Flipped); }},
        {"Move at once",
         {"Move", 1, 0, 0, -200, 10},
         Then::NextFrame,
         [this] { EXPECT_EQ(actor(1).transform().localPosition().x, -200.0f); }},
        {"Fade at once",
         {"Fade", 0, 0, 0, 0, 0.5f},
         Then::NextFrame,
         [this] {
             EXPECT_TRUE(story().DarkScreen->object().activeSelf());
             EXPECT_FLOAT_EQ(story().DarkScreen->color().a, 0.5f);
         }},
        {"Staff", {"Staff"}, Then::NextFrame, [this] { EXPECT_TRUE(gm->StaffRoll->activeSelf()); }},
        {"Get",
         {"Get", 0, 20},
         Then::NextFrame,
         [this] {
             ASSERT_GT(player().AllGuildJoin.size(), 20u);
             EXPECT_EQ(player().AllGuildJoin[20], 1);
         }},
        {"Name",
         {"Name", 1, 0, 0, 0, 0, 0, "Lord [0]"},
         Then::NextFrame,
         [this] { EXPECT_EQ(actor(1).Name, "[ Lord Aria ]"); }},
        {"Talk",
         {"Talk", 1, 0, 0, 0, 0, 0, "Hello, [0]!"},
         Then::Waits,
         [this] {
             EXPECT_EQ(story().Talk->text(), "Hello, Aria!");
             EXPECT_EQ(story().TalkerName->text(), "[ Guide ]");
             EXPECT_TRUE(actor(1).myWordBalloon->object().activeSelf());
             EXPECT_EQ(actor(1).myWord->text(), "Hello, Aria!");
             EXPECT_TRUE(story().CorWaitTap);
         }},
        {"Talk timed",
         {"Talk", 1, 0, 0, 0, 0, 1.0f, "Wait"},
         Then::Waits,
         [this] { EXPECT_TRUE(story().CorWaitDelay); }},
        {"Wait", {"Wait", 0, 0, 0, 0, 0, 0.5f}, Then::Waits, [this] { EXPECT_TRUE(story().CorWaitDelay); }},
        {"Wait for a tap",
         {"Wait", 0, 0, 0, 0, 0, 150.0f},
         Then::Waits,
         [this] { EXPECT_TRUE(story().CorWaitTap); }},
        {"Text",
         {"Text", 0, 0, 0, 0, 0, 0, "By [0]"},
         Then::Waits,
         [this] {
             EXPECT_TRUE(story().Monologue->object().activeSelf());
             EXPECT_EQ(story().Monologue->text(), "By [0]");
             EXPECT_TRUE(story().CorWaitTap);
         }},
        {"Text with OK",
         {"Text", 0, 1, 0, 0, 0, 3.0f, "Read"},
         Then::Waits,
         [this] {
             EXPECT_TRUE(story().OKButton->activeSelf());
             EXPECT_TRUE(story().CorWaitButton);
         }},
        {"Move", {"Move", 1, 0, 0, 300, 0, 1.0f}, Then::Waits, [this] { EXPECT_TRUE(story().CorMove); }},
        {"Fade", {"Fade", 0, 0, 0, 0, 1.0f, 1.0f}, Then::Waits, [this] { EXPECT_TRUE(story().CorFadeScr); }},
        {"Input", {"Input"}, Then::Waits, [this] { EXPECT_NE(story().keyboard, nullptr); }},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::Clear();
        Play({{"Actor", 1, 0, 0, 0, 0, 0, "Guide"}, c.line, {"Wait", 0, 0, 0, 0, 0, 99.0f}});
        driver.Step();
        switch (c.then) {
            case Then::AtOnce:
                EXPECT_EQ(story().RecentLine, 2);
                break;
            case Then::NextFrame:
                EXPECT_EQ(story().RecentLine, 1);
                EXPECT_EQ(story().CurrentLine, 2);
                break;
            case Then::Waits:
                EXPECT_EQ(story().RecentLine, 1);
                EXPECT_EQ(story().CurrentLine, 1);
                break;
        }
        if (c.check) c.check();
        driver.Step();
        EXPECT_EQ(story().RecentLine, c.then == Then::Waits ? 1 : 2);
        story().Reset();
        Enter(GS::Guild);
        driver.Step();
    }
}

TEST_F(StoryPlayer, TalkTextsFollowTheLanguageAndAnEmptyNameLeavesThePlaceholder) {
    // Language 0 selects the Korean column. SetScript marks those texts with "ko:", so the prefix
    // in the results proves which column was read.
    player().Language = 0;
    player().myName = "";
    Play({{"Actor", 0, 0, 0, 0, 0, 0, "A"}, {"Talk", 0, 0, 0, 0, 0, 0, "[0]?"}});
    driver.Step();
    EXPECT_EQ(story().Talk->text(), "ko:[0]?");
    // The brackets go around the text after the language has been chosen, which is why the "ko:"
    // stands inside them.
    EXPECT_EQ(actor(0).Name, "[ ko:A ]");
}

// All three commands go on at once, so the script runs out in its first frame. The change of state
// is kept for the next frame, and both moments are checked.
TEST_F(StoryPlayer, ASceneOfInstantLinesPlaysInOneFrameAndEndsInItsStateOnTheNext) {
    scene(1).StateAfterPlay = GS::SceneSelect;
    Play({{"BG", 0, 1}, {"Sound", 0, 4}, {"SFX", 0, 3}});
    driver.Step();
    EXPECT_TRUE(story().Finished);
    EXPECT_EQ(gm->GameState, GS::Event);
    driver.Step();
    EXPECT_EQ(gm->GameState, GS::SceneSelect);
    EXPECT_FALSE(gm->Panel_Event->activeSelf());
    // The value -1 stands for no scene playing.
    EXPECT_EQ(story().playing(), -1);
}

TEST_F(StoryPlayer, AnEmptySceneEndsOnTheTapOfTheFrameThatFinishedIt) {
    Play({{"Wait", 0, 0, 0, 0, 0, 0.02f}});
    // The wait of 0.02 seconds is over within these three frames, which also run the script to its
    // end but do not yet leave the story state.
    driver.Step(3);
    ASSERT_TRUE(story().Finished);
    ASSERT_EQ(gm->GameState, GS::Event);
    // No frame follows the tap: on a finished script Tab itself leaves the story, where it would
    // otherwise end a tap wait.
    story().Tab();
    EXPECT_EQ(gm->GameState, GS::Guild);
}

TEST_F(StoryPlayer, AStateOfEventIsReplacedByTheGuild) {
    // Going to Event after the scene would leave the game in the story state with nothing to play,
    // so the guild is taken instead and the case is logged.
    scene(1).StateAfterPlay = GS::Event;
    Play({{"BG", 0, 1}});
    driver.Step(2);
    EXPECT_EQ(gm->GameState, GS::Guild);
    EXPECT_FALSE(gm->Panel_Event->activeSelf());
    EXPECT_TRUE(engine::Log::Contains("would stay in the story state"));
}

TEST_F(StoryPlayer, ANumberWithoutASceneEndsInTheGuild) {
    // Called directly because Play always fills and starts scene 1. The unknown number takes the
    // same two frames to get out of the story state as a script of one instant line.
    gm->PlayEvent(99);
    driver.Step(2);
    EXPECT_EQ(gm->GameState, GS::Guild);
    EXPECT_TRUE(engine::Log::Contains("there is no scene 99"));
}

TEST_F(StoryPlayer, SpriteCodesPickTheirListAndACodeWithoutASpriteSkipsTheLine) {
    // Code 99 stands for the player's own hero, whose picture is looked up through the class, so
    // the class is fixed to match Row(0) below.
    player().Class = 0;
    const game::GameManager& m = *gm;
    const auto picture = [](const game::SpriteSet& set, std::size_t n) {
        return engine::sdl::PictureStore::Get(set.Images[n]);
    };
    // The code picks the list and the place in it: 1 is hero sprite 1, 101 is NPC sprite 1 and
    // 1100 is boss sprite 0. Codes without a picture give null.
    EXPECT_EQ(story().ActorSprite(1), picture(*m.HeroSpriteData, 1));
    EXPECT_EQ(story().ActorSprite(99),
              picture(*m.HeroSpriteData, static_cast<std::size_t>(m.HeroCharaData->Row(0)->Image)));
    EXPECT_EQ(story().ActorSprite(101), picture(*m.NPCSpriteData, 1));
    EXPECT_EQ(story().ActorSprite(1100), picture(*m.BossSpriteData, 0));
    EXPECT_EQ(story().ActorSprite(-1), nullptr);
    EXPECT_EQ(story().ActorSprite(98), nullptr);

    Play({{"Actor", 3, 98, 0, 0, 0, 0, "Nobody"}, {"Wait", 0, 0, 0, 0, 0, 99.0f}});
    driver.Step();
    EXPECT_FALSE(actor(3).object().activeSelf());
    EXPECT_EQ(story().RecentLine, 1);
    EXPECT_TRUE(engine::Log::Contains("sprite code 98 names no sprite"));
}

TEST_F(StoryPlayer, AutoAndSkipSwitchAsTheirButtonsSay) {
    Play({{"Wait", 0, 0, 0, 0, 0, 99.0f}});
    driver.Step();
    story().AutoButton();
    EXPECT_TRUE(story().Auto);
    EXPECT_TRUE(story().AutoBack->enabled());
    story().SkipButton();
    EXPECT_TRUE(story().Skip);
    // Skip does not clear Auto; it only takes over the lit button. The flags and the lights
    // therefore have to be checked separately.
    EXPECT_TRUE(story().Auto);
    EXPECT_TRUE(story().SkipBack->enabled());
    EXPECT_FALSE(story().AutoBack->enabled());
    story().AutoButton();  // during skip: both off
    EXPECT_FALSE(story().Auto);
    EXPECT_FALSE(story().Skip);
    EXPECT_FALSE(story().SkipBack->enabled());
    // Two presses switch skip on and off again, and auto stays off because it was off before the
    // first.
    story().SkipButton();
    story().SkipButton();
    EXPECT_FALSE(story().Auto);
    EXPECT_FALSE(story().Skip);
}

TEST_F(StoryPlayer, ResetStopsTheWaitsOfTheLastScene) {
    Play({{"Wait", 0, 0, 0, 0, 0, 99.0f},
          {"Wait", 0, 0, 0, 0, 0, 0.5f},
          {"Move", 0, 0, 0, 50, 0, 2.0f},
          {"Wait", 0, 0, 0, 0, 0, 99.0f}});
    driver.Step();
    ASSERT_TRUE(story().CorWaitTap);
    // A new scene over a waiting one: the old tap wait must not move the new script on.
    story().PlayEvent(1);
    EXPECT_FALSE(story().CorWaitTap);
    driver.Step();
    ASSERT_TRUE(story().CorWaitTap);
    // One tap may move the script by one line only. A tap wait surviving from the replaced scene
    // could answer the same tap and push it further.
    story().Tab();
    driver.Step();
    EXPECT_EQ(story().CurrentLine, 1);
    driver.Step();
    ASSERT_EQ(story().CurrentLine, 1);
    ASSERT_TRUE(story().CorWaitDelay);
    story().PlayEvent(1);
    driver.Step(Frames(0.6));
    EXPECT_EQ(story().CurrentLine, 0);
}

TEST_F(StoryPlayer, ASceneEndingDuringAFlashClearsTheWhiteCover) {
    // The flash would last 5 seconds, but it does not hold the script, so the scene ends on the
    // second frame with the cover still up.
    Play({{"SFX", 0, 1, 0, 0, 0, 5.0f}});
    driver.Step();
    ASSERT_TRUE(gm->WhiteScreen->object().activeSelf());
    driver.Step();
    EXPECT_EQ(gm->GameState, GS::Guild);
    EXPECT_FALSE(gm->WhiteScreen->object().activeSelf());
    // A second later the cover is still off, so nothing left of the flash switches it on again.
    driver.Step(Frames(1.0));
    EXPECT_FALSE(gm->WhiteScreen->object().activeSelf());
}

TEST_F(StoryPlayer, AFlashRunsItsCourseWhileTheSceneGoesOn) {
    Play({{"SFX", 0, 1, 0, 0, 0, 0.5f}, {"Wait", 0, 0, 0, 0, 0, 99.0f}});
    // Halfway through the 0.5 seconds the alpha is about 0.5; the tolerance allows for the length
    // of a frame. After 0.55 seconds the cover is off.
    driver.Step(Frames(0.25));
    EXPECT_NEAR(gm->WhiteScreen->color().a, 0.5f, 0.05f);
    driver.Step(Frames(0.3));
    EXPECT_FALSE(gm->WhiteScreen->object().activeSelf());
    EXPECT_EQ(gm->GameState, GS::Event);
}

TEST_F(StoryPlayer, ThePanelLeftMidFadeLeavesTheDarkScreenAtTheFadesGoal) {
    Play({{"Fade", 0, 0, 0, 0, 0.0f, 2.0f}, {"Wait", 0, 0, 0, 0, 0, 99.0f}});
    driver.Step(Frames(0.5));
    ASSERT_TRUE(story().CorFadeScr);
    // Leaving 0.5 seconds into a 2 second fade does not freeze the colour halfway. The fade is
    // stopped and its goal applied, and a goal of 0 also hides the screen.
    Enter(GS::Guild);
    EXPECT_FALSE(story().CorFadeScr);
    EXPECT_FALSE(story().DarkScreen->object().activeSelf());
    EXPECT_EQ(story().DarkScreen->color().a, 0.0f);
}

TEST_F(StoryPlayer, EffectCodeZeroClearsThePlacedEffectsAndTheShade) {
    Play({{"SFX", 0, 2, 0},
          {"SFX", 0, 2, 3},
          {"SFX", 0, 3},
          {"SFX", 0, 2, 9},
          {"Wait", 0, 0, 0, 0, 0, 99.0f}});
    driver.Step();
    // Int1 of 2 places the effect numbered in Int2. Numbers 0 and 3 exist and 9 does not, so three
    // lines leave two objects.
    EXPECT_EQ(story().EffectParent->childCount(), 2u);
    EXPECT_TRUE(engine::Log::Contains("there is no effect 9"));
    SetScript(0, {{"SFX", 0, 0}, {"Wait", 0, 0, 0, 0, 0, 99.0f}});
    // The tap ends the wait on the last line of scene 1, before scene 0 is started with the
    // clearing line.
    story().Tab();
    driver.Step();
    story().PlayEvent(0);
    driver.Step(2);
    EXPECT_EQ(story().EffectParent->childCount(), 0u);
    EXPECT_FALSE(story().ShadeRight->object().activeSelf());
}

TEST_F(StoryPlayer, TheShadeFadesOutOverASecond) {
    Play({{"SFX", 0, 3}, {"SFX", 0, 4}, {"Wait", 0, 0, 0, 0, 0, 99.0f}});
    // SFX 4 starts its fade in the frame that showed the shade, so half a second leaves an alpha
    // near 0.5. The next 0.6 seconds bring it to 1.1 and past the end.
    driver.Step(Frames(0.5));
    EXPECT_NEAR(story().ShadeRight->color().a, 0.5f, 0.03f);
    EXPECT_TRUE(story().ShadeRight->object().activeSelf());
    driver.Step(Frames(0.6));
    EXPECT_FALSE(story().ShadeRight->object().activeSelf());
}

TEST_F(StoryPlayer, ALineForAnActorTheStageLacksIsLoggedAndSkippedAtOnce) {
    for (const char* cmd : {"Talk", "Turn", "Move", "Anim", "Emo", "Actor", "Name"}) {
        SCOPED_TRACE(cmd);
        engine::Log::Clear();
        Play({{cmd, 99, 1, 1, 10, 10, 0.5f, "who"}, {"BG", 0, 3}, {"Wait", 0, 0, 0, 0, 0, 99.0f}});
        driver.Step();
        EXPECT_TRUE(engine::Log::Contains("line 0 names actor slot 99"));
        EXPECT_EQ(story().RecentLine, 2);
        EXPECT_EQ(story().Background->picture(), story().BackgroundSet[3]);
        story().Reset();
        Enter(GS::Guild);
        driver.Step();
    }
}

TEST_F(StoryPlayer, AnUnknownBackdropOrBalloonShapeIsLoggedAndTheLineStillRuns) {
    Play({{"Actor", 0, 0}, {"BG", 0, 77}, {"Talk", 0, 9, 0, 0, 0, 0, "hm"}});
    driver.Step();
    EXPECT_TRUE(engine::Log::Contains("there is no backdrop 77"));
    EXPECT_TRUE(engine::Log::Contains("there is no balloon shape 9"));
    // A bad number costs only its own effect: the text still reaches the panel and the tap wait
    // starts, but the actor's balloon stays closed.
    EXPECT_EQ(story().Talk->text(), "hm");
    EXPECT_FALSE(actor(0).myWordBalloon->object().activeSelf());
    EXPECT_TRUE(story().CorWaitTap);
}

}  // namespace
