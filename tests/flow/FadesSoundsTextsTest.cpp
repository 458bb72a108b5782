/*
 * Runs the built main scene frame by frame and checks what the game manager shows or plays: the
 * black cover and white flash, slow motion, sounds by number, status texts, the logo screen and
 * outside links. Each test calls the manager or changes the record, steps the headless driver
 * where time matters, then reads colours, texts or recorded calls. A step is 0.02 seconds of game
 * time at normal speed, so Frames(0.2) is 10 steps. Several durations are probed just before and
 * at their end, to pin the frame on which a change falls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/FontSet.h"
#include "engine/Time.h"
#include "flow/FlowTestScene.h"
#include "flow/LogoPanel.h"

using game::GS;
using Kind = engine::RecordingAudio::Call::Kind;

namespace {

// A component that runs a flash as the smite and the story scripts do.
class FlashCaller : public engine::Component {};

class FadesSoundsTexts : public flow_test::MainSceneTest {
protected:
    void SetUp() override {
        StartInGuild();
        // Starting the scene runs a one-second fade of the cover. It must finish first, or it
        // would still be changing the alpha that these tests measure.
        driver.Step(Frames(1.0));
        ASSERT_FALSE(gm->myBlackScreen->object().activeSelf());
    }

    float CoverAlpha() const { return gm->myBlackScreen->color().a; }
    game::GuildMenu& hall() { return *gm->myGuildMenu; }
};

// ---- Fades and the flash.

TEST_F(FadesSoundsTexts, FadeInDarkensOverItsDurationAndStaysJustShortOfBlack) {
    gm->FadeIn(0.5f);
    EXPECT_TRUE(gm->myBlackScreen->object().activeSelf());
    EXPECT_FLOAT_EQ(CoverAlpha(), 0.0f);
    driver.Step(Frames(0.2));
    EXPECT_NEAR(CoverAlpha(), 0.4f, 1e-4f);
    // These 14 frames bring the time to 0.48 seconds, and 0.48 / 0.5 is 0.96.
    driver.Step(Frames(0.3) - 1);
    EXPECT_NEAR(CoverAlpha(), 0.96f, 1e-4f);
    driver.Step(Frames(1.0));
    EXPECT_LT(CoverAlpha(), 1.0f);
    EXPECT_TRUE(gm->myBlackScreen->object().activeSelf());
}

TEST_F(FadesSoundsTexts, FadeOutClearsFromTheCurrentAlphaThenHidesTheCover) {
    gm->myBlackScreen->object().SetActive(true);
    // Starting at 0.8 shows that the fade scales from the alpha it finds: halfway it is at 0.4,
    // where a start from 1 would give 0.5.
    gm->myBlackScreen->SetColor({0.0f, 0.0f, 0.0f, 0.8f});
    gm->FadeOut(0.4f);
    EXPECT_NEAR(CoverAlpha(), 0.8f, 1e-5f);
    driver.Step(Frames(0.2));
    EXPECT_NEAR(CoverAlpha(), 0.4f, 1e-4f);
    // 19 frames are then done, 0.38 of the 0.4 seconds; the twentieth hides the cover.
    driver.Step(Frames(0.2) - 1);
    EXPECT_TRUE(gm->myBlackScreen->object().activeSelf());
    driver.Step();
    EXPECT_FALSE(gm->myBlackScreen->object().activeSelf());
}

TEST_F(FadesSoundsTexts, FadesFollowTheTimeScale) {
    driver.SetTimeScale(0.5f);
    gm->FadeIn(0.5f);
    // 25 frames at half speed are 0.25 seconds of game time, half of the fade.
    driver.Step(Frames(0.5));
    EXPECT_NEAR(CoverAlpha(), 0.5f, 1e-4f);
    driver.SetTimeScale(1.0f);
}

TEST_F(FadesSoundsTexts, AFlashRunsOnItsCallerAndAnEndedCallerLeavesTheWhiteScreenAsItWas) {
    engine::Object& caller = rt.CreateObject("Caller");
    auto& owner = caller.AddComponent<FlashCaller>();
    // The routine belongs to the caller and not to the manager, so it ends when the caller's
    // object is destroyed.
    owner.StartRoutine(gm->FlashScreen(0.2f));
    engine::Image& white = *gm->WhiteScreen;
    EXPECT_TRUE(white.object().activeSelf());
    EXPECT_FLOAT_EQ(white.color().a, 1.0f);
    driver.Step(Frames(0.1));
    EXPECT_NEAR(white.color().a, 0.5f, 1e-4f);
    rt.Destroy(&caller);
    // Well past the flash's 0.2 seconds the screen is still half white, since the step that hides
    // it went with the ended routine.
    driver.Step(Frames(0.5));
    EXPECT_TRUE(white.object().activeSelf());
    EXPECT_NEAR(white.color().a, 0.5f, 1e-4f);

    engine::Object& second = rt.CreateObject("SecondCaller");
    second.AddComponent<FlashCaller>().StartRoutine(gm->FlashScreen(0.1f));
    driver.Step(Frames(0.1));
    EXPECT_FALSE(white.object().activeSelf());
}

TEST_F(FadesSoundsTexts, SlowMotionHoldsThenReturnsToNormalSpeedOverASecond) {
    // The 2 seconds cover both parts: one second held at 0.2, then one second of return.
    gm->StartRoutine(gm->StartSlow(0.2f, 2.0f));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
    // Held for sec - 1 seconds counted in fixed steps, whatever the scale.
    driver.Step(Frames(1.0) - 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
    // 75 frames are then done, so the return is halfway: 0.2 + 0.5 * 0.8 = 0.6.
    driver.Step(Frames(0.5) + 1);
    EXPECT_NEAR(engine::Time::timeScale(), 0.2f + 0.5f * 0.8f, 1e-4f);
    driver.Step(Frames(0.5));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// ---- Sounds.

TEST_F(FadesSoundsTexts, SoundsPlayByNumberAtTheSoundVolumeAndOtherNumbersAreIgnored) {
    ASSERT_EQ(gm->AudioClips.size(), 36u);
    player().SoundVolume = 0.3f;
    // The recorder has been on since the fixture was made; clearing it makes calls()[0] the first
    // sound of this test.
    sound.audio.Clear();
    gm->PlaySound(-1);
    // With 36 clips the valid numbers are 0 to 35, so -1 and 36 lie just outside.
    gm->PlaySound(static_cast<int>(gm->AudioClips.size()));
    EXPECT_EQ(sound.audio.Count(Kind::PlayClip), 0u);
    gm->PlaySound(0);
    gm->PlaySound(35);
    ASSERT_EQ(sound.audio.Count(Kind::PlayClip), 2u);
    EXPECT_EQ(sound.audio.calls()[0].number, 0);
    EXPECT_FLOAT_EQ(sound.audio.calls()[0].volume, 0.3f);
    EXPECT_EQ(sound.audio.calls()[1].number, 35);
    EXPECT_EQ(sound.audio.clipFiles(), gm->AudioClips);
}

// ---- Status texts.

TEST_F(FadesSoundsTexts, StatusTextsShowTheRecord) {
    player().Gold = 12345;
    player().nowSmite = 3;
    player().maxSmite = 5;
    // The level is stored from 0 and shown from 1.
    player().SmiteLevel = 0;
    player().SmiteDamage = 250;
    player().nowExp = 30;
    player().nextExp = 120;
    gm->UpdatePlayerIssue();
    EXPECT_EQ(hall().Gold->text(), "x 12345");
    EXPECT_EQ(hall().Smite->text(), "x 3 / 5");
    EXPECT_EQ(hall().SmiteStock->text(), "[ 3 / 5 ]");
    EXPECT_EQ(hall().SmiteLevel->text(), Text(140) + " 1");
    EXPECT_EQ(hall().SmiteDamage->text(), Text(141) + " 250");
    EXPECT_EQ(gm->SmiteDamageText->text(), Text(30) + " " + Text(175) + " 250");
    EXPECT_EQ(hall().FocusExpText->text(), Text(142) + " : 30 / 120");
    EXPECT_EQ(hall().FocusExpBar->transform().localScale(), (engine::Vec3{0.25f, 1.0f, 1.0f}));
}

TEST_F(FadesSoundsTexts, TheExperienceBarStaysWithinItsLengthAndNeverShowsNaN) {
    struct BarCase {
        int now;
        int next;
        float share;
    };
    // A value over the goal is cut to 1 and one below zero to 0. A goal of 0 shows a full bar,
    // where a plain division would give NaN for 0 / 0 and infinity for 5 / 0.
    for (const BarCase c : {BarCase{50, 100, 0.5f}, BarCase{150, 100, 1.0f}, BarCase{100, 100, 1.0f},
                            BarCase{-20, 100, 0.0f}, BarCase{0, 0, 1.0f}, BarCase{5, 0, 1.0f}}) {
        SCOPED_TRACE(std::to_string(c.now) + " / " + std::to_string(c.next));
        player().nowExp = c.now;
        player().nextExp = c.next;
        gm->UpdatePlayerIssue();
        const float x = hall().FocusExpBar->transform().localScale().x;
        EXPECT_FALSE(std::isnan(x));
        EXPECT_FLOAT_EQ(x, c.share);
    }
}

TEST_F(FadesSoundsTexts, ALanguageChangeRefreshesFontsAndTheGuildTitle) {
    // The fixture gives the text store no font set, so the test attaches one before calling
    // SetFonts.
    game::FontSet& fonts = game::StringStore_Google::one->object().AddComponent<game::FontSet>();
    fonts.UseStandardFonts();
    game::StringStore_Google::one->myFontSet = &fonts;
    player().Language = 2;
    player().SumGuild = 7;
    gm->SetFonts();
    EXPECT_EQ(hall().guildTitle->text(), game::StringStore_Google::one->SetStr(5, std::string("7")));
    EXPECT_EQ(hall().guildTitle->font().language, engine::FontLanguage::Japanese);
    EXPECT_EQ(gm->myGuildMenu->Gold->font().language, engine::FontLanguage::Japanese);
}

// ---- The logo screen.

TEST_F(FadesSoundsTexts, TheLogoWaitsASecondThenGoesToTheGuildAtTheFirstTap) {
    // Stored before Enter, because the logo is picked as the panel opens: the checks follow with
    // no frame between.
    services.preferences().SetInt("Language", 2);
    Enter(GS::Logo);
    const game::LogoPanel& logo = *gm->Panel_Logo->GetComponent<game::LogoPanel>();
    EXPECT_TRUE(logo.LogoJap->activeSelf());
    EXPECT_FALSE(logo.LogoEng->activeSelf());
    EXPECT_FALSE(logo.LogoKor->activeSelf());
    // A tap within the first second is not counted.
    driver.Step(Frames(0.5));
    driver.Tap({540.0f, 960.0f});
    driver.Step(Frames(1.0));
    // The logo is still up after the first second has passed, so the early tap was dropped and not
    // kept for later.
    EXPECT_EQ(gm->GameState, GS::Logo);
    driver.Tap({540.0f, 960.0f});
    EXPECT_EQ(gm->GameState, GS::Guild);
    EXPECT_FALSE(gm->Panel_Logo->activeSelf());
}

TEST_F(FadesSoundsTexts, ATapOnTheFrameTheFirstSecondEndsCounts) {
    Enter(GS::Logo);
    // 49 frames leave the second one frame short; frame 50 reads the press and already accepts it.
    driver.Step(Frames(1.0) - 1);
    driver.PressPointer({540.0f, 960.0f});
    driver.Step();
    EXPECT_EQ(gm->GameState, GS::Guild);
}

TEST_F(FadesSoundsTexts, TheLogoGoesOnByItselfAfterTwoMinutes) {
    // Without a stored language the device's decides.
    services.preferences().DeleteKey("Language");
    services.device().language = {"Korean", "ko"};
    Enter(GS::Logo);
    EXPECT_TRUE(gm->Panel_Logo->GetComponent<game::LogoPanel>()->LogoKor->activeSelf());
    // 121 seconds are 6050 frames. The state is checked at 6048 and 6051, which leaves room for
    // rounding in the summed frame times.
    driver.Step(Frames(1.0 + 120.0) - 2);
    EXPECT_EQ(gm->GameState, GS::Logo);
    driver.Step(3);
    EXPECT_EQ(gm->GameState, GS::Guild);
}

// ---- Links and views.

TEST_F(FadesSoundsTexts, TheStorePageAndTheGameServicesViewsOpen) {
    gm->RatePage();
    ASSERT_EQ(services.links().Opened().size(), 1u);
    EXPECT_EQ(services.links().Opened()[0], "https://example.org/store");
    gm->ShowAchievementUI();
    EXPECT_EQ(services.gameServices().AchievementsViewCount(), 1);
    gm->ShowLeaderboardUI();
    EXPECT_EQ(services.gameServices().LeaderboardViews(), std::vector<std::string>{"board.dungeon"});

    services.settings().SetText("store.page", "");
    gm->RatePage();
    EXPECT_EQ(services.links().Opened().size(), 1u);
}

TEST_F(FadesSoundsTexts, TheCreditsRollIsShownOnRequest) {
    EXPECT_FALSE(gm->StaffRoll->activeSelf());
    gm->PlayStaffRoll();
    EXPECT_TRUE(gm->StaffRoll->activeSelf());
}

}  // namespace
