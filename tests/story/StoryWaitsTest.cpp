#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Screen.h"
#include "engine/ui/DrawSystem.h"
#include "engine/ui/Image.h"
#include "story/StoryTestScene.h"
#include "support/FakeBackend.h"
#include "support/RecordingPainter.h"

using game::GS;
using story_test::Line;

namespace {

class StoryWaits : public story_test::StoryTest {
protected:
    void SetUp() override {
        StartInGuild();
        // The name entry tests rely on this old name, including its length of four letters.
        player().myName = "Aria";
    }

    // Actor 0 says a line and waits for a tap (line 1); line 2 waits for a tap again.
    void PlayTalk(float time = 0.0f) {
        Play({{"Actor", 0, 0, 0, 0, 0, 0, "Guide"},
              {"Talk", 0, 0, 0, 0, 0, time, "Hello"},
              {"Wait", 0, 0, 0, 0, 0, 99.0f}});
        driver.Step();
        // A fatal check leaves only this helper and not the calling test, which would go on with a
        // script in the wrong place.
        ASSERT_EQ(story().RecentLine, 1);
    }

    // Frames until the script reaches line 2, at most `limit`; -1 when it did not.
    int FramesUntilLine2(int limit) {
        // A frame is run before each look, so the result is at least 1 even if the line was about
        // to end.
        for (int f = 1; f <= limit; ++f) {
            driver.Step();
            if (story().CurrentLine >= 2) return f;
        }
        return -1;
    }
};

TEST_F(StoryWaits, ATapEscapeOrReturnEndsATapWait) {
    struct Case {
        const char* name;
        int how;  // 0 a tap on the stage, 1 Escape, 2 Return
    };
    for (const Case c : {Case{"tap", 0}, Case{"Escape", 1}, Case{"Return", 2}}) {
        SCOPED_TRACE(c.name);
        PlayTalk();
        ASSERT_TRUE(actor(0).myWordBalloon->object().activeSelf());
        // Far longer than the two seconds after which auto would go on, so a wait that ends
        // without input is noticed.
        driver.Step(Frames(3.0));
        ASSERT_EQ(story().CurrentLine, 1) << "a tap wait without auto waits";
        if (c.how == 0) driver.Tap(kStagePoint);
        if (c.how == 1) driver.TapKey(engine::Key::Escape);
        if (c.how == 2) driver.TapKey(engine::Key::Return);
        EXPECT_EQ(story().CurrentLine, 2);
        EXPECT_EQ(story().Talk->text(), "");
        EXPECT_EQ(story().TalkerName->text(), "");
        EXPECT_FALSE(actor(0).myWordBalloon->object().activeSelf());
        EXPECT_FALSE(story().CorWaitTap && story().RecentLine == 1);
        // The back key is Escape: in a story it also switches skip on.
        EXPECT_EQ(story().Skip, c.how == 1);
        // Each way is tried on a fresh script, so the waits are stopped and the guild entered
        // before the next pass.
        story().Reset();
        Enter(GS::Guild);
        driver.Step();
    }
}

TEST_F(StoryWaits, AutoEndsATapWaitAfterTwoSeconds) {
    PlayTalk();
    story().AutoButton();
    const int frames = FramesUntilLine2(Frames(3.0));
    // Auto is on from the start of the wait, so the count is the full two seconds, give or take
    // one frame.
    EXPECT_NEAR(frames, Frames(2.0), 1);
}

TEST_F(StoryWaits, SkipEndsATapWaitWithinATenthOfASecond) {
    // Pressed before the scene starts, to show that the new scene clears it.
    story().SkipButton();
    Play({{"Wait", 0, 0, 0, 0, 0, 0.02f}, {"Talk", 0, 0, 0, 0, 0, 0, "Hi"}, {"Wait", 0, 0, 0, 0, 0, 99.0f}});
    // Every new scene starts without auto and skip.
    EXPECT_FALSE(story().Skip);
    driver.Step(3);
    ASSERT_EQ(story().RecentLine, 1);
    story().SkipButton();
    const int frames = FramesUntilLine2(Frames(1.0));
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, Frames(0.1) + 1);
}

TEST_F(StoryWaits, SwitchingSkipOnDuringATapWaitEndsItWithinATenthOfASecond) {
    PlayTalk();
    // The wait is already a second old when skip comes on. The tenth of a second counts from the
    // press, so skip must be noticed by a wait that began without it.
    driver.Step(Frames(1.0));
    story().SkipButton();
    const int frames = FramesUntilLine2(Frames(1.0));
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, Frames(0.1) + 1);
}

TEST_F(StoryWaits, WithSkipATimedWaitEndsAtOnceAndATimedTalkClosesItsBalloonInTheSameStep) {
    Play({{"Actor", 0, 0},
          {"Wait", 0, 0, 0, 0, 0, 0.02f},
          {"Talk", 0, 0, 0, 0, 0, 5.0f, "Quick"},
          {"Wait", 0, 0, 0, 0, 0, 99.0f}});
    driver.Step();
    story().SkipButton();
    driver.Step(2);
    ASSERT_EQ(story().RecentLine, 2);
    EXPECT_EQ(story().CurrentLine, 3);
    EXPECT_FALSE(story().CorWaitDelay);
    EXPECT_FALSE(actor(0).myWordBalloon->object().activeSelf());
    EXPECT_EQ(story().Talk->text(), "");
}

TEST_F(StoryWaits, ATimedWaitIgnoresTapsAndSkipSwitchedOnLate) {
    Play({{"Wait", 0, 0, 0, 0, 0, 1.0f}, {"Wait", 0, 0, 0, 0, 0, 99.0f}});
    driver.Step();
    driver.Tap(kStagePoint);
    story().SkipButton();
    // A timed wait reads skip only when it starts. The 3 frames taken off make up for those
    // already spent on the first step and the tap, so the script is still short of the full second
    // here.
    driver.Step(Frames(0.8) - 3);
    EXPECT_EQ(story().CurrentLine, 0);
    driver.Step(Frames(0.2) + 1);
    EXPECT_EQ(story().CurrentLine, 1);
}

TEST_F(StoryWaits, OnlyTheOKButtonEndsAButtonWait) {
    Play({{"Text", 0, 1, 0, 0, 0, 0, "Read this"}, {"Wait", 0, 0, 0, 0, 0, 99.0f}});
    driver.Step();
    ASSERT_TRUE(story().OKButton->activeSelf());
    // Skip, a tap on the stage, Return and three seconds are all tried, and none of them may close
    // a text that has to be confirmed.
    story().SkipButton();
    driver.Tap(kStagePoint);
    driver.TapKey(engine::Key::Return);
    driver.Step(Frames(3.0));
    EXPECT_EQ(story().CurrentLine, 0);
    EXPECT_TRUE(story().Monologue->object().activeSelf());
    // The OK button sits at the bottom middle of the story screen.
    driver.Tap({540.0f, 500.0f});
    EXPECT_EQ(story().CurrentLine, 1);
    EXPECT_FALSE(story().OKButton->activeSelf());
    EXPECT_FALSE(story().Monologue->object().activeSelf());
    // The click is used up by the wait it ended, so a later button wait does not end by itself.
    EXPECT_FALSE(story().Clicked);
}

TEST_F(StoryWaits, AFadeBlendsToItsAlphaAndGoesOnAFrameAfterTheLastColour) {
    // A fade without time to alpha 0 hides the screen in its own frame, giving the timed fades a
    // known start.
    Play({{"Fade", 0, 0, 0, 0, 0.0f, 0.0f},
          {"Fade", 0, 0, 0, 0, 1.0f, 1.0f},
          {"Fade", 0, 0, 0, 0, 0.0f, 0.5f},
          {"Wait", 0, 0, 0, 0, 0, 99.0f}});
    driver.Step();
    EXPECT_FALSE(story().DarkScreen->object().activeSelf());
    driver.Step();
    ASSERT_EQ(story().RecentLine, 1);
    driver.Step(Frames(0.5));
    EXPECT_NEAR(story().DarkScreen->color().a, 0.5f, 0.03f);
    EXPECT_TRUE(story().DarkScreen->object().activeSelf());
    // The extra frame is the one in which the script goes on after the last colour. The alpha is
    // then exactly 1 and the cover stays on, because only a goal of 0 hides it.
    driver.Step(Frames(0.5) + 1);
    EXPECT_EQ(story().DarkScreen->color().a, 1.0f);
    EXPECT_TRUE(story().DarkScreen->object().activeSelf());
    EXPECT_EQ(story().CurrentLine, 2);
    // The fade back to 0 hides the cover.
    driver.Step(Frames(0.5) + 3);
    EXPECT_EQ(story().RecentLine, 3);
    EXPECT_FALSE(story().DarkScreen->object().activeSelf());
}

TEST_F(StoryWaits, ANewFadeReplacesTheRunningOneFromTheColourItReached) {
    Play(
        {{"Fade", 0, 0, 0, 0, 0.0f, 0.0f}, {"Fade", 0, 0, 0, 0, 1.0f, 1.0f}, {"Wait", 0, 0, 0, 0, 0, 99.0f}});
    driver.Step(2);
    driver.Step(Frames(0.5));
    const float reached = story().DarkScreen->color().a;
    ASSERT_NEAR(reached, 0.5f, 0.03f);
    story().FadeScreen(0.0f, 0.5f);
    // The call itself changes no colour. From about 0.5 the new fade needs 0.5 seconds to reach 0,
    // so after 0.25 seconds about a quarter is left.
    EXPECT_FLOAT_EQ(story().DarkScreen->color().a, reached);
    driver.Step(Frames(0.25));
    EXPECT_NEAR(story().DarkScreen->color().a, reached / 2.0f, 0.03f);
    driver.Step(Frames(1.0));
    // Only the new fade moved the script on, once.
    EXPECT_EQ(story().CurrentLine, 2);
    EXPECT_FALSE(story().DarkScreen->object().activeSelf());
}

TEST_F(StoryWaits, AWalkSwaysToItsGoalAndANewWalkReplacesIt) {
    Play({{"Actor", 0, 0, 0, 0, 0}, {"Move", 0, 0, 0, 200, 0, 1.0f}, {"Wait", 0, 0, 0, 0, 0, 99.0f}});
    driver.Step();
    driver.Step(Frames(0.5) - 1);
    // Half of a one second walk to x 200 is near 100. The picture sways on its own rotation
    // meanwhile, within -6 and 2.
    EXPECT_NEAR(actor(0).transform().localPosition().x, 100.0f, 5.0f);
    const float sway = actor(0).myImage->transform().localRotation();
    EXPECT_GE(sway, -6.0f);
    EXPECT_LE(sway, 2.0f);
    // The new walk starts from where the actor stands, near 100, and heads back to -100.
    story().MoveTo(0, {-100.0f, 0.0f, 0.0f}, 0.5f);
    driver.Step(Frames(0.25));
    EXPECT_LT(actor(0).transform().localPosition().x, 100.0f);
    driver.Step(Frames(1.0));
    EXPECT_EQ(actor(0).transform().localPosition().x, -100.0f);
    // However a walk ends, the picture must stand upright again and the position be exactly the
    // goal, with no remainder from the last frame.
    EXPECT_EQ(actor(0).myImage->transform().localRotation(), 0.0f);
    EXPECT_EQ(story().CurrentLine, 2);
    EXPECT_EQ(story().RecentLine, 2);
}

TEST_F(StoryWaits, WithSkipAWalkEndsAtItsGoalInItsFirstStep) {
    Play({{"Actor", 0, 0, 0, 0, 0},
          {"Wait", 0, 0, 0, 0, 0, 0.02f},
          {"Move", 0, 1, 0, 300, 20, 2.0f},
          {"Wait", 0, 0, 0, 0, 0, 99.0f}});
    // As with the timed Talk, the short wait is there so that skip is on when the walk starts.
    driver.Step();
    story().SkipButton();
    driver.Step(2);
    ASSERT_EQ(story().RecentLine, 2);
    EXPECT_EQ(story().CurrentLine, 3);
    EXPECT_EQ(actor(0).transform().localPosition().x, 300.0f);
    EXPECT_EQ(actor(0).transform().localPosition().y, 20.0f);
    EXPECT_EQ(actor(0).myImage->transform().localRotation(), 0.0f);
    // Skip cuts only the time: the turn asked for by Int1 is still carried out.
    EXPECT_TRUE(actor(0).Flipped);
}

// The talk box's dark backing shows only while someone talks; the narration keeps clear of its
// backing's edges.
TEST_F(StoryWaits, TheTalkBoxShowsOnlyWhileSomeoneTalksAndNarrationIsPadded) {
    testing_support::RecordingPainter painter;
    engine::DrawSystem draw{rt, painter};
    const engine::Image& talkBack =
        *story().Talk->transform().parent()->object().GetComponent<engine::Image>();
    Play({{"Text", 0, 0, 0, 0, 0, 0, "A long narration that fills its box from one edge to the other edge"},
          {"Actor", 0, 0, 0, 0, 0, 0, "Guide"},
          {"Talk", 0, 0, 0, 0, 0, 0, "Hello"},
          {"Wait", 0, 0, 0, 0, 0, 99.0f}});
    driver.Step();
    ASSERT_TRUE(story().Monologue->object().activeInHierarchy());
    EXPECT_FALSE(talkBack.enabled()) << "narration only: no one talks";
    const engine::Quad box = story().Monologue->ScreenQuad();
    const engine::Quad words = story().Monologue->shownQuad();
    const float scale = engine::Screen::height() / 1920.0f;
    EXPECT_GE(std::min(words.p[0].x, words.p[3].x) - std::min(box.p[0].x, box.p[3].x), 40.0f * scale);
    EXPECT_GE(std::max(box.p[1].x, box.p[2].x) - std::max(words.p[1].x, words.p[2].x), 40.0f * scale);

    driver.TapKey(engine::Key::Return);
    ASSERT_TRUE(driver.StepUntil([this] { return story().Talk->text() == "Hello"; }, 60));
    EXPECT_TRUE(talkBack.enabled());
    driver.TapKey(engine::Key::Return);
    driver.Step();
    EXPECT_EQ(story().Talk->text(), "");
    EXPECT_FALSE(talkBack.enabled()) << "the line is over";
}

// ---- The name entry.

class NameEntry : public StoryWaits {
protected:
    // The opening's name line: the keyboard opens on the old name.
    void PlayInput() {
        // The keyboard opens in the frame that runs Input, so the step has to come before any look
        // at it.
        Play({{"Input"}, {"Wait", 0, 0, 0, 0, 0, 99.0f}});
        driver.Step();
        ASSERT_NE(story().keyboard, nullptr);
        ASSERT_EQ(story().keyboard->text(), player().myName);
        EXPECT_EQ(story().keyboard->options().placeholder, player().myName);
    }
    // Replaces the whole text at once instead of typing it, so it needs an open keyboard, as
    // PlayInput leaves it.
    void Confirm(const std::string& text) {
        story().keyboard->SetText(text);
        driver.TapKey(engine::Key::Return);
    }
};

TEST_F(NameEntry, TheNameIsTypedOnTheKeyboardSavedAndTheScriptGoesOn) {
    PlayInput();
    // One Backspace for each letter of "Aria", since the keyboard opens with the old name in it.
    for (int i = 0; i < 4; ++i)
        driver.TapKey(engine::Key::Backspace);
    driver.TypeText("Bo");
    driver.Step();
    driver.TapKey(engine::Key::Return);
    EXPECT_EQ(player().myName, "Bo");
    EXPECT_EQ(story().CurrentLine, 1);
    EXPECT_EQ(story().keyboard, nullptr);
    EXPECT_EQ(LocalValue("nmyName"), "Bo");
}

// The player sees what is typed: the platform's entry field over the story, with the keyboard's
// hints in the player's language and how many of the ten characters are used.
TEST_F(NameEntry, TheEntryFieldShowsTheTypedNameAndTheHintsInThePlayersLanguage) {
    testing_support::RecordingPainter painter;
    engine::DrawSystem draw{rt, painter};
    player().Language = 2;
    PlayInput();
    const auto drawn = [&painter](const std::string& text) {
        for (const auto& item : painter.items) {
            if (item.kind == testing_support::RecordingPainter::Item::Kind::Text && item.name == text)
                return true;
        }
        return false;
    };
    driver.Step();
    EXPECT_TRUE(drawn("Aria"));
    EXPECT_TRUE(drawn("4/10"));
    ASSERT_FALSE(Text(452).empty());
    EXPECT_NE(Text(452), game::StringStore_Google::one->Ostrings2()->at(452)) << "not the English hint";
    EXPECT_TRUE(drawn(Text(452)));
    EXPECT_TRUE(drawn(Text(453)));
    for (int i = 0; i < 4; ++i)
        driver.TapKey(engine::Key::Backspace);
    EXPECT_TRUE(drawn(player().myName)) << "the placeholder is the old name";
    EXPECT_TRUE(drawn("0/10"));
    driver.TypeText("ボブ");
    driver.Step();
    EXPECT_TRUE(drawn("ボブ"));
    EXPECT_TRUE(drawn("2/10"));
    driver.TapKey(engine::Key::Return);
    EXPECT_EQ(player().myName, "ボブ");
    EXPECT_FALSE(drawn("ボブ"));
    EXPECT_FALSE(drawn(Text(453)));
}

TEST_F(NameEntry, AnEmptyTextOrACancelledKeyboardKeepsTheOldName) {
    PlayInput();
    Confirm("");
    EXPECT_EQ(player().myName, "Aria");
    EXPECT_EQ(story().CurrentLine, 1);

    story().Reset();
    Enter(GS::Guild);
    PlayInput();
    story().keyboard->SetText("Zed");
    // Escape throws away the typed "Zed", yet the script goes on as it does after a confirmed
    // name.
    driver.TapKey(engine::Key::Escape);
    EXPECT_EQ(player().myName, "Aria");
    EXPECT_EQ(story().CurrentLine, 1);
}

TEST_F(NameEntry, AnEmptyTextWithoutANameGivesTheDefaultName) {
    // Has to be set before the keyboard opens, because the keyboard takes the current name as its
    // text.
    player().myName = "";
    PlayInput();
    Confirm("");
    EXPECT_EQ(player().myName, Text(1));
    // Guards the check above, which would also pass if the default text itself were empty.
    EXPECT_FALSE(player().myName.empty());
}

TEST_F(NameEntry, ALongNameIsCutToTenUnits) {
    PlayInput();
    // Twelve letters go in and the first ten are kept.
    Confirm("Abcdefghijkl");
    EXPECT_EQ(player().myName, "Abcdefghij");
}

TEST_F(NameEntry, TheCutNeverSplitsASurrogatePair) {
    struct Case {
        std::string in;
        std::string out;
    };
    const std::string face = "\xF0\x9F\x98\x80";  // outside the basic plane: two units
    // The limit counts UTF-16 units, not bytes or characters. Nine letters and the face make 11
    // units, and cutting at 10 would halve the face, so it goes entirely and 9 remain. Eight
    // letters, the face and "x" are also 11, but there the cut falls behind the face. Each Korean
    // syllable is one unit, so ten of the eleven stay.
    for (const Case& c :
         {Case{"abcdefghij", "abcdefghij"}, Case{"abcdefghijk", "abcdefghij"},
          Case{"abcdefghi" + face, "abcdefghi"}, Case{"abcdefgh" + face + "x", "abcdefgh" + face},
          Case{"\uAC00\uB098\uB2E4\uB77C\uB9C8\uBC14\uC0AC\uC544\uC790\uCC28\uCE74",
               "\uAC00\uB098\uB2E4\uB77C\uB9C8\uBC14\uC0AC\uC544\uC790\uCC28"},
          Case{"", ""}}) {
        EXPECT_EQ(game::EventUI::CutName(c.in), c.out) << c.in;
    }
    // The same cut is checked once through the real entry, to show that confirming a name uses it.
    PlayInput();
    Confirm("abcdefghi" + face);
    EXPECT_EQ(player().myName, "abcdefghi");
}

TEST_F(NameEntry, TheNameIsSentAsTheDisplayNameWhileTheCloudCopyIsAllowed) {
    // The new name is sent with a connection, a BackendId and useCloudSave all set. They are in
    // place before the keyboard is confirmed, as the sending belongs to that step.
    services.device().reachability = services::NetworkReachability::ViaLocalAreaNetwork;
    player().BackendId = "player-1";
    player().useCloudSave = 1;
    PlayInput();
    Confirm("Cyra");
    EXPECT_EQ(player().myName, "Cyra");
    EXPECT_EQ(services.backend().CallCount(services::BackendCall::UpdateDisplayName), 1);
}

TEST_F(NameEntry, OfflineTheNameIsKeptButNotSent) {
    PlayInput();
    Confirm("Cyra");
    EXPECT_EQ(player().myName, "Cyra");
    // Nothing is sent, but the script and the local name do not depend on that: the name is
    // changed all the same.
    EXPECT_EQ(services.backend().CallCount(services::BackendCall::UpdateDisplayName), 0);
}

}  // namespace
