/*
 * Checks how the player record mirrors its values between the scrambled local store and the plain
 * cloud copy. Each stored text carries a UTC stamp, and getValue compares the stamps to choose a
 * winner, to keep a cloud winner locally or to queue a local one. SetUserData stores a value and
 * queues it while the cloud is allowed, and the queue goes out at the ninth key or on UploadData.
 * GetUserData fills OnlineData, which stays unset until a fetch brings data. The tests run from
 * the stamp format through the merge and the queue to the fetch.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <map>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "progress/PlayerData.h"
#include "progress/ProgressTestRecord.h"
#include "progress/StampedValue.h"

using game::PlayerData;
using game::StampedValue;
using progress_test::At;
using progress_test::CloudText;
using progress_test::LocalText;
using services::BackendCall;
using services::NetworkReachability;

namespace {

class CloudMirror : public progress_test::ProgressTest {
protected:
    // Gives a record for which the cloud is allowed. Initialize is not called, so tests that need
    // a loaded record must do that themselves.
    PlayerData& SignedInRecord() {
        PlayerData& record = NewRecord();
        SignIn(record);
        record.useCloudSave = 2;
        return record;
    }
};

// ---------------------------------------------------------------- stamped values

TEST(StampedValueForm, ParsesMarkerStampAndPayload) {
    // The first separator ends the stamp; a second one belongs to the payload, so values may
    // contain that text.
    const auto v = StampedValue::Parse("!2026-01-05 12:00:00[/]a[/]b");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->stampText, "2026-01-05 12:00:00");
    EXPECT_EQ(v->stamp, At(2026, 1, 5, 12));
    EXPECT_EQ(v->payload, "a[/]b");
    // An empty payload is valid as long as the separator is there.
    EXPECT_EQ(StampedValue::Parse("!0001-01-01 00:00:00[/]")->payload, "");
    // In order: no marker, no separator, an empty stamp, a word for a stamp, a day that does not
    // exist, an empty text, and a marker alone.
    for (const char* bad : {"2026-01-05 12:00:00[/]1", "!2026-01-05 12:00:00", "![/]1", "!yesterday[/]1",
                            "!2026-02-30 00:00:00[/]1", "", "!"}) {
        EXPECT_FALSE(StampedValue::Parse(bad)) << bad;
    }
}

TEST_F(CloudMirror, TimeStampIsUtcAndScramblesWithItsOwnText) {
    // Without a stamp of its own the value gets the earliest date, so it cannot be newer than any
    // other copy.
    EXPECT_EQ(PlayerData::TimeStamp("5", false, false), "!0001-01-01 00:00:00[/]5");
    // 540 minutes are nine hours, so 21:00 local time has to be written as 12:00.
    driver.clock().SetUtcOffsetMinutes(540);
    driver.clock().Set(At(2026, 1, 5, 21, 0, 0));
    const std::string plain = PlayerData::TimeStamp("1000", true, false);
    EXPECT_EQ(plain, "!2026-01-05 12:00:00[/]1000");
    const auto scrambled = StampedValue::Parse(PlayerData::TimeStamp("1000", true, true));
    ASSERT_TRUE(scrambled);
    // The stamp stays readable when the payload is scrambled, because the same text is needed
    // again to unscramble it.
    EXPECT_EQ(scrambled->stampText, "2026-01-05 12:00:00");
    EXPECT_NE(scrambled->payload, "1000");
    EXPECT_EQ(game::Vavevuroz::g1::TryDecrypt(scrambled->payload, scrambled->stampText), "1000");
}

// Two devices in different time zones, and one device across the fall-back hour: the value
// written later in real time wins, though its local clock reads earlier.
struct ZoneCase {
    const char* name;
    // Minutes from UTC at the moment of writing, daylight time included.
    int firstOffset;
    engine::DateTime firstLocal;
    int secondOffset;
    engine::DateTime secondLocal;

    friend void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }
};

class StampOrder : public CloudMirror, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(StampOrder, LaterWriteWinsWhateverTheLocalClockSays) {
    const ZoneCase& c = GetParam();
    PlayerData& record = SignedInRecord();
    driver.clock().SetUtcOffsetMinutes(c.firstOffset);
    driver.clock().Set(c.firstLocal);
    // Local copies are written scrambled and cloud copies plain; the last argument makes that
    // difference throughout these tests.
    services.saves().Save("nGold", PlayerData::TimeStamp("500", true, true));
    driver.clock().SetUtcOffsetMinutes(c.secondOffset);
    driver.clock().Set(c.secondLocal);
    // Setting OnlineData directly stands for a finished fetch, so no backend call is involved.
    record.OnlineData =
        std::map<std::string, std::string>{{"nGold", PlayerData::TimeStamp("700", true, false)}};
    EXPECT_EQ(record.getValue("nGold"), "700");
    // And the other way round: the local copy written later wins over the earlier cloud copy.
    services.saves().Save("nGold", PlayerData::TimeStamp("900", true, true));
    // The clock goes back to the first moment, so the cloud copy is now the earlier one while the
    // local copy keeps the second stamp.
    driver.clock().SetUtcOffsetMinutes(c.firstOffset);
    driver.clock().Set(c.firstLocal);
    record.OnlineData =
        std::map<std::string, std::string>{{"nGold", PlayerData::TimeStamp("300", true, false)}};
    EXPECT_EQ(record.getValue("nGold"), "900");
}

INSTANTIATE_TEST_SUITE_P(
    Zones, StampOrder,
    ::testing::Values(
        // Seoul 10:00 is 01:00 UTC; New York 21:00 the evening before is 02:00 UTC, an hour later.
        ZoneCase{"TwoTimeZones", 540, At(2026, 3, 2, 10, 0, 0), -300, At(2026, 3, 1, 21, 0, 0)},
        // New York, 1 November 2026: 01:40 daylight time (05:40 UTC), then 01:10 standard time
        // (06:10 UTC) half an hour later.
        ZoneCase{"FallBackHour", -240, At(2026, 11, 1, 1, 40, 0), -300, At(2026, 11, 1, 1, 10, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the merge

enum class Local { Value, Empty, Missing, BadPayload, NoMarker, BadStamp };
// The cloud has no BadPayload case because its text is not scrambled. NoMarker and BadStamp are
// texts that do not parse as stamped values.
enum class Cloud { Value, SameValue, Empty, Missing, NoMarker, BadStamp };
// What the local store holds after the read: the same text as before, or the cloud's value with
// the cloud's stamp.
enum class After { Unchanged, TakesCloud };

struct MergeCase {
    const char* name;
    int localHour;  // the cloud's stamp is 10:00
    Local local;
    Cloud cloud;
    std::string returned;
    std::optional<std::string> queued;  // the value queued for the cloud, stamped now
    After after;

    friend void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }
};

class MergeMatrix : public CloudMirror, public ::testing::WithParamInterface<MergeCase> {};

// Builds one local and one cloud copy of a key, reads it once, and checks the three effects of
// that read: the value returned, the entry queued and the text left in the store.
TEST_P(MergeMatrix, ReturnsQueuesAndStores) {
    const MergeCase& c = GetParam();
    PlayerData& record = SignedInRecord();
    const engine::DateTime localStamp = At(2026, 1, 5, c.localHour);
    const engine::DateTime cloudStamp = At(2026, 1, 5, 10);
    const std::string key = "nGold";
    switch (c.local) {
        case Local::Value:
            services.saves().Save(key, LocalText("L", localStamp));
            break;
        case Local::Empty:
            // An empty value with a valid stamp, which differs from a missing key because it can
            // still be newer than the cloud.
            services.saves().Save(key, LocalText("", localStamp));
            break;
        case Local::Missing:
            break;
        case Local::BadPayload:
            // The stamp is good but the payload cannot be unscrambled, so the stamp alone must not
            // win the comparison.
            services.saves().Save(key, "!" + localStamp.ToString() + "[/]garbage");
            break;
        case Local::NoMarker:
            services.saves().Save(key, "L");
            break;
        case Local::BadStamp:
            // Scrambled with its own unreadable stamp text, so the stamp is the only thing wrong
            // with this copy.
            services.saves().Save(key, "!soon[/]" + game::Vavevuroz::g1::Encrypt("L", "soon"));
            break;
    }
    // The unrelated entry keeps the copy from being empty, so Missing means a fetched cloud that
    // lacks this key.
    std::map<std::string, std::string> online{{"other", CloudText("x", cloudStamp)}};
    switch (c.cloud) {
        case Cloud::Value:
            online[key] = CloudText("C", cloudStamp);
            break;
        case Cloud::SameValue:
            online[key] = CloudText("L", cloudStamp);
            break;
        case Cloud::Empty:
            online[key] = CloudText("", cloudStamp);
            break;
        case Cloud::Missing:
            break;
        case Cloud::NoMarker:
            online[key] = "C";
            break;
        case Cloud::BadStamp:
            online[key] = "!nope[/]C";
            break;
    }
    record.OnlineData = online;
    // Taken before the read, because getValue itself may rewrite the local copy.
    const std::optional<std::string> before = services.saves().Load(key);

    EXPECT_EQ(record.getValue(key), c.returned);

    if (c.queued) {
        ASSERT_EQ(record.dicData.count(key), 1u);
        // A local winner is queued with the test clock's 12:00 and not with its own hour, so the
        // cloud gets a fresh stamp.
        EXPECT_EQ(record.dicData.at(key), "!2026-01-05 12:00:00[/]" + *c.queued);
        EXPECT_EQ(record.dicCount, 1);
    } else {
        EXPECT_TRUE(record.dicData.empty());
        EXPECT_EQ(record.dicCount, 0);
    }
    if (c.after == After::Unchanged) {
        // Compares the raw stored text, so even the same value saved under a new stamp would fail.
        EXPECT_EQ(services.saves().Load(key), before);
    } else {
        // Local is here the fixture's function, which hides the enum. In the case labels the name
        // stands before a double colon, where the language ignores functions, so the enum is
        // found.
        const auto stored = Local(key);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->value, c.returned);
        // The cloud's stamp is kept. A stamp of now would make this copy look newer than the cloud
        // value it came from.
        EXPECT_EQ(stored->stamp, cloudStamp);
    }
    EXPECT_TRUE(services.backend().WrittenBatches().empty());
}

// The later stamp wins and a tie goes to the cloud. An empty or unreadable cloud value never wins,
// and a local value is then queued even when older. A newer empty local copy does win: 11:00
// against 10:00 returns nothing and keeps the store as it is. An empty value is not queued in any
// row. A local copy that cannot be read loses to a cloud value whatever its stamp, as
// NewerBadPayloadVsCloud shows at 11:00.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeMatrix,
    ::testing::Values(
        MergeCase{"OlderValueVsCloud", 9, Local::Value, Cloud::Value, "C", std::nullopt, After::TakesCloud},
        MergeCase{"TieGoesToCloud", 10, Local::Value, Cloud::Value, "C", std::nullopt, After::TakesCloud},
        MergeCase{"TieSameValueWritesNothing", 10, Local::Value, Cloud::SameValue, "L", std::nullopt,
                  After::Unchanged},
        MergeCase{"NewerValueVsCloud", 11, Local::Value, Cloud::Value, "L", "L", After::Unchanged},
        MergeCase{"OlderValueVsEmptyCloud", 9, Local::Value, Cloud::Empty, "L", "L", After::Unchanged},
        MergeCase{"ValueVsMissingCloud", 9, Local::Value, Cloud::Missing, "L", "L", After::Unchanged},
        MergeCase{"ValueVsCloudWithoutMarker", 9, Local::Value, Cloud::NoMarker, "L", "L", After::Unchanged},
        MergeCase{"ValueVsCloudWithBadStamp", 9, Local::Value, Cloud::BadStamp, "L", "L", After::Unchanged},
        MergeCase{"OlderEmptyVsCloud", 9, Local::Empty, Cloud::Value, "C", std::nullopt, After::TakesCloud},
        MergeCase{"TieEmptyVsCloud", 10, Local::Empty, Cloud::Value, "C", std::nullopt, After::TakesCloud},
        MergeCase{"NewerEmptyVsCloud", 11, Local::Empty, Cloud::Value, "", std::nullopt, After::Unchanged},
        MergeCase{"EmptyVsEmptyCloud", 11, Local::Empty, Cloud::Empty, "", std::nullopt, After::Unchanged},
        MergeCase{"EmptyVsMissingCloud", 9, Local::Empty, Cloud::Missing, "", std::nullopt, After::Unchanged},
        MergeCase{"EmptyVsCloudWithoutMarker", 9, Local::Empty, Cloud::NoMarker, "", std::nullopt,
                  After::Unchanged},
        MergeCase{"MissingVsCloud", 9, Local::Missing, Cloud::Value, "C", std::nullopt, After::TakesCloud},
        MergeCase{"MissingVsEmptyCloud", 9, Local::Missing, Cloud::Empty, "", std::nullopt, After::Unchanged},
        MergeCase{"MissingVsMissingCloud", 9, Local::Missing, Cloud::Missing, "", std::nullopt,
                  After::Unchanged},
        MergeCase{"MissingVsCloudWithoutMarker", 9, Local::Missing, Cloud::NoMarker, "", std::nullopt,
                  After::Unchanged},
        MergeCase{"NewerBadPayloadVsCloud", 11, Local::BadPayload, Cloud::Value, "C", std::nullopt,
                  After::TakesCloud},
        MergeCase{"BadPayloadVsEmptyCloud", 11, Local::BadPayload, Cloud::Empty, "", std::nullopt,
                  After::Unchanged},
        MergeCase{"BadPayloadVsMissingCloud", 11, Local::BadPayload, Cloud::Missing, "", std::nullopt,
                  After::Unchanged},
        MergeCase{"NoMarkerVsCloud", 9, Local::NoMarker, Cloud::Value, "C", std::nullopt, After::TakesCloud},
        MergeCase{"NoMarkerVsCloudWithoutMarker", 9, Local::NoMarker, Cloud::NoMarker, "", std::nullopt,
                  After::Unchanged},
        MergeCase{"BadStampVsCloud", 9, Local::BadStamp, Cloud::Value, "C", std::nullopt, After::TakesCloud},
        MergeCase{"BadStampVsMissingCloud", 9, Local::BadStamp, Cloud::Missing, "", std::nullopt,
                  After::Unchanged}),
    [](const auto& info) { return std::string(info.param.name); });

// An unset OnlineData is not the same as a cloud without the key: before a fetch nothing is known
// about the cloud, so the local value is not pushed.
TEST_F(CloudMirror, BeforeAnyFetchTheLocalValueStandsAndNothingIsQueued) {
    PlayerData& record = SignedInRecord();
    services.saves().Save("nGold", LocalText("250", At(2026, 1, 5, 9)));
    EXPECT_EQ(record.getValue("nGold"), "250");
    EXPECT_EQ(record.getValue("nMissing"), "");
    EXPECT_TRUE(record.dicData.empty());
}

TEST_F(CloudMirror, DefaultLosesToAnyCloudValueAndIsPushedOnlyWhenTheCloudLacksIt) {
    PlayerData& record = SignedInRecord();
    record.SetDefaultData("nGold", "1000");
    record.SetDefaultData("nClass", "0");
    EXPECT_TRUE(record.dicData.empty());  // defaults are never queued when written
    // The cloud copy is stamped one second after the earliest date and still wins, so a default's
    // stamp can be no later than that.
    record.OnlineData = std::map<std::string, std::string>{{"nGold", CloudText("3", At(1, 1, 1, 0, 0, 1))}};
    EXPECT_EQ(record.getValue("nGold"), "3");
    EXPECT_EQ(record.getValue("nClass"), "0");
    EXPECT_EQ(record.dicData.count("nGold"), 0u);
    // The default is queued by the read, once the fetched copy turns out to lack the key.
    EXPECT_EQ(record.dicData.count("nClass"), 1u);
}

TEST_F(CloudMirror, CloudWinnerKeptLocallySurvivesALaterOfflineRun) {
    PlayerData& record = SignedInRecord();
    services.saves().Save("nGold", LocalText("100", At(2026, 1, 5, 9)));
    record.OnlineData = std::map<std::string, std::string>{{"nGold", CloudText("800", At(2026, 1, 5, 11))}};
    ASSERT_EQ(record.getValue("nGold"), "800");
    // The next run is offline: no cloud copy, and the local copy already holds the newer value.
    record.OnlineData.reset();
    EXPECT_EQ(record.getValue("nGold"), "800");
    // The stamp kept is the cloud's 11:00, so a later comparison with the same cloud copy ends in
    // a tie and writes nothing new.
    EXPECT_EQ(Local("nGold")->stamp, At(2026, 1, 5, 11));
}

// The scrambler keeps at most 45 units; a longer cloud winner must not replace the local copy
// by one that restores to nothing.
TEST_F(CloudMirror, CloudWinnerTooLongToScrambleLeavesTheLocalCopy) {
    // The limit counts UTF-16 units, not bytes: 45 Korean syllables take 135 bytes in UTF-8 but
    // only 45 units, so they fit.
    struct Case {
        const char* name;
        std::string value;
        bool keptLocally;
    };
    const Case cases[] = {
        {"45 units", std::string(45, 'a'), true},
        {"46 units", std::string(46, 'a'), false},
        {"45 units of Korean",
         [] {
             std::string s;
             for (int i = 0; i < 45; ++i)
                 s += "길";
             return s;
         }(),
         true},
        // 23 characters outside the basic plane are 46 units.
        {"23 dragons",
         [] {
             // Each dragon takes four bytes in UTF-8 and a pair of units in UTF-16, so 23 of them
             // pass the limit by one.
             std::string s;
             for (int i = 0; i < 23; ++i)
                 s += "\U0001F409";
             return s;
         }(),
         false},
        {"a long name", "Sir Reginald Bartholomew the Unbreakable of the North", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData& record = SignedInRecord();
        // Every pass writes the local copy anew, so a cloud winner kept in an earlier pass has no
        // effect on this one.
        services.saves().Save("nmyName", LocalText("Hero", At(2026, 1, 5, 9)));
        record.OnlineData =
            std::map<std::string, std::string>{{"nmyName", CloudText(c.value, At(2026, 1, 5, 11))}};
        // Without this the message from an earlier long value would be found again in a case that
        // fits.
        engine::Log::Clear();
        // The full cloud value is returned in both cases; the limit only decides whether it is
        // also kept for offline use.
        EXPECT_EQ(record.getValue("nmyName"), c.value);
        EXPECT_EQ(engine::Log::Contains("too long to keep locally"), !c.keptLocally);
        // The next run is offline: the local copy restores to the cloud value or stays as it was.
        record.OnlineData.reset();
        EXPECT_EQ(record.getValue("nmyName"), c.keptLocally ? c.value : std::string("Hero"));
        ASSERT_TRUE(Local("nmyName"));
        EXPECT_EQ(Local("nmyName")->stamp, c.keptLocally ? At(2026, 1, 5, 11) : At(2026, 1, 5, 9));
        // The cloud won, so there is nothing to send back, even when the value could not be kept.
        EXPECT_TRUE(record.dicData.empty());
    }
}

// ---------------------------------------------------------------- the queue

TEST_F(CloudMirror, EightNewKeysSendNothingTheNinthSendsNine) {
    PlayerData& record = SignedInRecord();
    // Eight different keys fill the queue to just below the point where it sends itself.
    for (int i = 0; i < 8; ++i)
        record.SetUserData("k" + std::to_string(i), std::to_string(i), false);
    EXPECT_TRUE(services.backend().WrittenBatches().empty());
    EXPECT_EQ(record.dicCount, 8);
    EXPECT_FALSE(record.uploadingData);

    record.SetUserData("k8", "8", false);
    ASSERT_EQ(services.backend().WrittenBatches().size(), 1u);
    const auto& batch = services.backend().WrittenBatches()[0];
    EXPECT_EQ(batch.size(), 9u);
    EXPECT_EQ(batch.at("k4"), "!2026-01-05 12:00:00[/]4");
    // The queue is emptied when the batch goes out, not when the answer comes, so values set in
    // between start a new batch.
    EXPECT_TRUE(record.dicData.empty());
    EXPECT_EQ(record.dicCount, 0);
    // Stays true from sending until the answer has been handled.
    EXPECT_TRUE(record.uploadingData);
    // Every value is also in the local store, scrambled.
    EXPECT_EQ(LocalValue("k8"), "8");
    // The cloud's plain text must not appear in the local store.
    EXPECT_NE(*services.saves().Load("k8"), "!2026-01-05 12:00:00[/]8");

    Answer();
    EXPECT_FALSE(record.uploadingData);
    EXPECT_TRUE(engine::Log::Contains("Successfully updated user data"));
    EXPECT_EQ(services.backend().UserData(record.BackendId).at("k0"), "!2026-01-05 12:00:00[/]0");
}

TEST_F(CloudMirror, OneKeyQueuedTwentyTimesIsOneEntryWithTheLastValue) {
    PlayerData& record = SignedInRecord();
    for (int i = 0; i < 20; ++i) {
        // Each write gets its own second, so the stamp shows which write is in the queue: the
        // twentieth, at 12:00:20, with value 19.
        driver.clock().AdvanceSeconds(1);
        record.SetUserData("nGold", std::to_string(i), false);
    }
    EXPECT_TRUE(services.backend().WrittenBatches().empty());
    ASSERT_EQ(record.dicData.size(), 1u);
    // A repeated key replaces its entry without raising the count. Counting writes instead of keys
    // would have sent a batch at the ninth.
    EXPECT_EQ(record.dicCount, 1);
    EXPECT_EQ(record.dicData.at("nGold"), "!2026-01-05 12:00:20[/]19");
    record.UploadData();
    ASSERT_EQ(services.backend().WrittenBatches().size(), 1u);
    EXPECT_EQ(services.backend().WrittenBatches()[0].size(), 1u);
}

struct ModeCase {
    const char* name;
    // 2 allows any network, 1 only the local network and 0 none; other numbers count as 0.
    int mode;
    NetworkReachability reach;
    bool signedIn;
    bool allowed;

    friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
};

class CloudModes : public CloudMirror, public ::testing::WithParamInterface<ModeCase> {};

// Runs one value through storing, queueing, sending and fetching, to show that all the cloud steps
// follow the same answer from CloudAllowed while the local store works without it.
TEST_P(CloudModes, QueueSendAndFetchOnlyWhenAllowed) {
    const ModeCase& c = GetParam();
    PlayerData& record = NewRecord();
    if (c.signedIn) SignIn(record);
    record.useCloudSave = c.mode;
    services.device().reachability = c.reach;
    EXPECT_EQ(record.CloudAllowed(), c.allowed);

    record.SetUserData("nGold", "42", false);
    EXPECT_EQ(LocalValue("nGold"), "42");  // stored locally in every case
    EXPECT_EQ(record.dicData.size(), c.allowed ? 1u : 0u);
    record.UploadData();
    EXPECT_EQ(services.backend().WrittenBatches().size(), c.allowed ? 1u : 0u);

    record.GetUserData();
    // Marking a refused fetch as ended keeps code that waits for the flag from waiting for an
    // answer that will not come.
    EXPECT_EQ(record.UserDataLoaded, !c.allowed);  // not allowed: marked ended at once
    Answer();
    EXPECT_TRUE(record.UserDataLoaded);
    EXPECT_EQ(services.backend().CallCount(BackendCall::ReadUserData), c.allowed ? 1 : 0);
}

// Each refused row differs from an allowed one in a single condition: the mode, the network or the
// sign-in.
INSTANTIATE_TEST_SUITE_P(
    Modes, CloudModes,
    ::testing::Values(
        ModeCase{"AnyNetworkOnLan", 2, NetworkReachability::ViaLocalAreaNetwork, true, true},
        ModeCase{"AnyNetworkOnCarrier", 2, NetworkReachability::ViaCarrierData, true, true},
        ModeCase{"AnyNetworkOffline", 2, NetworkReachability::NotReachable, true, false},
        ModeCase{"LanOnlyOnLan", 1, NetworkReachability::ViaLocalAreaNetwork, true, true},
        ModeCase{"LanOnlyOnCarrier", 1, NetworkReachability::ViaCarrierData, true, false},
        ModeCase{"Never", 0, NetworkReachability::ViaLocalAreaNetwork, true, false},
        ModeCase{"UnknownModeCountsAsNever", 7, NetworkReachability::ViaLocalAreaNetwork, true, false},
        ModeCase{"NegativeModeCountsAsNever", -1, NetworkReachability::ViaLocalAreaNetwork, true, false},
        ModeCase{"NotSignedIn", 2, NetworkReachability::ViaLocalAreaNetwork, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloudMirror, ValuesQueuedBeforeTheCloudWentAwayWaitForItsReturn) {
    PlayerData& record = SignedInRecord();
    record.SetUserData("a", "1", false);
    record.SetUserData("b", "2", false);
    services.device().reachability = NetworkReachability::NotReachable;
    // This value goes to the local store alone. It is not added to the queue later, so the batch
    // sent after the network returns has only a and b.
    record.SetUserData("c", "3", false);  // not queued, not remembered
    record.UploadData();
    EXPECT_TRUE(services.backend().WrittenBatches().empty());
    EXPECT_EQ(record.dicData.size(), 2u);
    // The refused upload leaves the queue whole; it is emptied only by a real send.
    EXPECT_EQ(record.dicCount, 2);
    services.device().reachability = NetworkReachability::ViaCarrierData;
    record.UploadData();
    ASSERT_EQ(services.backend().WrittenBatches().size(), 1u);
    EXPECT_EQ(services.backend().WrittenBatches()[0].size(), 2u);
    EXPECT_EQ(services.backend().WrittenBatches()[0].count("c"), 0u);
}

TEST_F(CloudMirror, FailedBatchIsLoggedAndNotRetried) {
    PlayerData& record = SignedInRecord();
    // Only the next write fails, so a second attempt would succeed and show up as another batch.
    services.backend().FailNext(BackendCall::WriteUserData,
                                {services::BackendErrorCode::Server, "disk full"});
    record.SetUserData("nGold", "5", false);
    record.UploadData();
    EXPECT_TRUE(record.uploadingData);
    // Runs more than one frame, which gives a retry the time to appear if there were one.
    driver.Step(5);
    // The flag is lowered on failure too; otherwise the record would look busy from then on.
    EXPECT_FALSE(record.uploadingData);
    EXPECT_TRUE(engine::Log::Contains("Got error setting user data"));
    EXPECT_TRUE(engine::Log::Contains("Server"));
    EXPECT_TRUE(engine::Log::Contains("disk full"));
    EXPECT_EQ(services.backend().WrittenBatches().size(), 1u);
    // The failed values do not return to the queue; the local copy checked below is what remains
    // of them.
    EXPECT_TRUE(record.dicData.empty());
    EXPECT_EQ(LocalValue("nGold"), "5");
}

// ---------------------------------------------------------------- the fetch

TEST_F(CloudMirror, FetchWithDataLoadsTheMergedRecordOnceInitialised) {
    PlayerData& record = SignedInRecord();
    // The record is initialised before the fetch, so the answer has to load the fields again for
    // the cloud values to show.
    record.Initialize();
    ASSERT_EQ(record.Gold, 1000);
    services.backend().SetUserData(record.BackendId, {{"nGold", CloudText("4321", At(2026, 1, 5, 11))},
                                                      {"nClass", CloudText("2", At(2026, 1, 5, 11))}});
    record.GetUserData();
    EXPECT_FALSE(record.UserDataLoaded);
    Answer();
    EXPECT_TRUE(record.UserDataLoaded);
    ASSERT_TRUE(record.OnlineData);
    EXPECT_EQ(record.OnlineData->size(), 2u);
    EXPECT_EQ(record.Gold, 4321);
    EXPECT_EQ(record.Class, 2);
    // Every default the cloud lacks is queued (stamped now); the load itself sends nothing more
    // than the batches of nine.
    EXPECT_EQ(record.dicData.count("nGold"), 0u);
    // The defaults that the cloud lacks are more than one batch can hold, so some have already
    // gone out during the load.
    EXPECT_GT(services.backend().WrittenBatches().size(), 0u);
}

TEST_F(CloudMirror, FetchBeforeInitialiseOnlyKeepsTheCopy) {
    PlayerData& record = SignedInRecord();
    services.backend().SetUserData(record.BackendId, {{"nGold", CloudText("4321", At(2026, 1, 5, 11))}});
    record.GetUserData();
    Answer();
    EXPECT_TRUE(record.UserDataLoaded);
    ASSERT_TRUE(record.OnlineData);
    // The answer only filled OnlineData; the fields stay at zero until Initialize reads them
    // through the merge.
    EXPECT_EQ(record.Gold, 0);
    record.Initialize();
    EXPECT_EQ(record.Gold, 4321);
}

TEST_F(CloudMirror, FetchWithoutDataOrWithAnErrorEndsTheWait) {
    PlayerData& record = SignedInRecord();
    record.GetUserData();
    Answer();
    EXPECT_TRUE(record.UserDataLoaded);
    // A player without stored data leaves the copy unset, so later reads treat the cloud as not
    // fetched and queue nothing.
    EXPECT_FALSE(record.OnlineData);
    EXPECT_TRUE(engine::Log::Contains("No user data available"));

    // Stands for a copy from an earlier fetch, which the failing fetch below must not remove.
    record.OnlineData = std::map<std::string, std::string>{{"nGold", CloudText("1", At(2026, 1, 5, 11))}};
    // Lowered by hand so that the check after the error shows this fetch ending the wait, not the
    // one before it.
    record.UserDataLoaded = false;
    services.backend().FailNext(BackendCall::ReadUserData,
                                {services::BackendErrorCode::Network, "timed out"});
    record.GetUserData();
    Answer();
    EXPECT_TRUE(record.UserDataLoaded);
    EXPECT_TRUE(engine::Log::Contains("timed out"));
    ASSERT_TRUE(record.OnlineData);
    EXPECT_EQ(record.OnlineData->size(), 1u);
}

}  // namespace
