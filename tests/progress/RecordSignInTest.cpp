#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "engine/Log.h"
#include "progress/PlayerData.h"
#include "progress/ProgressTestRecord.h"

using game::PlayerData;
using progress_test::At;
using progress_test::CloudText;
using services::BackendCall;
using services::BackendError;
using services::BackendErrorCode;
using services::NetworkReachability;

namespace {

class RecordSignIn : public progress_test::ProgressTest {
protected:
    // Turns seconds into whole frames; adding 0.5 before the cast rounds to the nearest frame, so
    // a fraction just under a whole number does not lose one.
    void Seconds(double s) { driver.Step(static_cast<int>(s / driver.frameSeconds() + 0.5)); }
    const std::string& DeviceId() { return services.device().deviceId; }
};

// ---------------------------------------------------------------- start-up

struct LanguageCase {
    const char* name;
    services::DeviceLanguage device;
    // The expected language number: 0 for Korean, 2 for Japanese and 1 for the other devices
    // listed, the unknown one among them.
    int language;

    friend void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture is already a GoogleTest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class StartLanguage : public RecordSignIn, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(StartLanguage, FirstStartWritesEveryPreferenceDefault) {
    services.device().language = GetParam().device;
    PlayerData& record = NewRecord();
    EXPECT_EQ(record.Language, GetParam().language);
    // The fallback of -1 is no valid value for these keys, so a preference that start-up failed to
    // write shows up as -1 and does not pass for a default.
    EXPECT_EQ(services.preferences().GetInt("Language", -1), GetParam().language);
    EXPECT_EQ(services.preferences().GetInt("useCloudSave", -1), 1);
    EXPECT_EQ(services.preferences().GetInt("tiltEnable", -1), 1);
    EXPECT_FLOAT_EQ(services.preferences().GetFloat("MusicVolume", -1.0f), 1.0f);
    EXPECT_FLOAT_EQ(services.preferences().GetFloat("SoundVolume", -1.0f), 1.0f);
    EXPECT_EQ(record.useCloudSave, 1);
    EXPECT_TRUE(record.tiltEnable);
    EXPECT_TRUE(engine::Log::Contains("Device language: " + GetParam().device.name));
    EXPECT_TRUE(engine::Log::Contains("Language: " + std::to_string(GetParam().language)));
}

INSTANTIATE_TEST_SUITE_P(Devices, StartLanguage,
                         ::testing::Values(LanguageCase{"French", {"French", "fr"}, 1},
                                           LanguageCase{"Korean", {"Korean", "ko"}, 0},
                                           LanguageCase{"Japanese", {"Japanese", "ja"}, 2},
                                           LanguageCase{"English", {"English", "en"}, 1},
                                           LanguageCase{"Unknown", {"Unknown", ""}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The Korean device would give language 0, so reading 2 proves that the stored number was taken.
// SoundVolume is left out on purpose: a missing key gets its default of 1 even when the others are
// stored.
TEST_F(RecordSignIn, StoredPreferencesWinOverDefaults) {
    services.device().language = {"Korean", "ko"};
    services.preferences().SetInt("Language", 2);
    services.preferences().SetInt("useCloudSave", 0);
    services.preferences().SetInt("tiltEnable", 0);
    services.preferences().SetFloat("MusicVolume", 0.25f);
    PlayerData& record = NewRecord();
    EXPECT_EQ(record.Language, 2);
    EXPECT_EQ(record.useCloudSave, 0);
    EXPECT_FALSE(record.tiltEnable);
    EXPECT_FLOAT_EQ(record.MusicVolume, 0.25f);
    EXPECT_FLOAT_EQ(record.SoundVolume, 1.0f);
    // Start-up must not write the device's language over the stored one.
    EXPECT_EQ(services.preferences().GetInt("Language", -1), 2);
}

TEST_F(RecordSignIn, StartUpSetsTheSharedRecordAndTheServices) {
    PlayerData& record = NewRecord();
    EXPECT_EQ(PlayerData::one.get(), &record);
    EXPECT_TRUE(record.object().persistent());
    EXPECT_EQ(services.backend().TitleId(), "guildhall-test");
    EXPECT_EQ(record.leaderboardID, "board.dungeon");
    EXPECT_TRUE(record.NetworkConnected);
    EXPECT_FALSE(record.LoginProcessOK);
    EXPECT_FALSE(record.initialized);
    EXPECT_EQ(record.LoginResult, 0);
    // Online at start the record does not sign in by itself.
    EXPECT_EQ(services.backend().CallCount(BackendCall::SignInWithDevice), 0);
    EXPECT_EQ(services.gameServices().AuthenticateCount(), 1);
    // The game services request went out during start-up; its answer, and the welcome line with
    // it, needs another frame.
    driver.Step();
    EXPECT_TRUE(engine::Log::Contains("Welcome Tester"));
}

TEST_F(RecordSignIn, GameServicesFailureIsOnlyLogged) {
    // Has to come before NewRecord, because start-up itself sends the authentication request.
    services.gameServices().SetAuthenticateResult(false);
    NewRecord();
    driver.Step();
    EXPECT_TRUE(engine::Log::Contains("Game services authentication failed"));
}

TEST_F(RecordSignIn, OfflineStartGoesOnAndSignsInWithinThirtySecondsOfTheNetworkReturning) {
    services.device().reachability = NetworkReachability::NotReachable;
    PlayerData& record = NewRecord();
    EXPECT_TRUE(record.LoginProcessOK);
    EXPECT_FALSE(record.NetworkConnected);
    EXPECT_TRUE(engine::Log::Contains("Error. Check internet connection!"));
    // Offline is a state the game runs on, not a fault: no warning.
    for (const engine::LogLine& line : engine::Log::Recent())
        EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;

    Seconds(10);
    services.device().reachability = NetworkReachability::ViaCarrierData;
    Seconds(19.5);  // the check at 30 s has not come yet
    EXPECT_EQ(services.backend().CallCount(BackendCall::SignInWithDevice), 0);
    Seconds(1.0);
    EXPECT_EQ(services.backend().CallCount(BackendCall::SignInWithDevice), 1);
    driver.Step();
    EXPECT_TRUE(record.BackendAuthenticated);
    EXPECT_EQ(record.LoginResult, 100);
}

// ---------------------------------------------------------------- sign-in with the device

TEST_F(RecordSignIn, NewAccountNeedsNoFetch) {
    PlayerData& record = NewRecord();
    record.LoginDevice();
    EXPECT_TRUE(record.TryingBackendLogin);
    // TryingBackendLogin is what holds this call back; once the answer is in, BackendAuthenticated
    // takes over that role for the last call of the test.
    record.LoginDevice();  // a second call before the answer does nothing
    EXPECT_EQ(services.backend().CallCount(BackendCall::SignInWithDevice), 1);
    driver.Step();
    EXPECT_FALSE(record.TryingBackendLogin);
    EXPECT_TRUE(record.BackendAuthenticated);
    EXPECT_EQ(record.LoginResult, 100);
    EXPECT_FALSE(record.BackendId.empty());
    EXPECT_EQ(record.CScode, record.BackendId);
    // A new account has nothing stored in the cloud, so the data counts as loaded without a read
    // request.
    EXPECT_TRUE(record.UserDataLoaded);
    EXPECT_TRUE(engine::Log::Contains("(new account)"));
    EXPECT_TRUE(engine::Log::Contains(record.BackendId));
    EXPECT_EQ(services.backend().CallCount(BackendCall::ReadUserData), 0);
    record.LoginDevice();  // signed in: nothing more
    EXPECT_EQ(services.backend().CallCount(BackendCall::SignInWithDevice), 1);
}

// Takes two frames after LoginDevice: the first brings the sign-in answer, which sends the read
// request, and the second brings the data. Loading alone does not apply the values; Initialize
// does the merge.
TEST_F(RecordSignIn, ExistingAccountFetchesThenMerges) {
    services.backend().AddDeviceAccount(DeviceId(), "P7");
    services.backend().SetUserData("P7", {{"nGold", CloudText("2500", At(2026, 1, 4))}});
    PlayerData& record = NewRecord();
    record.LoginDevice();
    driver.Step();
    EXPECT_EQ(record.BackendId, "P7");
    EXPECT_TRUE(engine::Log::Contains("(existing account)"));
    EXPECT_FALSE(record.UserDataLoaded);
    EXPECT_EQ(services.backend().CallCount(BackendCall::ReadUserData), 1);
    driver.Step();
    EXPECT_TRUE(record.UserDataLoaded);
    record.Initialize();  // the main scene starts
    // No local copy of nGold exists, so the cloud value 2500 is taken and also written to the
    // local store.
    EXPECT_EQ(record.Gold, 2500);
    EXPECT_EQ(LocalValue("nGold"), "2500");
}

// FailNext makes just the next call fail, so the retry gets a normal answer. The failure is
// handled in the first step and the retry is answered in the second.
TEST_F(RecordSignIn, FailedSignInRetriesAtOnceWhileReachable) {
    services.backend().FailNext(BackendCall::SignInWithDevice,
                                BackendError{BackendErrorCode::Server, "busy"});
    PlayerData& record = NewRecord();
    record.LoginDevice();
    driver.Step();
    EXPECT_EQ(record.LoginResult, -100);
    EXPECT_TRUE(engine::Log::Contains("Error logging in player with custom ID:"));
    EXPECT_TRUE(engine::Log::Contains("busy"));
    EXPECT_TRUE(record.BackendId.empty());
    // The retry routine's first step ran in the failure's callback.
    EXPECT_EQ(services.backend().CallCount(BackendCall::SignInWithDevice), 2);
    // Already true again, because the retry has started its own request within the same frame.
    EXPECT_TRUE(record.TryingBackendLogin);
    driver.Step();
    EXPECT_EQ(record.LoginResult, 100);
    EXPECT_TRUE(record.BackendAuthenticated);
}

TEST_F(RecordSignIn, FailedSignInWhileOfflineWaitsForTheNetwork) {
    services.backend().FailNext(BackendCall::SignInWithDevice,
                                BackendError{BackendErrorCode::Network, "no route"});
    PlayerData& record = NewRecord();
    record.LoginDevice();
    // The network goes down after the request is sent but before its answer, so the failure is
    // handled while offline and no retry follows at once.
    services.device().reachability = NetworkReachability::NotReachable;
    driver.Step();
    EXPECT_EQ(record.LoginResult, -100);
    Seconds(20);
    EXPECT_EQ(services.backend().CallCount(BackendCall::SignInWithDevice), 1);
    services.device().reachability = NetworkReachability::ViaLocalAreaNetwork;
    // 20 + 11 = 31 s after the failure, long enough for the next check to find the network and
    // send the second request.
    Seconds(11);
    EXPECT_EQ(services.backend().CallCount(BackendCall::SignInWithDevice), 2);
}

// useCloudSave lives both in the record and in the preferences, and sign-in may replace the one in
// memory by the stored one.
struct ModeCase {
    const char* name;
    int modeInMemory;
    int storedMode;  // -1: none stored
    int expected;

    friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
};

class ModeAfterSignIn : public RecordSignIn, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeAfterSignIn, OnlyModeZeroIsReplaced) {
    const ModeCase& c = GetParam();
    PlayerData& record = NewRecord();
    // The stored mode is set after NewRecord because start-up writes a default of 1. For the same
    // reason the case with none stored has to delete the key.
    if (c.storedMode >= 0) {
        services.preferences().SetInt("useCloudSave", c.storedMode);
    } else {
        services.preferences().DeleteKey("useCloudSave");
    }
    record.useCloudSave = c.modeInMemory;
    record.LoginDevice();
    driver.Step();
    EXPECT_EQ(record.useCloudSave, c.expected);
    // A stored mode is left as it was, even where memory disagrees with it. With none stored, the
    // key ends up as 1.
    EXPECT_EQ(services.preferences().GetInt("useCloudSave", -1), c.storedMode >= 0 ? c.storedMode : 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeAfterSignIn,
                         ::testing::Values(ModeCase{"ZeroTakesTheStoredMode", 0, 2, 2},
                                           ModeCase{"ZeroWithNoneStoredBecomesOne", 0, -1, 1},
                                           ModeCase{"OneStays", 1, 2, 1}, ModeCase{"TwoStays", 2, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- e-mail accounts

TEST_F(RecordSignIn, RegistrationThenEmailSignIn) {
    PlayerData& record = NewRecord();
    record.newID("hero@example.org", "s3cret-pass");
    driver.Step();
    EXPECT_EQ(record.LoginResult, 2);
    // Registration already gives the record its account id; the e-mail sign-in below has to arrive
    // at the same one.
    const std::string registered = record.BackendId;
    EXPECT_FALSE(registered.empty());

    record.LoginResult = 0;  // the start screen handled it and signs in
    record.Login("hero@example.org", "s3cret-pass");
    driver.Step();
    EXPECT_EQ(record.LoginResult, 1);
    EXPECT_EQ(record.BackendId, registered);
    // E-mail sign-in sets neither BackendAuthenticated nor CScode, which belong to the device
    // sign-in. That is why the later LoginDevice call is not turned away as already signed in.
    EXPECT_FALSE(record.BackendAuthenticated);
    EXPECT_TRUE(record.CScode.empty());
    EXPECT_TRUE(engine::Log::Contains("(existing account)"));
    // The account counts as existing, so its data is fetched and needs one more frame.
    driver.Step();
    EXPECT_TRUE(record.UserDataLoaded);
    // The password was passed to both newID and Login, so this covers the log lines of both.
    EXPECT_FALSE(engine::Log::Contains("s3cret-pass"));

    // A device sign-in later in the run still signs in and replaces the account.
    record.LoginDevice();
    driver.Step();
    EXPECT_TRUE(record.BackendAuthenticated);
    EXPECT_NE(record.BackendId, registered);
    EXPECT_EQ(record.CScode, record.BackendId);
}

// The address is taken, so registration ends with -2; the sign-in with a wrong password then ends
// with -1. BackendId stays empty after both, so a failed attempt never looks like a signed-in
// account.
TEST_F(RecordSignIn, EmailFailuresLeaveOnlyTheirCode) {
    services.backend().AddEmailAccount("taken@example.org", "whatever1", "P3");
    PlayerData& record = NewRecord();
    record.newID("taken@example.org", "another1");
    driver.Step();
    EXPECT_EQ(record.LoginResult, -2);
    EXPECT_TRUE(engine::Log::Contains("Error register ID"));
    EXPECT_TRUE(record.BackendId.empty());

    record.Login("taken@example.org", "wrong-pass");
    driver.Step();
    EXPECT_EQ(record.LoginResult, -1);
    EXPECT_TRUE(engine::Log::Contains("Error logging in player with Email ID:"));
    EXPECT_TRUE(record.BackendId.empty());
    EXPECT_FALSE(engine::Log::Contains("wrong-pass"));
}

TEST_F(RecordSignIn, RecoveryMail) {
    PlayerData& record = NewRecord();
    // Set by hand to show that a recovery request leaves the current account alone.
    record.BackendId = "P9";
    record.ResetPass("lost@example.org");
    driver.Step();
    EXPECT_EQ(record.LoginResult, 1000);
    EXPECT_EQ(record.BackendId, "P9");
    ASSERT_EQ(services.backend().RecoveryMails().size(), 1u);
    EXPECT_EQ(services.backend().RecoveryMails()[0], "lost@example.org");

    services.backend().FailNext(BackendCall::SendRecoveryMail,
                                BackendError{BackendErrorCode::InvalidEmail, "bad address"});
    record.ResetPass("not-an-address");
    driver.Step();
    EXPECT_EQ(record.LoginResult, -1000);
    EXPECT_TRUE(engine::Log::Contains("bad address"));
}

// ---------------------------------------------------------------- display name

TEST_F(RecordSignIn, DisplayNameOnlyWhileTheCloudIsAllowed) {
    // The mode is 1 and the network is up after this start, so the missing account is the only
    // thing that stops the first call.
    PlayerData& record = NewRecord();
    record.myName = "Before";
    record.UpdateUserName("After");  // not signed in
    EXPECT_EQ(record.myName, "Before");

    // From here one condition at a time is broken: first the mode is 0, then the mode is fine but
    // the network is gone. Neither call may change the name or reach the back-end.
    SignIn(record);
    record.useCloudSave = 0;
    record.UpdateUserName("After");
    EXPECT_EQ(record.myName, "Before");
    record.useCloudSave = 2;
    services.device().reachability = NetworkReachability::NotReachable;
    record.UpdateUserName("After");
    EXPECT_EQ(record.myName, "Before");
    EXPECT_EQ(services.backend().CallCount(BackendCall::UpdateDisplayName), 0);

    services.device().reachability = NetworkReachability::ViaCarrierData;
    record.UpdateUserName("아리아");
    // The name changes in memory at once, before the back-end has answered; the back-end's own
    // copy is checked after the step.
    EXPECT_EQ(record.myName, "아리아");
    driver.Step();
    EXPECT_EQ(services.backend().DisplayName(record.BackendId), "아리아");
    EXPECT_TRUE(engine::Log::Contains("User Display Name Updated: 아리아"));

    services.backend().FailNext(BackendCall::UpdateDisplayName,
                                BackendError{BackendErrorCode::InvalidDisplayName, "x"});
    record.UpdateUserName("Bad");
    driver.Step();
    EXPECT_TRUE(engine::Log::Contains("User Display Name Updated Failed"));
}

TEST_F(RecordSignIn, TheDeviceIdentifierIsNeverLogged) {
    // Raised before the record exists, so that lines from start-up are still in the log when it is
    // searched. The forced failure makes the run pass through the error, retry and success
    // messages.
    engine::Log::SetCapacity(10000);
    services.backend().FailNext(BackendCall::SignInWithDevice,
                                BackendError{BackendErrorCode::Server, "busy"});
    PlayerData& record = NewRecord();
    record.LoginDevice();
    Seconds(1);
    ASSERT_TRUE(record.BackendAuthenticated);
    for (const auto& line : engine::Log::Recent())
        EXPECT_EQ(line.text.find(DeviceId()), std::string::npos) << line.text;
}

}  // namespace
