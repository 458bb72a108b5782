#include "services/LocalBackend.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "services/PlatformTestSupport.h"

namespace services {
namespace {

using platform_test::Frames;
using platform_test::ScratchFolder;
using UserData = std::map<std::string, std::string>;

// Make sets this title on the service, because calls made without one are refused as invalid
// requests.
constexpr const char* kTitle = "GUILDHALL";

// Holds the folder and the frames that a test's services work with. Tests keep their services in
// local variables, so these are destroyed before the fixture's members.
class LocalBackendTest : public ::testing::Test {
protected:
    std::filesystem::path CloudFolder() const { return folder.Path() / "cloud"; }

    // The default latency of 0.1 seconds is shorter than the extra 0.2 seconds that Await runs,
    // which lets a repeated answer show up there.
    std::unique_ptr<LocalBackend> Make(FaultMode fault = FaultMode::None, double latency = 0.1) {
        LocalBackendConfig config;
        config.folder = CloudFolder();
        config.latencySeconds = latency;
        config.fault = fault;
        auto backend = std::make_unique<LocalBackend>(config);
        backend->SetTitleId(kTitle);
        return backend;
    }

    // Makes a call, checks that its answer does not come inside the call but on a later frame, and
    // only once, and returns it.
    template <class Result>
    Result Await(const std::function<void(std::function<void(const Result&)>)>& call) {
        // The optional keeps only the latest answer, so a separate count is needed to notice a
        // second one.
        std::optional<Result> answer;
        int answers = 0;
        call([&](const Result& r) {
            answer = r;
            ++answers;
        });
        EXPECT_FALSE(answer.has_value()) << "answered inside the call";
        EXPECT_TRUE(frames.RunUntil([&] { return answer.has_value(); })) << "never answered";
        frames.RunFor(0.2);
        EXPECT_EQ(answers, 1);
        // After a timeout the default Result lets the test go on to its own checks; the failure is
        // already recorded.
        return answer.value_or(Result{});
    }

    // Await's Result has to be named, since it cannot be deduced from a lambda. done is the
    // std::function that Await passes in.
    SignInResult SignInDevice(LocalBackend& b, const std::string& device, bool create = true) {
        return Await<SignInResult>([&](auto done) { b.SignInWithDevice(device, create, done); });
    }
    RegisterResult Register(LocalBackend& b, const std::string& email, const std::string& password,
                            std::optional<std::string> name = std::nullopt) {
        return Await<RegisterResult>([&](auto done) { b.RegisterWithEmail(email, password, name, done); });
    }
    SignInResult SignInEmail(LocalBackend& b, const std::string& email, const std::string& password) {
        return Await<SignInResult>([&](auto done) { b.SignInWithEmail(email, password, done); });
    }
    BackendStatus Write(LocalBackend& b, UserData batch) {
        return Await<BackendStatus>([&](auto done) { b.WriteUserData(batch, done); });
    }
    UserDataResult Read(LocalBackend& b) {
        return Await<UserDataResult>([&](auto done) { b.ReadUserData(done); });
    }
    BackendStatus RecoveryMail(LocalBackend& b, const std::string& email) {
        return Await<BackendStatus>([&](auto done) { b.SendRecoveryMail(email, done); });
    }

    // The error code overload makes a missing outbox an empty list instead of an exception. The
    // order of entries is unspecified, so tests read files[0] only after checking that there is
    // one file.
    std::vector<std::filesystem::path> OutboxFiles(const LocalBackend& b) const {
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(b.OutboxPath(), ec)) {
            files.push_back(entry.path());
        }
        return files;
    }

    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A missing error already fails the test through EXPECT_TRUE, so the Server value is only a
    // filler that avoids reading an empty optional. A test expecting Server therefore still fails
    // when there is no error.
    static BackendErrorCode CodeOf(const std::optional<BackendError>& error) {
        EXPECT_TRUE(error.has_value());
        return error ? error->code : BackendErrorCode::Server;
    }

    ScratchFolder folder;
    Frames frames;
};

TEST_F(LocalBackendTest, FirstDeviceSignInCreatesTheAccountAndLaterOnesFindIt) {
    auto backend = Make();
    ASSERT_TRUE(backend->IsOpen());

    const SignInResult first = SignInDevice(*backend, "device-A");
    // gtest evaluates the streamed message only when the check fails, so error is read only when
    // it is set.
    ASSERT_TRUE(first.Ok()) << first.error->message;
    EXPECT_TRUE(first.newlyCreated);
    EXPECT_FALSE(first.playerId.empty());
    EXPECT_EQ(backend->SignedInPlayer(), first.playerId);

    const SignInResult second = SignInDevice(*backend, "device-A");
    ASSERT_TRUE(second.Ok());
    EXPECT_FALSE(second.newlyCreated);
    EXPECT_EQ(second.playerId, first.playerId);

    // The account outlives the service: a new run finds it in the file.
    backend.reset();
    auto reopened = Make();
    const SignInResult third = SignInDevice(*reopened, "device-A");
    ASSERT_TRUE(third.Ok());
    EXPECT_FALSE(third.newlyCreated);
    EXPECT_EQ(third.playerId, first.playerId);

    const SignInResult other = SignInDevice(*reopened, "device-B");
    ASSERT_TRUE(other.Ok());
    EXPECT_TRUE(other.newlyCreated);
    EXPECT_NE(other.playerId, first.playerId);
}

// One device identifier signs in under two titles, so an account has to be looked up by title and
// device together.
TEST_F(LocalBackendTest, AccountsBelongToOneTitle) {
    auto backend = Make();
    const SignInResult mine = SignInDevice(*backend, "device-A");
    backend->SetTitleId("OTHER-TITLE");
    EXPECT_FALSE(backend->SignedInPlayer().has_value()) << "a new title signs the player out";
    const SignInResult theirs = SignInDevice(*backend, "device-A");
    ASSERT_TRUE(theirs.Ok());
    EXPECT_TRUE(theirs.newlyCreated);
    EXPECT_NE(theirs.playerId, mine.playerId);
}

// The create flag matters for an unknown device: false gives AccountNotFound and no session, while
// a known device finds its account without it. An empty identifier is refused even with creation
// allowed.
TEST_F(LocalBackendTest, DeviceSignInWithoutCreationNeedsAnExistingAccount) {
    auto backend = Make();
    const SignInResult unknown = SignInDevice(*backend, "device-A", false);
    EXPECT_EQ(CodeOf(unknown.error), BackendErrorCode::AccountNotFound);
    EXPECT_FALSE(backend->SignedInPlayer().has_value());

    const SignInResult created = SignInDevice(*backend, "device-A", true);
    const SignInResult found = SignInDevice(*backend, "device-A", false);
    ASSERT_TRUE(found.Ok());
    EXPECT_EQ(found.playerId, created.playerId);
    EXPECT_EQ(CodeOf(SignInDevice(*backend, "", true).error), BackendErrorCode::InvalidRequest);
}

TEST_F(LocalBackendTest, CallsFailWithoutATitleIdentifier) {
    // Make is not used here because it sets the title.
    LocalBackendConfig config;
    config.folder = CloudFolder();
    LocalBackend backend(config);
    EXPECT_EQ(CodeOf(SignInDevice(backend, "device-A").error), BackendErrorCode::InvalidRequest);
}

// Registration signs the player in at once, and addresses are compared in a normalised form, so
// other capitals and outer blanks still lead to the same account.
TEST_F(LocalBackendTest, RegistrationThenEmailSignInFindsTheSameAccount) {
    auto backend = Make();
    const RegisterResult registered = Register(*backend, "Player@Example.com", "correct horse", "Aria");
    ASSERT_TRUE(registered.Ok()) << registered.error->message;
    EXPECT_FALSE(registered.playerId.empty());
    EXPECT_EQ(backend->SignedInPlayer(), registered.playerId);

    // This moves the session to another player, so the last check can pass only if the email
    // sign-in moves it back.
    SignInDevice(*backend, "device-A");  // another session in between
    // Addresses match whatever their case and surrounding blanks.
    const SignInResult signedIn = SignInEmail(*backend, " player@example.COM ", "correct horse");
    ASSERT_TRUE(signedIn.Ok()) << signedIn.error->message;
    EXPECT_EQ(signedIn.playerId, registered.playerId);
    EXPECT_FALSE(signedIn.newlyCreated);
    EXPECT_EQ(backend->SignedInPlayer(), registered.playerId);
}

// Equal code and equal message keep the answer from telling whether an address is registered.
TEST_F(LocalBackendTest, WrongPasswordAndUnknownAddressGetTheSameRefusal) {
    auto backend = Make();
    const RegisterResult registered = Register(*backend, "player@example.com", "correct horse");
    ASSERT_TRUE(registered.Ok());

    const SignInResult wrong = SignInEmail(*backend, "player@example.com", "correct horsE");
    const SignInResult unknown = SignInEmail(*backend, "nobody@example.com", "correct horse");
    ASSERT_EQ(CodeOf(wrong.error), BackendErrorCode::InvalidCredentials);
    ASSERT_EQ(CodeOf(unknown.error), BackendErrorCode::InvalidCredentials);
    EXPECT_EQ(wrong.error->message, unknown.error->message);
    EXPECT_TRUE(wrong.playerId.empty());
    // A refused sign-in leaves the session as it was.
    EXPECT_EQ(backend->SignedInPlayer(), registered.playerId);
}

// The second address differs only in capitals and must still count as the same one. The two
// sign-ins then show that the refusal did not replace the stored password.
TEST_F(LocalBackendTest, AnAddressCanBeRegisteredOnlyOnce) {
    auto backend = Make();
    const RegisterResult first = Register(*backend, "player@example.com", "first password");
    ASSERT_TRUE(first.Ok());
    const RegisterResult again = Register(*backend, "PLAYER@example.com", "second password");
    EXPECT_EQ(CodeOf(again.error), BackendErrorCode::EmailTaken);
    EXPECT_FALSE(again.error->message.empty());

    // The first account keeps its password.
    EXPECT_TRUE(SignInEmail(*backend, "player@example.com", "first password").Ok());
    EXPECT_FALSE(SignInEmail(*backend, "player@example.com", "second password").Ok());
}

TEST_F(LocalBackendTest, RegistrationChecksAddressPasswordAndName) {
    struct Case {
        const char* email;
        std::string password;
        std::optional<std::string> name;
        BackendErrorCode expected;
    };
    // Each row breaks a single rule and leaves the other fields acceptable, so the expected code
    // points at that rule. A password of 5 characters is too short and one of 101 too long; a name
    // of 26 characters is too long, and a blank one or one with a line break is refused as well.
    const std::vector<Case> cases = {
        {"player.example.com", "good password", std::nullopt, BackendErrorCode::InvalidEmail},
        {"player@@example.com", "good password", std::nullopt, BackendErrorCode::InvalidEmail},
        {"player@example", "good password", std::nullopt, BackendErrorCode::InvalidEmail},
        {"player@.example.com", "good password", std::nullopt, BackendErrorCode::InvalidEmail},
        {"player@example..com", "good password", std::nullopt, BackendErrorCode::InvalidEmail},
        {"player@-example.com", "good password", std::nullopt, BackendErrorCode::InvalidEmail},
        {".player@example.com", "good password", std::nullopt, BackendErrorCode::InvalidEmail},
        {"pla yer@example.com", "good password", std::nullopt, BackendErrorCode::InvalidEmail},
        {"@example.com", "good password", std::nullopt, BackendErrorCode::InvalidEmail},
        {"", "good password", std::nullopt, BackendErrorCode::InvalidEmail},
        {"player@example.com", "12345", std::nullopt, BackendErrorCode::InvalidPassword},
        {"player@example.com", std::string(101, 'x'), std::nullopt, BackendErrorCode::InvalidPassword},
        // Five characters, fifteen bytes: the length counts characters.
        {"player@example.com", "비밀번호다", std::nullopt, BackendErrorCode::InvalidPassword},
        {"player@example.com", "good password", std::string("  "), BackendErrorCode::InvalidDisplayName},
        {"player@example.com", "good password", std::string(26, 'n'), BackendErrorCode::InvalidDisplayName},
        {"player@example.com", "good password", std::string("Ar\nia"), BackendErrorCode::InvalidDisplayName},
    };
    auto backend = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("email '") + c.email + "', password of " +
                     std::to_string(c.password.size()) + " bytes");
        const RegisterResult r = Register(*backend, c.email, c.password, c.name);
        EXPECT_EQ(CodeOf(r.error), c.expected);
        if (r.error) {
            EXPECT_FALSE(r.error->message.empty());
        }
    }
    EXPECT_FALSE(backend->SignedInPlayer().has_value());

    // The edges that pass: six characters of several bytes each, a name of 25 characters.
    const RegisterResult ok =
        Register(*backend, "o'brien+guild@mail.example.co.uk", "비밀번호다다", std::string(25, 'n'));
    EXPECT_TRUE(ok.Ok()) << ok.error->message;
}

// Writing merges by key. After the two batches nGold keeps its first value, nLevel is replaced by
// the second and nSmite is added; the empty batch succeeds and changes nothing.
TEST_F(LocalBackendTest, BatchWritesKeepTheOtherKeysAndReadReturnsThemAll) {
    auto backend = Make();
    ASSERT_TRUE(SignInDevice(*backend, "device-A").Ok());
    ASSERT_TRUE(Write(*backend, {{"nGold", "!a[/]100"}, {"nLevel", "!a[/]3"}}).Ok());
    ASSERT_TRUE(Write(*backend, {{"nLevel", "!b[/]4"}, {"nSmite", "!b[/]5"}}).Ok());
    ASSERT_TRUE(Write(*backend, {}).Ok());

    const UserDataResult read = Read(*backend);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.data, (UserData{{"nGold", "!a[/]100"}, {"nLevel", "!b[/]4"}, {"nSmite", "!b[/]5"}}));
}

// Each sign-in switches the session, and reads and writes follow it. Both players use the key
// nGold, so a store keyed without the player would return B at the end.
TEST_F(LocalBackendTest, UserDataBelongsToTheSignedInPlayer) {
    auto backend = Make();
    SignInDevice(*backend, "device-A");
    ASSERT_TRUE(Write(*backend, {{"nGold", "A"}}).Ok());
    SignInDevice(*backend, "device-B");
    EXPECT_TRUE(Read(*backend).data.empty()) << "a new account starts without data";
    ASSERT_TRUE(Write(*backend, {{"nGold", "B"}}).Ok());

    SignInDevice(*backend, "device-A");
    EXPECT_EQ(Read(*backend).data, (UserData{{"nGold", "A"}}));
}

TEST_F(LocalBackendTest, KeysAndValuesAreStoredExactlyAsGiven) {
    auto backend = Make();
    SignInDevice(*backend, "device-A");
    // Quotes and SQL text must reach the store as data, and the comparison covers the whole map,
    // so a dropped empty value would fail it too.
    const UserData batch = {
        {"x'); DROP TABLE user_data;--", "'; DELETE FROM accounts; --"},
        {"nmyName", "!2024-05-01 10:00:00[/]용사 \"Aria\" [/] 勇者"},
        {"nEmpty", ""},
    };
    ASSERT_TRUE(Write(*backend, batch).Ok());
    EXPECT_EQ(Read(*backend).data, batch);
    // The accounts are still there.
    EXPECT_FALSE(SignInDevice(*backend, "device-A").newlyCreated);
}

TEST_F(LocalBackendTest, ABatchWithABadKeyWritesNothing) {
    auto backend = Make();
    SignInDevice(*backend, "device-A");
    // The length limit lies between 128, accepted below, and 129. The good nGold entry in the same
    // batch must not be kept, so a batch is stored as a whole or not at all.
    for (const std::string& bad : {std::string(), std::string(129, 'k')}) {
        const BackendStatus status = Write(*backend, {{"nGold", "1"}, {bad, "2"}});
        EXPECT_EQ(CodeOf(status.error), BackendErrorCode::InvalidRequest);
    }
    EXPECT_TRUE(Read(*backend).data.empty());
    EXPECT_TRUE(Write(*backend, {{std::string(128, 'k'), "3"}}).Ok());
}

// The title is set but nobody has signed in, so the missing session alone is the reason for these
// errors, which still arrive on a later frame.
TEST_F(LocalBackendTest, PlayerCallsFailCleanlyWhenNobodyIsSignedIn) {
    auto backend = Make();
    EXPECT_EQ(CodeOf(Read(*backend).error), BackendErrorCode::NotSignedIn);
    EXPECT_EQ(CodeOf(Write(*backend, {{"nGold", "1"}}).error), BackendErrorCode::NotSignedIn);
    const DisplayNameResult name =
        Await<DisplayNameResult>([&](auto done) { backend->UpdateDisplayName("Aria", done); });
    EXPECT_EQ(CodeOf(name.error), BackendErrorCode::NotSignedIn);
}

// The fault replaces the usual answer of each call, so even the calls that need a session report
// the fault's code and not NotSignedIn.
TEST_F(LocalBackendTest, FaultModesAnswerEveryCallWithTheirErrorOnALaterFrame) {
    const std::vector<std::pair<FaultMode, BackendErrorCode>> modes = {
        {FaultMode::Unreachable, BackendErrorCode::Network},
        {FaultMode::Error, BackendErrorCode::Server},
    };
    for (const auto& [mode, expected] : modes) {
        SCOPED_TRACE(std::string(FaultModeName(mode)));
        auto backend = Make(mode);
        EXPECT_EQ(CodeOf(SignInDevice(*backend, "device-A").error), expected);
        EXPECT_EQ(CodeOf(Register(*backend, "player@example.com", "good password").error), expected);
        EXPECT_EQ(CodeOf(SignInEmail(*backend, "player@example.com", "good password").error), expected);
        EXPECT_EQ(CodeOf(RecoveryMail(*backend, "player@example.com").error), expected);
        EXPECT_EQ(CodeOf(Read(*backend).error), expected);
        EXPECT_EQ(CodeOf(Write(*backend, {{"nGold", "1"}}).error), expected);
        const DisplayNameResult name =
            Await<DisplayNameResult>([&](auto done) { backend->UpdateDisplayName("Aria", done); });
        EXPECT_EQ(CodeOf(name.error), expected);
        EXPECT_FALSE(backend->SignedInPlayer().has_value());

        // Nothing reached the accounts: once the service answers again, the device is new.
        backend->SetFaultMode(FaultMode::None);
        // Both passes share one folder, so the mode name keeps the identifiers apart; with a fixed
        // one the second pass would find the account created here in the first.
        EXPECT_TRUE(SignInDevice(*backend, "device-" + std::string(FaultModeName(mode))).newlyCreated);
        EXPECT_FALSE(SignInEmail(*backend, "player@example.com", "good password").Ok());
    }
}

TEST_F(LocalBackendTest, TheErrorFaultAnswersWithItsConfiguredMessage) {
    // Built by hand because Make has no parameter for the message.
    LocalBackendConfig config;
    config.folder = CloudFolder();
    config.fault = FaultMode::Error;
    config.faultMessage = "Maintenance until noon";
    LocalBackend backend(config);
    backend.SetTitleId(kTitle);
    const SignInResult r = SignInDevice(backend, "device-A");
    EXPECT_EQ(CodeOf(r.error), BackendErrorCode::Server);
    EXPECT_EQ(r.error->message, "Maintenance until noon");
}

// With a latency of 0.5 seconds nothing may arrive after 0.4, and the answer must be there after
// 0.4 + 0.2 = 0.6. The Unreachable mode shows that failures wait as well.
TEST_F(LocalBackendTest, AnswersWaitForTheLatency) {
    auto backend = Make(FaultMode::Unreachable, 0.5);
    std::optional<SignInResult> answer;
    backend->SignInWithDevice("device-A", true, [&](const SignInResult& r) { answer = r; });
    frames.RunFor(0.4);
    EXPECT_FALSE(answer.has_value());
    frames.RunFor(0.2);
    EXPECT_TRUE(answer.has_value());
}

TEST_F(LocalBackendTest, TheFilesHoldNoPlainPasswordOrDeviceIdentifier) {
    const std::string password = "Plain-Text-Secret-42";
    const std::string device = "device-identifier-7f3a9c";
    {
        // The service is closed at the end of this scope, before its files are read, so the scan
        // sees what remains on disk.
        auto backend = Make();
        ASSERT_TRUE(Register(*backend, "player@example.com", password, "Aria").Ok());
        ASSERT_TRUE(SignInEmail(*backend, "player@example.com", password).Ok());
        ASSERT_TRUE(RecoveryMail(*backend, "player@example.com").Ok());
        ASSERT_TRUE(SignInDevice(*backend, device).Ok());
        ASSERT_TRUE(Write(*backend, {{"nGold", "1"}}).Ok());
    }
    std::string everything;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(CloudFolder())) {
        if (entry.is_regular_file()) everything += ReadFile(entry.path());
    }
    // Searches for absent text would also pass on an empty scan, so the address, which is stored
    // readable, must be found first.
    ASSERT_NE(everything.find("player@example.com"), std::string::npos) << "the scan saw the files";
    EXPECT_NE(everything.find("$argon2id$"), std::string::npos) << "the password is kept as a hash";
    EXPECT_EQ(everything.find(password), std::string::npos);
    EXPECT_EQ(everything.find(device), std::string::npos);
}

// Walks through registration, a wrong password, a good one, a duplicate address and a device
// sign-in, since refusals may be logged as well as successes.
TEST_F(LocalBackendTest, NoPasswordOrDeviceIdentifierIsLogged) {
    const std::string password = "Logged-Never-99";
    const std::string device = "device-identifier-logged-never";
    engine::Log::Clear();
    auto backend = Make();
    Register(*backend, "player@example.com", password);
    // The wrong password contains the right one, so the count would notice either in the log.
    SignInEmail(*backend, "player@example.com", password + "x");
    SignInEmail(*backend, "player@example.com", password);
    Register(*backend, "player@example.com", password);
    SignInDevice(*backend, device);
    ASSERT_FALSE(engine::Log::Recent().empty());
    EXPECT_EQ(engine::Log::Count(password), 0u);
    EXPECT_EQ(engine::Log::Count(device), 0u);
}

// Outcomes differ by address: a registered one gets a mail file, an unknown one gets the same
// success but no file, and a malformed one gets InvalidEmail. The lookup ignores the capitals used
// at registration.
TEST_F(LocalBackendTest, RecoveryMailGoesToTheOutboxAndCarriesNoSecret) {
    const std::string password = "Recovery-Secret-1";
    auto backend = Make();
    const RegisterResult registered = Register(*backend, "Player@Example.com", password, "Aria");
    ASSERT_TRUE(registered.Ok());

    ASSERT_TRUE(RecoveryMail(*backend, "player@example.com").Ok());
    const std::vector<std::filesystem::path> files = OutboxFiles(*backend);
    ASSERT_EQ(files.size(), 1u);
    const std::string mail = ReadFile(files[0]);
    EXPECT_NE(mail.find("To: player@example.com\n"), std::string::npos);
    EXPECT_NE(mail.find(registered.playerId), std::string::npos);
    EXPECT_NE(mail.find("Hello Aria"), std::string::npos);
    EXPECT_EQ(mail.find(password), std::string::npos);
    EXPECT_EQ(mail.find("$argon2"), std::string::npos);

    // An address without an account gets the same answer and no mail.
    EXPECT_TRUE(RecoveryMail(*backend, "nobody@example.com").Ok());
    EXPECT_EQ(OutboxFiles(*backend).size(), 1u);
    EXPECT_EQ(CodeOf(RecoveryMail(*backend, "not an address").error), BackendErrorCode::InvalidEmail);
    EXPECT_EQ(OutboxFiles(*backend).size(), 1u);
}

TEST_F(LocalBackendTest, DisplayNameIsStoredForTheSignedInAccount) {
    auto backend = Make();
    // Registered without a name, so the greeting checked below can come only from the update.
    ASSERT_TRUE(Register(*backend, "player@example.com", "good password").Ok());
    const DisplayNameResult updated =
        Await<DisplayNameResult>([&](auto done) { backend->UpdateDisplayName("  Aria ", done); });
    ASSERT_TRUE(updated.Ok());
    EXPECT_EQ(updated.displayName, "Aria");
    // A name one character over the limit of 25 is refused and leaves the stored Aria in place,
    // which the greeting confirms.
    const DisplayNameResult refused =
        Await<DisplayNameResult>([&](auto done) { backend->UpdateDisplayName(std::string(26, 'n'), done); });
    EXPECT_EQ(CodeOf(refused.error), BackendErrorCode::InvalidDisplayName);

    // The stored name is the one the recovery mail greets.
    ASSERT_TRUE(RecoveryMail(*backend, "player@example.com").Ok());
    const std::vector<std::filesystem::path> files = OutboxFiles(*backend);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(ReadFile(files[0]).find("Hello Aria,"), std::string::npos);
}

// The service is destroyed before its latency of 0.1 seconds has passed. Running a full second of
// frames then shows that the callback is not called late, and the empty queue that nothing is left
// waiting on the main thread.
TEST_F(LocalBackendTest, AnswersOnTheirWayAreDroppedWhenTheServiceCloses) {
    auto backend = Make();
    bool answered = false;
    backend->SignInWithDevice("device-A", true, [&](const SignInResult&) { answered = true; });
    backend.reset();
    frames.RunFor(1.0);
    EXPECT_FALSE(answered);
    EXPECT_EQ(engine::MainThread::Pending(), 0u);
}

// E-mail addresses, password hashes and mails are for the player's eyes only, whatever the umask.
TEST_F(LocalBackendTest, ItsFilesAndFoldersAreTheOwnersOnly) {
    const mode_t before = ::umask(022);
    {
        auto backend = Make();
        ASSERT_TRUE(Register(*backend, "player@example.com", "Plain-Text-Secret-42", "Aria").Ok());
        ASSERT_TRUE(RecoveryMail(*backend, "player@example.com").Ok());
        ASSERT_TRUE(Write(*backend, {{"nGold", "1"}}).Ok());
        ASSERT_EQ(OutboxFiles(*backend).size(), 1u);
    }
    ::umask(before);
    namespace fs = std::filesystem;
    const auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    int files = 0;
    EXPECT_EQ(mode(CloudFolder()), fs::perms::owner_all);
    for (const auto& entry : fs::recursive_directory_iterator(CloudFolder())) {
        const fs::perms want =
            entry.is_directory() ? fs::perms::owner_all : (fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(mode(entry.path()), want) << entry.path();
        files += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_GE(files, 2) << "the database and the mail";
}

// A damaged database is kept aside and a fresh one serves, with one log line; the next start is quiet.
TEST_F(LocalBackendTest, ADamagedDatabaseIsMovedAsideAndAFreshOneServes) {
    std::filesystem::create_directories(CloudFolder());
    std::string garbage(8192, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
    std::ofstream(CloudFolder() / "backend.sqlite", std::ios::binary) << garbage;
    engine::Log::Clear();
    {
        auto backend = Make();
        ASSERT_TRUE(backend->IsOpen());
        EXPECT_TRUE(SignInDevice(*backend, "device-A").Ok());
    }
    EXPECT_EQ(engine::Log::Count("moved to"), 1u);
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CloudFolder())) {
        if (entry.path().filename().string().starts_with("backend.sqlite.broken-")) {
            ++aside;
            EXPECT_EQ(ReadFile(entry.path()), garbage) << "kept unchanged";
        }
    }
    EXPECT_EQ(aside, 1);

    engine::Log::Clear();
    auto again = Make();
    ASSERT_TRUE(again->IsOpen());
    EXPECT_TRUE(SignInDevice(*again, "device-A", false).Ok()) << "the fresh database kept the account";
    for (const engine::LogLine& line : engine::Log::Recent())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

// The database is touched by the first request that reaches it, not by the constructor: a run
// that never calls the back-end (an offline battle) leaves the folder as it was.
TEST_F(LocalBackendTest, TheDatabaseIsOpenedByTheFirstRequestThatReachesIt) {
    std::filesystem::create_directories(CloudFolder());
    const std::string garbage(4096, 'Q');
    std::ofstream(CloudFolder() / "backend.sqlite", std::ios::binary) << garbage;
    const auto brokenCopies = [this] {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(CloudFolder()))
            n += entry.path().filename().string().starts_with("backend.sqlite.broken-") ? 1 : 0;
        return n;
    };
    engine::Log::Clear();
    auto backend = Make(FaultMode::Unreachable);
    frames.RunFor(0.2);
    EXPECT_EQ(brokenCopies(), 0) << "nothing opened by the constructor";
    // A request that never reaches the server does not open it either.
    EXPECT_EQ(CodeOf(SignInDevice(*backend, "device-A").error), BackendErrorCode::Network);
    EXPECT_EQ(brokenCopies(), 0);
    EXPECT_EQ(ReadFile(CloudFolder() / "backend.sqlite"), garbage);
    EXPECT_EQ(engine::Log::Count("moved to"), 0u);

    backend->SetFaultMode(FaultMode::None);
    EXPECT_TRUE(SignInDevice(*backend, "device-A").Ok());
    EXPECT_EQ(brokenCopies(), 1);
    EXPECT_EQ(engine::Log::Count("moved to"), 1u);
    EXPECT_TRUE(SignInDevice(*backend, "device-A", false).Ok()) << "opened once, kept open";
    EXPECT_EQ(engine::Log::Count("moved to"), 1u);
}

// A folder that is never used is never made.
TEST_F(LocalBackendTest, ABackendWithoutRequestsMakesNoFiles) {
    { auto backend = Make(); }
    EXPECT_FALSE(std::filesystem::exists(CloudFolder()));
    auto backend = Make();
    EXPECT_TRUE(backend->IsOpen());
    EXPECT_TRUE(std::filesystem::exists(CloudFolder() / "backend.sqlite"));
}

TEST_F(LocalBackendTest, AnUnusableFolderAnswersWithAServerError) {
    // A file where the folder should be.
    std::ofstream(folder.Path() / "blocked") << "x";
    LocalBackendConfig config;
    // A folder cannot be created below a regular file, so opening fails without depending on
    // permissions.
    config.folder = folder.Path() / "blocked" / "cloud";
    LocalBackend backend(config);
    backend.SetTitleId(kTitle);
    // Construction does not throw on a folder it cannot use; IsOpen reports it, and calls still
    // answer later through the callback with a Server error and a message.
    EXPECT_FALSE(backend.IsOpen());
    const SignInResult r = SignInDevice(backend, "device-A");
    EXPECT_EQ(CodeOf(r.error), BackendErrorCode::Server);
    EXPECT_FALSE(r.error->message.empty());
}

}  // namespace
}  // namespace services
