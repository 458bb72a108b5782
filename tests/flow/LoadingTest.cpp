#include "flow/Loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/AchievementData.h"
#include "data/StringStore_Google.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/RecordingAudio.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenKeyboard.h"
#include "flow/ReloadFirstScene.h"
#include "progress/PlayerData.h"
#include "scenes/StartScene.h"
#include "support/FakeServices.h"
#include "support/HeadlessDriver.h"
#include "support/ScopedScreen.h"

namespace {

using engine::Color;
using game::Loading;
using game::PlayerData;
using services::BackendCall;

using testing_support::ScopedScreen;

// A missing object counts as hidden, so a check that something is not shown cannot tell a hidden
// element from one that was never connected.
bool Shown(const engine::Object* o) {
    return o != nullptr && o->activeSelf();
}
// For references to components: an empty reference is hidden, and only a filled one is asked for
// its object.
template <class T>
bool Shown(const engine::Ref<T>& element) {
    return element && element->object().activeSelf();
}
// An object reference fits the template above as well, but overload resolution prefers this plain
// function, which goes by the pointer and needs no object() member.
bool Shown(const engine::Ref<engine::Object>& o) {
    return Shown(o.get());
}

// The start scene as the program runs it, with a main scene that only counts its loads.
class StartSceneTest : public ::testing::Test {
protected:
    // Registers both scenes but loads neither, so a test can still change the fake services before
    // Open() builds anything.
    StartSceneTest() {
        // The delivered settings hold the achievement identifiers the achievement table checks.
        services.settings().OverlayFile(services::Settings::ContentFile());
        // The recorder is a member of the fixture and is installed by address, so it has to be
        // taken out again before the fixture goes.
        engine::Audio::Install(&audio);
        rt.RegisterScene(game::kStartSceneIndex, std::string(game::kStartSceneName), game::BuildStartScene);
        rt.RegisterScene(Loading::kMainScene, "MainScene", [this](engine::Runtime& r) {
            ++mainBuilds;
            r.CreateObject("MainSceneContent");
        });
    }
    // The body of a destructor runs before the members are destroyed, so the recorder is taken out
    // while it still exists.
    ~StartSceneTest() override {
        engine::ScreenKeyboard::Reset();
        engine::Audio::Install(nullptr);
    }

    // Builds the start scene at the end of this frame; its components start on the next.
    void Open() {
        // The load is only a request; the step below carries it out. A test that must change
        // something between building and starting does it right after Open().
        rt.LoadScene(game::kStartSceneIndex);
        driver.Step();
        // A fatal assertion in a helper returns from the helper only, so the calling test carries
        // on after it.
        ASSERT_NE(rt.FindObjectOfType<Loading>(true), nullptr);
    }
    // Looked up on each call, so a start scene loaded again gives its new screen. There is no null
    // check: after the hand-over the lookup finds nothing and this must not be called.
    Loading& screen() { return *rt.FindObjectOfType<Loading>(true); }
    // Unlike the screen, the record stays valid after the hand-over.
    PlayerData& record() { return *PlayerData::one; }
    bool InMainScene() const { return rt.activeScene() == Loading::kMainScene; }
    // Rounds to the nearest frame, so that a quotient just below a whole number does not lose one.
    // With frames of 0.02 s, 0.5 s gives 25 + 0.5, cut to 25. The time scale is not taken into
    // account.
    int Frames(double seconds) const { return static_cast<int>(seconds / driver.frameSeconds() + 0.5); }
    // Expected texts come from the table by number, so the tests do not depend on the wording or
    // the language. The table has to exist, so a scene must have been opened first.
    static std::string Text(int id) { return game::StringStore_Google::one->SetStr(id); }
    std::string Notice() { return screen().ResultText->text(); }
    Color NoticeColour() { return screen().ResultText->color(); }

    // Presses the middle of the element through the pointer, as the mean of two opposite corners:
    // (100, 40) and (300, 80) give (200, 60).
    void Tap(const engine::Object& o) {
        const engine::Quad q = o.GetComponent<engine::RectTransform>()->ScreenQuad();
        driver.Tap({(q.p[0].x + q.p[2].x) * 0.5f, (q.p[0].y + q.p[2].y) * 0.5f});
    }
    void TapNamed(const char* name) {
        engine::Object* o = rt.FindObject(name);
        ASSERT_NE(o, nullptr) << name;
        Tap(*o);
    }

    // The device sign-in stays unanswered, so the screen stays signing in; later calls answer at once.
    void OpenWithDeviceSignInHeld() {
        // Set before the scene opens, because the sign-in goes out while the scene starts.
        services.backend().SetDelay(1e6);
        Open();
        // The delay counts from when a call is made. Lowering it before the sign-in has gone out
        // would let the sign-in be answered, so its call is awaited first.
        ASSERT_TRUE(driver.StepUntil(
            [this] { return services.backend().CallCount(BackendCall::SignInWithDevice) == 1; }, 50));
        services.backend().SetDelay(0.0);
    }
    void OpenPanel() {
        TapNamed("EmailButton");
        ASSERT_TRUE(Shown(screen().LoginPanel));
    }
    // Fills both fields; the screen looks at them on the next frame.
    void Fill(const std::string& email, const std::string& password) {
        screen().EmailField->SetText(email);
        screen().PassField->SetText(password);
        driver.Step();
    }

    // The order of these members matters. The driver comes after the recorder and the services, so
    // its runtime is destroyed before them, and events and rt refer into the driver and so have to
    // follow it.
    ScopedScreen scopedScreen;
    engine::RecordingAudio audio;
    testing_support::FakeServices services;
    testing_support::HeadlessDriver driver;
    engine::EventSystem events{driver.runtime()};
    engine::Runtime& rt = driver.runtime();
    // Goes up with each build of the main scene, so a second load by mistake would show as 2.
    int mainBuilds = 0;
};

// ---------------------------------------------------------------- device sign-in paths

TEST_F(StartSceneTest, NewDeviceAccountGoesOnWithoutWaitingForACloudCopy) {
    Open();
    driver.Step();
    // Right after the start nothing has been answered yet, so neither the greeting picture nor the
    // panel nor the loading line may be visible.
    EXPECT_FALSE(Shown(screen().Hero));
    EXPECT_FALSE(Shown(screen().LoginPanel));
    EXPECT_FALSE(Shown(screen().LoadingMessage));

    ASSERT_TRUE(driver.StepUntil([this] { return InMainScene(); }, Frames(1.0)));
    EXPECT_EQ(services.backend().CallCount(BackendCall::SignInWithDevice), 1);
    // A new account has no cloud copy, so the screen must go on without asking for one.
    EXPECT_EQ(services.backend().CallCount(BackendCall::ReadUserData), 0);
    EXPECT_TRUE(engine::Log::Contains("(new account)"));
    EXPECT_EQ(mainBuilds, 1);

    // The record and the tables stay; the screen goes with its scene, and its music with it.
    ASSERT_TRUE(PlayerData::one);
    EXPECT_TRUE(record().LoginProcessOK);
    EXPECT_TRUE(record().BackendAuthenticated);
    EXPECT_EQ(record().LoginResult, 0);
    EXPECT_TRUE(game::StringStore_Google::one);
    EXPECT_TRUE(game::AchievementData::one);
    // Uses the lookup itself, since screen() would dereference the null that is expected here.
    EXPECT_EQ(rt.FindObjectOfType<Loading>(true), nullptr);
    EXPECT_FALSE(audio.IsMusicPlaying());

    // Two more seconds give a late second load the time to show itself.
    driver.Step(Frames(2.0));
    EXPECT_EQ(mainBuilds, 1);
}

TEST_F(StartSceneTest, SignedInScreenGreetsAndShowsTheHeroWhileLoading) {
    Open();
    // StartLoad is set while the screen still exists, which makes it the last point where the
    // greeting can be checked.
    ASSERT_TRUE(driver.StepUntil([this] { return screen().StartLoad; }, Frames(1.0)));
    EXPECT_EQ(Notice(), Text(423));
    EXPECT_EQ(NoticeColour(), Color::White());
    EXPECT_TRUE(Shown(screen().Hero));
    EXPECT_TRUE(Shown(screen().LoadingMessage));
    EXPECT_FALSE(Shown(screen().VerifyingMessage));
    EXPECT_FALSE(Shown(screen().LoginPanel));
    EXPECT_TRUE(screen().Initialized);
}

TEST_F(StartSceneTest, ExistingAccountWaitsForItsCloudCopy) {
    // The stamped form of the value is stored in the fake backend and has to come back unchanged
    // in OnlineData.
    const std::string cloudGold = PlayerData::TimeStamp("4321", true, false);
    services.backend().AddDeviceAccount(services.device().deviceId, "P7");
    services.backend().SetUserData("P7", {{"nGold", cloudGold}});
    // The second of delay applies to the sign-in and to the fetch after it. Half a second after
    // the sign-in is answered, the fetch is therefore still open, and it ends within the one
    // second allowed further down.
    services.backend().SetDelay(1.0);
    Open();

    ASSERT_TRUE(driver.StepUntil([this] { return record().BackendAuthenticated; }, Frames(2.0)));
    EXPECT_TRUE(engine::Log::Contains("(existing account)"));
    driver.Step(Frames(0.5));
    EXPECT_TRUE(Shown(screen().VerifyingMessage));
    EXPECT_FALSE(screen().Initialized);
    EXPECT_FALSE(screen().StartLoad);

    ASSERT_TRUE(driver.StepUntil([this] { return InMainScene(); }, Frames(1.0)));
    ASSERT_TRUE(record().OnlineData.has_value());
    EXPECT_EQ(record().OnlineData->at("nGold"), cloudGold);
    EXPECT_EQ(mainBuilds, 1);
}

TEST_F(StartSceneTest, OfflineStartSkipsTheSignInAndHandsOverAtOnce) {
    // Set before Open(), because the record looks at the network when it starts.
    services.device().reachability = services::NetworkReachability::NotReachable;
    Open();
    ASSERT_TRUE(driver.StepUntil([this] { return screen().StartLoad; }, Frames(0.5)));
    EXPECT_EQ(services.backend().CallCount(BackendCall::SignInWithDevice), 0);
    EXPECT_TRUE(engine::Log::Contains("Network Not Connected"));
    EXPECT_EQ(record().useCloudSave, 0);
    EXPECT_TRUE(record().LoginProcessOK);
    EXPECT_EQ(Notice(), Text(423));
    EXPECT_TRUE(Shown(screen().Hero));
    // The budget is only 0.2 s, since there is no cloud copy to wait for.
    ASSERT_TRUE(driver.StepUntil([this] { return InMainScene(); }, Frames(0.2)));
    // The stored cloud mode is untouched: only this run goes without a cloud copy.
    EXPECT_EQ(services.preferences().GetInt("useCloudSave", -1), 1);
}

TEST_F(StartSceneTest, FailedDeviceSignInGoesOnWithTheLocalProgress) {
    // Two failures are queued, so the first two sign-ins fail and the third succeeds, which is the
    // call count of 3 checked at the end.
    services.backend().FailNext(BackendCall::SignInWithDevice, {services::BackendErrorCode::Server, "down"});
    services.backend().FailNext(BackendCall::SignInWithDevice, {services::BackendErrorCode::Server, "down"});
    Open();
    // LoginProcessOK means that the sign-in step is over and the screen may go on, not that an
    // account is signed in. Here it becomes true although the sign-in failed.
    ASSERT_TRUE(driver.StepUntil([this] { return record().LoginProcessOK; }, Frames(1.0)));
    EXPECT_EQ(record().LoginResult, 0);
    EXPECT_EQ(record().useCloudSave, 0);
    EXPECT_TRUE(Notice().empty());  // the failure is only logged
    EXPECT_TRUE(engine::Log::Contains("Error logging in player with custom ID:"));

    // The record's own retry signs in later; the screen is past the sign-in by then.
    ASSERT_TRUE(driver.StepUntil([this] { return InMainScene(); }, Frames(2.0)));
    EXPECT_EQ(services.backend().CallCount(BackendCall::SignInWithDevice), 3);
    EXPECT_TRUE(record().BackendAuthenticated);
    EXPECT_EQ(mainBuilds, 1);
}

// The record and the screen look at the network at different moments. Here it is gone for the
// first and back for the second, so the screen sees a connected device whose sign-in already
// counts as handled, and must not wait for ever.
TEST_F(StartSceneTest, NetworkBackBeforeTheScreenLooksStillHandsOver) {
    services.device().reachability = services::NetworkReachability::NotReachable;
    Open();
    driver.Step();  // the record starts offline and takes the sign-in as handled
    ASSERT_TRUE(record().LoginProcessOK);
    services.device().reachability = services::NetworkReachability::ViaLocalAreaNetwork;

    ASSERT_TRUE(driver.StepUntil([this] { return InMainScene(); }, Frames(1.0)));
    // The single call comes after the network is back, since the offline start made none.
    EXPECT_EQ(services.backend().CallCount(BackendCall::SignInWithDevice), 1);
    EXPECT_TRUE(record().BackendAuthenticated);
    EXPECT_EQ(mainBuilds, 1);
}

// The wait for the cloud copy ends after 20 seconds of game time at most.
struct LimitCase {
    const char* name;
    bool backendDown;  // every sign-in fails, so nothing is ever fetched
    // Game seconds for each second of frame time: at 0.5 the twenty game seconds take forty
    // seconds of frames.
    float timeScale;
};

// The case name stands for the case in test lists.
void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class StartScreenCloudWait : public StartSceneTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(StartScreenCloudWait, EndsAfterTwentyGameSeconds) {
    const LimitCase& c = GetParam();
    driver.SetTimeScale(c.timeScale);
    if (c.backendDown) {
        services.backend().FailAll(services::BackendError{services::BackendErrorCode::Server, "down"});
    } else {
        // Only an existing account has a cloud copy to wait for; a new one would hand over at once
        // and the limit would not be reached.
        services.backend().AddDeviceAccount(services.device().deviceId, "P9");
    }
    Open();
    if (!c.backendDown) {
        // The fetch that follows the sign-in never answers.
        ASSERT_TRUE(driver.StepUntil(
            [this] { return services.backend().CallCount(BackendCall::SignInWithDevice) == 1; }, 50));
        // Raised only after the sign-in has gone out, so that the sign-in is still answered and
        // just the fetch is held.
        services.backend().SetDelay(1e6);
    }
    // The verifying message marks the start of the wait, and the twenty seconds are measured from
    // here.
    ASSERT_TRUE(driver.StepUntil([this] { return Shown(screen().VerifyingMessage); }, Frames(1.0)));
    const double started = engine::Time::time();

    // Frame counts here are in game time, so Frames() does not fit. With frames of 0.02 s at half
    // speed a frame is worth 0.01 game seconds, and 19.5 of them take about 1950 steps.
    const double frameGameSeconds = driver.frameSeconds() * c.timeScale;
    driver.Step(static_cast<int>(19.5 / frameGameSeconds));
    EXPECT_FALSE(screen().Initialized);
    EXPECT_TRUE(Shown(screen().VerifyingMessage));
    EXPECT_FALSE(InMainScene());

    // 19.5 seconds have passed and one more is allowed, so the wait has to end between 19.5 and
    // about 20.5.
    ASSERT_TRUE(
        driver.StepUntil([this] { return screen().Initialized; }, static_cast<int>(1.0 / frameGameSeconds)));
    // The tolerance covers the whole frames in which the start and the end are noticed.
    EXPECT_NEAR(engine::Time::time() - started, 20.0, 0.1);
    EXPECT_FALSE(Shown(screen().VerifyingMessage));
    ASSERT_TRUE(driver.StepUntil([this] { return InMainScene(); }, static_cast<int>(1.0 / frameGameSeconds)));
    EXPECT_EQ(mainBuilds, 1);
}

// HalfSpeed tells game time from frame time: a wait counted in unscaled seconds would end after
// ten game seconds and fail the check at 19.5.
INSTANTIATE_TEST_SUITE_P(Paths, StartScreenCloudWait,
                         ::testing::Values(LimitCase{"FetchNeverAnswers", false, 1.0f},
                                           LimitCase{"BackendDown", true, 1.0f},
                                           LimitCase{"HalfSpeed", false, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- e-mail account paths

enum class Press { SignIn, Register, Recovery };

struct EmailCase {
    const char* name;
    // Prepares the backend before the scene opens: accounts that exist already, or calls that are
    // to fail.
    std::function<void(services::FakeBackend&)> script;
    Press press;
    // Number of the text that the line shows in the end, not of one shown in between.
    int notice;
    bool red;
    bool panelShown;
    // Whether the button that asks for a recovery mail is visible after the answer.
    bool recoveryShown;
    bool signedIn;  // LoginProcessOK
};

// The case name stands for the case in test lists.
void PrintTo(const EmailCase& c, std::ostream* os) {
    *os << c.name;
}

class StartScreenEmailFlows : public StartSceneTest, public ::testing::WithParamInterface<EmailCase> {};

TEST_P(StartScreenEmailFlows, AnswerOnTheScreen) {
    const EmailCase& c = GetParam();
    c.script(services.backend());
    OpenWithDeviceSignInHeld();
    OpenPanel();
    Fill("knight@guild.test", "sword123");
    // Emptied so that the wait below cannot be met by a text that was there before the press.
    screen().ResultText->SetText("");
    const char* button = c.press == Press::SignIn     ? "LoginButton"
                         : c.press == Press::Register ? "NewIDButton"
                                                      : "ResetPassButton";
    // The button normally appears after a failed sign-in, so the recovery cases switch it on by
    // hand. That is also why they expect it to be visible afterwards.
    if (c.press == Press::Recovery) screen().ResetPassButton->SetActive(true);
    TapNamed(button);
    // Both conditions are needed: the text shows that the answer has arrived, and the zero shows
    // that the screen is done with the result. After a success no more frames are stepped before
    // the checks, because the screen could be gone with its scene.
    ASSERT_TRUE(driver.StepUntil([&] { return Notice() == Text(c.notice) && record().LoginResult == 0; },
                                 Frames(1.0)));
    // Whatever may follow the answer (the sign-in after a registration) has happened by then.
    if (!c.signedIn) driver.Step(Frames(0.5));

    EXPECT_EQ(Notice(), Text(c.notice));
    EXPECT_EQ(NoticeColour(), c.red ? Loading::kRed : Color::White());
    EXPECT_EQ(Shown(screen().LoginPanel), c.panelShown);
    EXPECT_EQ(Shown(screen().ResetPassButton), c.recoveryShown);
    EXPECT_EQ(record().LoginProcessOK, c.signedIn);
    EXPECT_EQ(Shown(screen().Hero), c.signedIn);
    EXPECT_EQ(record().LoginResult, 0);
    if (c.signedIn) {
        ASSERT_TRUE(driver.StepUntil([this] { return InMainScene(); }, Frames(1.0)));
    } else {
        // After anything but a sign-in the typed address stays in the field for another try, and
        // no load has begun.
        EXPECT_EQ(screen().EmailField->text(), "knight@guild.test");
        EXPECT_FALSE(screen().StartLoad);
    }
}

// The values after the button are notice, red, panelShown, recoveryShown and signedIn.
// SignInFailed, for example, finds no account in the backend: text 424 in red, the panel still
// open, the recovery button visible and the sign-in not done. RegistrationFailed fails because the
// address is already taken under another password.
INSTANTIATE_TEST_SUITE_P(
    ByLoginResult, StartScreenEmailFlows,
    ::testing::Values(
        EmailCase{"SignedIn",
                  [](services::FakeBackend& b) { b.AddEmailAccount("knight@guild.test", "sword123", "E1"); },
                  Press::SignIn, 423, false, false, false, true},
        EmailCase{"SignInFailed", [](services::FakeBackend&) {}, Press::SignIn, 424, true, true, true, false},
        EmailCase{"RegisteredThenSignedIn", [](services::FakeBackend&) {}, Press::Register, 423, false, false,
                  false, true},
        EmailCase{"RegistrationFailed",
                  [](services::FakeBackend& b) { b.AddEmailAccount("knight@guild.test", "other1", "E2"); },
                  Press::Register, 422, true, true, false, false},
        EmailCase{"RegisteredButSignInFailedQuietly",
                  [](services::FakeBackend& b) {
                      // Only the sign-in is made to fail, so the registration goes through and its
                      // text 421 stays in white.
                      b.FailNext(BackendCall::SignInWithEmail, {services::BackendErrorCode::Server, "busy"});
                  },
                  Press::Register, 421, false, true, false, false},
        EmailCase{"RecoveryMailSent", [](services::FakeBackend&) {}, Press::Recovery, 419, false, true, true,
                  false},
        EmailCase{
            "RecoveryMailFailed",
            [](services::FakeBackend& b) {
                b.FailNext(BackendCall::SendRecoveryMail, {services::BackendErrorCode::Server, "no mail"});
            },
            Press::Recovery, 420, true, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartSceneTest, RegistrationSignsInWithTheSameAddressAndPassword) {
    OpenWithDeviceSignInHeld();
    OpenPanel();
    Fill("mage@guild.test", "fireball");
    screen().CreateID();
    // MadeNewID is set between the registration and the sign-in that follows it, so the state in
    // between can be checked here.
    ASSERT_TRUE(driver.StepUntil([this] { return screen().MadeNewID; }, Frames(1.0)));
    EXPECT_EQ(Notice(), Text(421));
    EXPECT_FALSE(Shown(screen().LoginPanel));
    EXPECT_FALSE(record().LoginProcessOK);

    ASSERT_TRUE(driver.StepUntil([this] { return record().LoginProcessOK; }, Frames(1.0)));
    // The test never asks for a sign-in, so this one call is the screen's own.
    EXPECT_EQ(services.backend().CallCount(BackendCall::SignInWithEmail), 1);
    EXPECT_EQ(Notice(), Text(423));
    EXPECT_FALSE(record().BackendId.empty());
    // Neither the address nor the password is kept anywhere but on the screen, nor logged.
    EXPECT_FALSE(engine::Log::Contains("fireball"));
    EXPECT_FALSE(engine::Log::Contains("mage@guild.test"));
    // The default comes back, which shows that nothing was stored under this key.
    EXPECT_EQ(services.preferences().GetString("ID", "none"), "none");
}

struct FieldCase {
    const char* name;
    std::string email;
    std::string password;
    // Registration applies the same rule, so this value is used for both calls.
    std::optional<int> signInNotice;    // nullopt: the sign-in is asked for
    std::optional<int> recoveryNotice;  // nullopt: the recovery mail is asked for
};

// The case name stands for the case in test lists.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class StartScreenFieldChecks : public StartSceneTest, public ::testing::WithParamInterface<FieldCase> {};

// Calls the methods directly, so their own checks are tested and not just the greyed buttons. No
// frame is stepped between the calls, so each count shows only whether that request went out.
TEST_P(StartScreenFieldChecks, AskTheServiceOnlyWithLongEnoughFields) {
    const FieldCase& c = GetParam();
    OpenWithDeviceSignInHeld();
    OpenPanel();
    Fill(c.email, c.password);
    // A marker colour, put on the line so that a check that recoloured it would be noticed at the
    // end.
    const Color before{0.2f, 0.4f, 0.6f, 1.0f};
    screen().ResultText->SetColor(before);
    screen().ResultText->SetText("");

    screen().SubmitID();
    EXPECT_EQ(Notice(), c.signInNotice ? Text(*c.signInNotice) : "");
    EXPECT_EQ(services.backend().CallCount(BackendCall::SignInWithEmail), c.signInNotice ? 0 : 1);

    screen().ResultText->SetText("");
    screen().CreateID();
    EXPECT_EQ(Notice(), c.signInNotice ? Text(*c.signInNotice) : "");
    EXPECT_EQ(services.backend().CallCount(BackendCall::RegisterWithEmail), c.signInNotice ? 0 : 1);

    screen().ResultText->SetText("");
    screen().ResetEmail();
    EXPECT_EQ(Notice(), c.recoveryNotice ? Text(*c.recoveryNotice) : "");
    EXPECT_EQ(services.backend().CallCount(BackendCall::SendRecoveryMail), c.recoveryNotice ? 0 : 1);

    // The checks leave the line's colour as it was.
    EXPECT_EQ(NoticeColour(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, StartScreenFieldChecks,
    ::testing::Values(FieldCase{"ShortEmail", "a@b.c", "longpassword", 417, 417},
                      FieldCase{"ShortEmailAndPassword", "a@b.c", "pw", 417, 417},
                      FieldCase{"ShortPassword", "ab@c.d", "12345", 418, std::nullopt},
                      FieldCase{"BothLongEnough", "ab@c.d", "123456", std::nullopt, std::nullopt},
                      // Five Korean letters are fifteen bytes but five characters.
                      FieldCase{"FiveWideLetters", "가나다라마", "123456", 417, 417},
                      FieldCase{"SixWideLetters", "가나다라마바", "123456", std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartSceneTest, AccountButtonsStayGreyUntilBothFieldsAreLongEnough) {
    OpenWithDeviceSignInHeld();
    OpenPanel();
    struct Step {
        std::string email, password;
        bool usable;
    };
    // The steps go from unusable to usable and back again, so the buttons are seen changing in
    // both directions. "ab@c." has five characters and turns them grey although the password is
    // long enough.
    const std::vector<Step> steps = {
        {"", "", false},
        {"ab@c.d", "12345", false},
        {"ab@c.d", "123456", true},
        {"ab@c.", "123456", false},
        {"abc@d.e", "secret!", true},
    };
    for (const Step& s : steps) {
        Fill(s.email, s.password);
        SCOPED_TRACE(s.email + " / " + s.password);
        EXPECT_EQ(screen().LoginBack->enabled(), s.usable);
        EXPECT_EQ(screen().NewIDBack->enabled(), s.usable);
        const Color label = s.usable ? Color::White() : Loading::kGrey;
        EXPECT_EQ(screen().LoginText->color(), label);
        EXPECT_EQ(screen().NewIDText->color(), label);
    }
}

// A button that is not ready keeps a frame of the button picture under its grey words, so it
// still reads as a button; the box ends close below its last row.
TEST_F(StartSceneTest, AccountButtonsKeepTheirFrameWhileGrey) {
    OpenWithDeviceSignInHeld();
    OpenPanel();
    const auto bottom = [](const engine::Quad& q) {
        return std::min({q.p[0].y, q.p[1].y, q.p[2].y, q.p[3].y});
    };
    const auto top = [](const engine::Quad& q) { return std::max({q.p[0].y, q.p[1].y, q.p[2].y, q.p[3].y}); };
    for (const bool usable : {false, true}) {
        SCOPED_TRACE(usable ? "ready" : "not ready");
        Fill(usable ? "ab@c.d" : "", usable ? "123456" : "");
        ASSERT_EQ(screen().LoginBack->enabled(), usable);
        for (const char* name : {"LoginButton", "NewIDButton"}) {
            SCOPED_TRACE(name);
            const engine::Object* button = rt.FindObject(name);
            const engine::Object* frame = rt.FindObject(std::string(name) + "Frame");
            ASSERT_NE(button, nullptr);
            ASSERT_NE(frame, nullptr);
            const engine::Image* picture = frame->GetComponent<engine::Image>();
            ASSERT_NE(picture, nullptr);
            EXPECT_TRUE(picture->isActiveAndEnabled());
            ASSERT_TRUE(picture->picture());
            EXPECT_EQ(picture->picture()->name(), std::string(game::kStartButton));
            const engine::Quad a = picture->ScreenQuad();
            const engine::Quad b = button->GetComponent<engine::Image>()->ScreenQuad();
            for (int i = 0; i < 4; ++i) {
                EXPECT_NEAR(a.p[i].x, b.p[i].x, 0.5f);
                EXPECT_NEAR(a.p[i].y, b.p[i].y, 0.5f);
            }
        }
    }
    const engine::Quad box = screen().LoginPanel->GetComponent<engine::Image>()->ScreenQuad();
    const engine::Quad buttons = rt.FindObject("LoginButton")->GetComponent<engine::Image>()->ScreenQuad();
    EXPECT_LT(bottom(buttons) - bottom(box), (top(box) - bottom(box)) / 4.0f);
}

TEST_F(StartSceneTest, TypingGoesIntoTheFocusedField) {
    OpenWithDeviceSignInHeld();
    OpenPanel();
    // The tap gives the field the focus, which decides where the typed text goes.
    TapNamed("EmailField");
    driver.TypeText("rogue@guild.test");
    driver.Step();
    TapNamed("PassField");
    driver.TypeText("dagger99");
    // Two frames leave time for the text to reach the field and for the screen to look at the
    // field.
    driver.Step(2);
    EXPECT_EQ(screen().EmailField->text(), "rogue@guild.test");
    EXPECT_EQ(screen().PassField->text(), "dagger99");
    // The field is marked as a password, yet text() still returns what was typed.
    EXPECT_TRUE(screen().PassField->password());
    EXPECT_TRUE(screen().LoginBack->enabled());
}

// ---------------------------------------------------------------- start buttons, logo, music

TEST_F(StartSceneTest, StartButtonsWaitForTheCloudCopyAndNeverLoadTwice) {
    // StartIntro removes this key when it takes effect, so the key shows whether a press was
    // accepted.
    services.preferences().SetInt("OpeningScene", 1);
    OpenWithDeviceSignInHeld();
    // The cloud copy is still awaited, so both presses must do nothing, and the key has to survive
    // them.
    screen().StartGame();
    screen().StartIntro();
    driver.Step(Frames(0.5));
    EXPECT_FALSE(screen().StartLoad);
    EXPECT_FALSE(Shown(screen().LoadingMessage));
    EXPECT_TRUE(services.preferences().HasKey("OpeningScene"));

    // Once the wait is over and before the screen loads by itself.
    services.backend().SetDelay(0.0);
    OpenPanel();
    Fill("knight@guild.test", "sword123");
    services.backend().AddEmailAccount("knight@guild.test", "sword123", "E1");
    screen().SubmitID();
    // Initialized comes before StartLoad. The buttons work in the gap between the two, and the
    // assertion below makes sure that the test is still inside it.
    ASSERT_TRUE(driver.StepUntil([this] { return screen().Initialized; }, Frames(1.0)));
    ASSERT_FALSE(screen().StartLoad);
    screen().StartIntro();
    EXPECT_TRUE(screen().StartLoad);
    EXPECT_TRUE(Shown(screen().LoadingMessage));
    EXPECT_FALSE(Shown(screen().IntroButton));
    EXPECT_FALSE(services.preferences().HasKey("OpeningScene"));
    // Loading has already begun, so these presses must not ask for a second load; mainBuilds would
    // then be 2.
    screen().StartGame();
    screen().StartIntro();
    driver.Step(Frames(1.0));
    EXPECT_TRUE(InMainScene());
    EXPECT_EQ(mainBuilds, 1);
}

struct LogoCase {
    const char* name;
    // Without a value nothing is stored, and the device's language decides.
    std::optional<int> storedLanguage;
    services::DeviceLanguage device;
    const char* logo;
};

// The case name stands for the case in test lists.
void PrintTo(const LogoCase& c, std::ostream* os) {
    *os << c.name;
}

class StartScreenLogos : public StartSceneTest, public ::testing::WithParamInterface<LogoCase> {};

TEST_P(StartScreenLogos, OneLogoInThePlayersLanguage) {
    const LogoCase& c = GetParam();
    // Stored before Open(), since the screen picks its logo when it starts.
    if (c.storedLanguage) services.preferences().SetInt("Language", *c.storedLanguage);
    services.device().language = c.device;
    Open();
    driver.Step();
    const std::vector<std::pair<const char*, engine::Ref<engine::Object>>> logos = {
        {"LogoKor", screen().LogoKor}, {"LogoEng", screen().LogoEng}, {"LogoJap", screen().LogoJap}};
    // Each of the three logos is compared, so a second visible logo fails as surely as a missing
    // one.
    for (const auto& [name, logo] : logos)
        EXPECT_EQ(Shown(logo), std::string(name) == c.logo) << name;
}

// A stored number wins over the device: 0 is Korean, 1 English and 2 Japanese, and 7 gives the
// English logo even on a Japanese device. Without one, Korean and Japanese devices get their own
// logo and French gets the English one.
INSTANTIATE_TEST_SUITE_P(
    Languages, StartScreenLogos,
    ::testing::Values(LogoCase{"StoredKorean", 0, {"English", "en"}, "LogoKor"},
                      LogoCase{"StoredEnglish", 1, {"Korean", "ko"}, "LogoEng"},
                      LogoCase{"StoredJapanese", 2, {"Korean", "ko"}, "LogoJap"},
                      LogoCase{"StoredOther", 7, {"Japanese", "ja"}, "LogoEng"},
                      LogoCase{"DeviceKorean", std::nullopt, {"Korean", "ko"}, "LogoKor"},
                      LogoCase{"DeviceJapanese", std::nullopt, {"Japanese", "ja"}, "LogoJap"},
                      LogoCase{"DeviceFrench", std::nullopt, {"French", "fr"}, "LogoEng"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartSceneTest, MusicPlaysAtTheStoredVolumeOrTheSourcesOwn) {
    Open();
    screen().myAudio.volume = 0.6f;  // before the screen starts
    driver.Step();
    EXPECT_EQ(audio.currentTrack(), game::kStartMusicTrack);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.6f);  // first run: no stored volume yet

    audio.Clear();
    // The load happens at the end of the next frame, so the volume stored on the line below is in
    // place before the new screen starts. The first step builds the scene and the second starts
    // it.
    rt.LoadScene(game::kStartSceneIndex);  // the scene again, now with the stored volume
    services.preferences().SetFloat("MusicVolume", 0.25f);
    driver.Step(2);
    EXPECT_EQ(audio.currentTrack(), game::kStartMusicTrack);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.25f);

    driver.Step();  // the new screen is laid out
    TapNamed("MusicOffButton");
    EXPECT_FALSE(audio.IsMusicPlaying());
}

TEST_F(StartSceneTest, HeroAnimatesEveryFifthOfASecond) {
    OpenWithDeviceSignInHeld();
    // The reference stays valid through the test, because the held sign-in keeps the screen from
    // handing over.
    Loading& s = screen();
    ASSERT_EQ(s.Spr.size(), game::kStartHeroFrames.size());
    std::vector<int> changes;
    int framesSinceChange = 0;
    int last = s.SprCounter;
    while (changes.size() < 7) {
        driver.Step();
        ++framesSinceChange;
        // Sets the upper bound: with frames of 0.02 s a change may take 10 frames, or 11 when it
        // falls just after a frame. It also keeps the loop from running for ever if the picture
        // stops changing.
        ASSERT_LE(framesSinceChange, Frames(0.2) + 1);
        if (s.SprCounter == last) continue;
        // The first change may come early, as the counter was already running when the test began
        // to watch, so the lower bound holds from the second change on.
        if (!changes.empty()) {
            EXPECT_GE(framesSinceChange, Frames(0.2));
        }
        changes.push_back(s.SprCounter);
        last = s.SprCounter;
        framesSinceChange = 0;
        EXPECT_EQ(s.Hero->picture(), s.Spr[static_cast<std::size_t>(s.SprCounter)]);
    }
    // The sequence may begin at any picture but must then go up by one and wrap round. With four
    // pictures and a first change to 2, the next are 3, 0 and 1.
    const int first = changes.front();
    for (std::size_t i = 1; i < changes.size(); ++i)
        EXPECT_EQ(changes[i], (first + static_cast<int>(i)) % static_cast<int>(s.Spr.size()));
}

TEST_F(StartSceneTest, AStartSceneLoadedAgainKeepsTheRunsRecordAndTables) {
    Open();
    ASSERT_TRUE(driver.StepUntil([this] { return InMainScene(); }, Frames(1.0)));
    // Kept as a plain pointer, to show later that the record is the same object and not an equal
    // replacement.
    PlayerData* first = PlayerData::one.get();
    rt.LoadScene(game::kStartSceneIndex);
    driver.Step(2);
    // Two frames after the second load only one of each may exist, inactive ones included.
    EXPECT_EQ(rt.FindObjectsOfType<PlayerData>(true).size(), 1u);
    EXPECT_EQ(rt.FindObjectsOfType<game::StringStore_Google>(true).size(), 1u);
    EXPECT_EQ(rt.FindObjectsOfType<game::AchievementData>(true).size(), 1u);
    EXPECT_EQ(PlayerData::one.get(), first);
    ASSERT_TRUE(driver.StepUntil([this] { return InMainScene(); }, Frames(1.0)));
    // One build for each pass through the start scene.
    EXPECT_EQ(mainBuilds, 2);
}

// ---------------------------------------------------------------- without the shared instances

class StartScreenAlone : public ::testing::Test {
protected:
    // No start scene is registered or opened in this fixture, so neither the record nor the text
    // table exists.
    ScopedScreen scopedScreen;
    engine::RecordingAudio audio;
    testing_support::FakeServices services;
    testing_support::HeadlessDriver driver;
    engine::Runtime& rt = driver.runtime();
};

TEST_F(StartScreenAlone, WithoutRecordOrTextsTheScreenWaitsAndDoesNothing) {
    engine::Audio::Install(&audio);
    Loading& screen = rt.CreateObject("Loading").AddComponent<Loading>();
    engine::Object& line = rt.CreateObject("ResultText");
    screen.ResultText = &line.AddComponent<engine::Text>();
    screen.ResultText->SetText("as built");
    engine::Object& email = rt.CreateObject("EmailField");
    screen.EmailField = &email.AddComponent<engine::InputField>();
    engine::Object& pass = rt.CreateObject("PassField");
    screen.PassField = &pass.AddComponent<engine::InputField>();
    // Both fields are long enough, so only the missing record keeps the three calls from reaching
    // the backend.
    screen.EmailField->SetText("ab@c.d");
    screen.PassField->SetText("123456");
    // Registered so that a load by mistake would succeed and show in activeScene().
    rt.RegisterScene(1, "MainScene", [](engine::Runtime&) {});

    driver.Step(50);
    screen.SubmitID();
    screen.CreateID();
    screen.ResetEmail();
    screen.EmailField->SetText("a");
    screen.SubmitID();  // would show text 417
    driver.Step(50);
    EXPECT_EQ(screen.ResultText->text(), "as built");
    EXPECT_TRUE(services.backend().Calls().empty());
    EXPECT_FALSE(screen.StartLoad);
    // The value while no scene has been loaded.
    EXPECT_EQ(rt.activeScene(), -1);
    // This fixture has no destructor to do it. The checks above are all non-fatal, so this line is
    // reached even when one fails; a fatal one would leave the recorder installed.
    engine::Audio::Install(nullptr);
}

// ---------------------------------------------------------------- the main scene's guard

class StartSceneGuard : public ::testing::Test {
protected:
    StartSceneGuard() {
        // Creates nothing and only counts, so the guard's return to it ends there.
        rt.RegisterScene(0, "StartScene", [this](engine::Runtime&) { ++startBuilds; });
        rt.RegisterScene(1, "MainScene", [](engine::Runtime& r) {
            r.CreateObject("Guard").AddComponent<game::ReloadFirstScene>();
        });
    }
    testing_support::FakeServices services;
    testing_support::HeadlessDriver driver;
    engine::Runtime& rt = driver.runtime();
    int startBuilds = 0;
};

TEST_F(StartSceneGuard, MainSceneWithoutRecordGoesBackToTheStartScene) {
    rt.LoadScene(1);
    // Three frames cover the load of the main scene, the start of the guard and the load that the
    // guard asks for.
    driver.Step(3);
    EXPECT_EQ(startBuilds, 1);
    EXPECT_EQ(rt.activeScene(), 0);
    EXPECT_EQ(engine::Log::Count("Reload Loading Scene"), 1u);
}

TEST_F(StartSceneGuard, MainSceneWithRecordStays) {
    engine::Object& keeper = rt.CreateObject("PlayerData");
    keeper.AddComponent<PlayerData>();
    // The step lets the record start and register itself before the main scene and its guard are
    // loaded.
    driver.Step();
    ASSERT_TRUE(PlayerData::one);
    rt.LoadScene(1);
    driver.Step(3);
    EXPECT_EQ(startBuilds, 0);
    EXPECT_EQ(rt.activeScene(), 1);
    EXPECT_FALSE(engine::Log::Contains("Reload Loading Scene"));
}

}  // namespace

namespace {

TEST_F(StartSceneTest, OnlyTheSignInRightAfterARegistrationFailsQuietly) {
    // The registration succeeds, its sign-in fails (quietly); a later e-mail sign-in fails aloud.
    services.backend().FailNext(BackendCall::SignInWithEmail, {services::BackendErrorCode::Server, "busy"});
    OpenWithDeviceSignInHeld();
    OpenPanel();
    Fill("knight@guild.test", "sword123");
    TapNamed("NewIDButton");
    ASSERT_TRUE(
        driver.StepUntil([this] { return Notice() == Text(421) && record().LoginResult == 0; }, Frames(1.0)));
    // Half a second more for the failed sign-in to be answered, which must change neither the text
    // nor the recovery button.
    driver.Step(Frames(0.5));
    EXPECT_EQ(Notice(), Text(421));
    EXPECT_FALSE(Shown(screen().ResetPassButton));
    // The mark of a fresh registration has to be cleared by the quiet failure; otherwise the next
    // failure would be kept quiet too.
    EXPECT_FALSE(screen().MadeNewID);

    // The account exists since the registration, so this sign-in fails on the password and not
    // through a queued failure.
    Fill("knight@guild.test", "wrong-password");
    TapNamed("LoginButton");
    ASSERT_TRUE(driver.StepUntil([this] { return Notice() == Text(424); }, Frames(1.0)));
    EXPECT_EQ(NoticeColour(), Loading::kRed);
    EXPECT_TRUE(Shown(screen().ResetPassButton));
}

}  // namespace
