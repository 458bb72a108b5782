/*
 * Works the options screen through its sliders, buttons and reset field, and follows each change
 * into the player data, the stored preferences, the labels and the audio. The fixture opens the
 * screen from the guild, lets a second pass and empties the recorded audio, so Clips lists only
 * sounds caused by the test. Preferences are read with a default of -1, which no expected value
 * equals, so a key that was never written fails the check. In the reset tests a Gold of 777 is the
 * marker that shows whether the data was kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "flow/FlowTestScene.h"
#include "screens/OptionMenu.h"
#include "services/JsonRows.h"

namespace {

using Kind = engine::RecordingAudio::Call::Kind;

class Options : public flow_test::MainSceneTest {
protected:
    void SetUp() override {
        StartInGuild();
        gm->OnOptionButton();
        driver.Step(Frames(1.0));
        sound.audio.Clear();
    }
    game::OptionMenu& menu() { return *gm->myOptionMenu; }

    // Keeps the order of the calls and drops the other kinds, such as PlayMusic, so a test can
    // compare the whole list of clip numbers.
    std::vector<int> Clips() const {
        std::vector<int> clips;
        for (const auto& call : sound.audio.calls())
            if (call.kind == Kind::PlayClip) clips.push_back(call.number);
        return clips;
    }
};

TEST_F(Options, TheSlidersWriteTheirPreferencesAndTheMusicFollows) {
    menu().Slider_Music->SetValue(0.5f);
    driver.Step();
    EXPECT_FLOAT_EQ(player().MusicVolume, 0.5f);
    EXPECT_FLOAT_EQ(services.preferences().GetFloat("MusicVolume", -1.0f), 0.5f);
    EXPECT_FLOAT_EQ(sound.audio.musicVolume(), 0.5f);
    EXPECT_EQ(menu().Text_Music->text(), "50%");
    // Separates cutting from rounding: 0.999 is 99.9 percent, and the label must read 99%, not
    // 100%.
    menu().Slider_Sound->SetValue(0.999f);
    driver.Step();
    EXPECT_FLOAT_EQ(player().SoundVolume, 0.999f);
    EXPECT_FLOAT_EQ(services.preferences().GetFloat("SoundVolume", -1.0f), 0.999f);
    EXPECT_EQ(menu().Text_Sound->text(), "99%");
    // The sound's new volume carries the next clip.
    gm->PlaySound(4);
    EXPECT_FLOAT_EQ(sound.audio.calls().back().volume, 0.999f);
}

TEST_F(Options, TheCloudButtonCyclesAndSignsInOnlyLeavingOff) {
    services.device().reachability = services::NetworkReachability::NotReachable;
    player().useCloudSave = 0;
    // Without a network the press is refused: the mode stays 0 and not even a click is heard.
    menu().Button_Cloud();
    EXPECT_EQ(player().useCloudSave, 0);
    EXPECT_TRUE(Clips().empty());

    services.device().reachability = services::NetworkReachability::ViaLocalAreaNetwork;
    std::vector<int> modes;
    for (int i = 0; i < 4; ++i) {
        menu().Button_Cloud();
        modes.push_back(player().useCloudSave);
        // The label index runs downwards from 388: mode 0 reads text 388, mode 1 text 387 and mode
        // 2 text 386.
        EXPECT_EQ(menu().Text_CloudSave->text(), Text(388 - player().useCloudSave));
        EXPECT_EQ(services.preferences().GetInt("useCloudSave", -1), player().useCloudSave);
    }
    // Once the mode has left 0, the button only alternates between 1 and 2. Just the first of the
    // four presses starts from 0, hence the single sign-in below.
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(services.backend().CallCount(services::BackendCall::SignInWithDevice), 1);
    EXPECT_EQ(Clips(), (std::vector<int>{11, 11, 11, 11}));
}

TEST_F(Options, TheLanguageCyclesAndEveryLabelFollows) {
    player().Language = 0;
    // Language was written directly, not through the button, so the menu is set again before the
    // first press.
    menu().Set();
    // Three presses go once around, 0 to 1 to 2 and back to 0, so the label texts are 392, 393 and
    // 391 in turn.
    for (int expected : {1, 2, 0}) {
        menu().Button_Language();
        driver.Step();
        EXPECT_EQ(player().Language, expected);
        EXPECT_EQ(services.preferences().GetInt("Language", -1), expected);
        EXPECT_EQ(menu().Text_Language->text(), Text(391 + expected));
        EXPECT_EQ(menu().Text_CloudSave->text(), Text(388 - player().useCloudSave));
        EXPECT_EQ(menu().Text_MoveBackground->text(), Text(player().tiltEnable ? 385 : 388));
        EXPECT_EQ(menu().Text_ResetHint->text(),
                  game::StringStore_Google::one->SetStr(411, game::OptionMenu::ResetConfirmWord()));
    }
    // The checks above compare a label with a lookup in the same table, so they would agree in a
    // wrong language too. This literal pins language 0, where the loop ends, to Korean.
    EXPECT_EQ(Text(388), "꺼짐");
}

TEST_F(Options, TiltTogglesAndIsStored) {
    // Read at run time, so the test holds whichever way the setting starts; it is stored as the
    // integer 1 or 0.
    const bool before = player().tiltEnable;
    menu().Button_Tilt();
    driver.Step();
    EXPECT_EQ(player().tiltEnable, !before);
    EXPECT_EQ(services.preferences().GetInt("tiltEnable", -1), before ? 0 : 1);
    EXPECT_EQ(menu().Back_MoveBackground->enabled(), !before);
}

TEST_F(Options, TheResetNeedsTheExactWord) {
    const std::string word = game::OptionMenu::ResetConfirmWord();
    // With an empty word, the first wrong entry tried below would be the right one.
    ASSERT_FALSE(word.empty());
    // The button toggles the box. In the loop each check closes the box again, so one press per
    // round opens it.
    menu().Button_Reset();
    EXPECT_TRUE(menu().ResetConfirmBox->activeSelf());
    menu().Button_Reset();
    EXPECT_FALSE(menu().ResetConfirmBox->activeSelf());
    player().Gold = 777;
    // The comparison is exact: an empty field, the word with a trailing space and a plain "reset"
    // are all refused with clip 32, and the typed text stays in the field.
    for (const std::string& typed : {std::string(), word + " ", std::string("reset")}) {
        menu().Button_Reset();
        menu().confirmInput->SetText(typed);
        sound.audio.Clear();
        menu().CheckResetConfirm();
        EXPECT_EQ(Clips(), std::vector<int>{32}) << typed;
        EXPECT_FALSE(menu().ResetConfirmBox->activeSelf());
        EXPECT_EQ(menu().confirmInput->text(), typed);
        EXPECT_EQ(player().Gold, 777);
    }
    menu().Button_Reset();
    menu().confirmInput->SetText(word);
    sound.audio.Clear();
    menu().CheckResetConfirm();
    EXPECT_EQ(Clips(), std::vector<int>{15});
    // Only the loss of the marker is checked, not which amount the reset leaves.
    EXPECT_NE(player().Gold, 777);
}

TEST_F(Options, AnEmptyWordNeverResets) {
    // A text table whose word 410 is empty: an empty field must not match it.
    game::StringStore_Google& texts = *game::StringStore_Google::one;
    // The replacement table has as many rows as the current one and differs from row to row only
    // at 410, so the empty word is the one thing this test varies.
    std::vector<services::JsonRows::Row> rows;
    for (int i = 0; i < texts.TextCount(); ++i) {
        services::JsonRows::Row row;
        for (const char* column : {"Korean", "English", "Japanese"})
            row.Set(column, i == 410 ? "" : "x");
        rows.push_back(row);
    }
    ASSERT_TRUE(texts.SetTexts(rows));
    player().Gold = 777;
    menu().Button_Reset();
    menu().confirmInput->SetText("");
    menu().CheckResetConfirm();
    EXPECT_EQ(player().Gold, 777);
}

}  // namespace
