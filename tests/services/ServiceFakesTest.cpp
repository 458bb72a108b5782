/*
 * Pins how the fakes for web requests, saves, preferences, links and analytics behave, so that
 * tests built on them can rely on it. Each test scripts answers or failures, makes the ordinary
 * service calls, then reads back what the fake recorded. Web answers wait on the main-thread clock
 * and appear only as frames are run; the other fakes give their results at once.
 */
#include <gtest/gtest.h>

#include "engine/MainThread.h"
#include "support/FakeAnalytics.h"
#include "support/FakeLinks.h"
#include "support/FakePreferenceStore.h"
#include "support/FakeSaveStore.h"
#include "support/FakeWebClient.h"

namespace services {
namespace {

// Later game tests lean on these fakes behaving like the real services; these tests pin that.
class FakeWebClientTest : public ::testing::Test {
protected:
    // The callback queue is shared by the whole process, so it is emptied before and after each
    // test to keep late answers from crossing over.
    FakeWebClientTest() { engine::MainThread::Clear(); }
    ~FakeWebClientTest() override { engine::MainThread::Clear(); }
    void Frame() {
        now_ += 0.02;
        engine::MainThread::RunDue(now_);
    }
    double now_ = 0.0;
    FakeWebClient web;
};

TEST_F(FakeWebClientTest, AnswersShowAfterTheirFrames) {
    // The 3 is the number of frames to wait: the request is still open after two and done after
    // the third.
    web.Script("https://sheets.example/exec?sheet=Stage", FakeWebClient::Answer::WithText("[]", 3));
    auto request = web.Get("https://sheets.example/exec?sheet=Stage");
    EXPECT_FALSE(request->IsDone());
    Frame();
    Frame();
    EXPECT_FALSE(request->IsDone());
    Frame();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Text(), "[]");
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Error(), "");
}

TEST_F(FakeWebClientTest, ErrorsStatusesPrefixesAndSilence) {
    // This address and the next also match the shorter prefix below, yet they get their own
    // answers, so an exact script comes before a prefix.
    web.Script("https://a.example/never", FakeWebClient::Answer::Never());
    web.Script("https://a.example/missing", FakeWebClient::Answer::WithStatus(404, "gone"));
    web.ScriptPrefix("https://a.example/", FakeWebClient::Answer::WithError("Couldn't connect to server"));
    web.ScriptPrefix("https://a.example/exec", FakeWebClient::Answer::WithText("\"Incorrect Password.\""));

    auto never = web.Get("https://a.example/never");
    auto missing = web.Get("https://a.example/missing");
    auto other = web.Get("https://a.example/other?pass=abcdefghijklmnopqrstuvwxy");
    auto exec = web.Get("https://a.example/exec?pass=1");
    auto unscripted = web.Get("https://b.example/");
    // A hundred frames are two simulated seconds, enough for the other four requests to finish.
    for (int i = 0; i < 100; ++i)
        Frame();

    EXPECT_FALSE(never->IsDone());
    // A failing status sets the error text and still keeps the body.
    EXPECT_EQ(missing->Error(), "HTTP 404");
    EXPECT_EQ(missing->Text(), "gone");
    EXPECT_EQ(other->Error(), "Couldn't connect to server");
    EXPECT_EQ(exec->Text(), "\"Incorrect Password.\"");  // the longest prefix wins
    EXPECT_EQ(unscripted->Error(), "no answer scripted");
    // The count includes the request without a script and the one that never ended.
    EXPECT_EQ(web.Requests().size(), 5u);
}

TEST(FakeSaveStoreTest, BatchesLandWholeOrNotAtAll) {
    FakeSaveStore store;
    store.Save("keep", "1");
    {
        // Nothing calls Commit in this block; leaving the scope is what commits the batch.
        SaveStore::Batch batch(store);
        store.Save("a", "x");
        store.Delete("keep");
        EXPECT_EQ(store.Load("a"), "x");  // the batch sees its own writes
        EXPECT_FALSE(store.Exists("keep"));
        // Values shows committed data only, so the pending write is visible through Load but not
        // here.
        EXPECT_EQ(store.Values().count("a"), 0u);
    }
    EXPECT_EQ(store.Load("a"), "x");
    EXPECT_FALSE(store.Exists("keep"));

    store.FailNextCommit();
    {
        SaveStore::Batch batch(store);
        store.Save("b", "y");
        // A failed commit drops the writes, and leaving the scope afterwards does not bring them
        // back.
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_FALSE(store.Exists("b"));
    // Only the first batch counts. The single save before it and the failed commit are left out.
    EXPECT_EQ(store.CommitCount(), 1);
}

TEST(FakeSaveStoreTest, KindsAndScriptedFailuresMatchTheRealStore) {
    FakeSaveStore store;
    store.SaveInt("Class", 3);
    // A number is not converted to text, so the load finds nothing, although Exists is true
    // whatever the kind.
    EXPECT_FALSE(store.Load("Class").has_value());
    EXPECT_EQ(store.LoadInt("Class"), 3);
    EXPECT_TRUE(store.Exists("Class"));

    store.FailWrites(true);
    EXPECT_FALSE(store.Save("Class", "x"));
    // The refused write leaves both the old value and its kind in place.
    EXPECT_EQ(store.LoadInt("Class"), 3);
    store.FailWrites(false);
    // While reads fail, a stored key looks the same as a missing one, even to Exists.
    store.FailReads(true);
    EXPECT_FALSE(store.LoadInt("Class").has_value());
    EXPECT_FALSE(store.Exists("Class"));
}

TEST(FakePreferenceStoreTest, OneKindPerKey) {
    FakePreferenceStore prefs;
    prefs.SetInt("Language", 2);
    // Reading with the wrong kind returns the caller's default and not a converted 2.
    EXPECT_EQ(prefs.GetFloat("Language", 9.0f), 9.0f);
    prefs.SetString("Language", "x");
    // The string took the place of the number; had both been kept, this would give 2.
    EXPECT_EQ(prefs.GetInt("Language", -1), -1);
    prefs.Save();
    // Counts calls to Save, not the two values set before it.
    EXPECT_EQ(prefs.SaveCount(), 1);
}

TEST(FakeLinksTest, RecordsAndRefusesLikeTheRealLinks) {
    FakeLinks links;
    EXPECT_TRUE(links.OpenUrl("https://store.example/guildhall"));
    EXPECT_FALSE(links.OpenUrl("file:///etc/passwd"));
    // Comparing whole lists also shows that the refused address was not recorded as opened.
    EXPECT_EQ(links.Opened(), std::vector<std::string>{"https://store.example/guildhall"});
    EXPECT_EQ(links.Refused(), std::vector<std::string>{"file:///etc/passwd"});
    links.Quit();
    // Quit only leaves a mark, so the test process keeps running.
    EXPECT_TRUE(links.QuitRequested());
}

TEST(FakeAnalyticsTest, RecordsNamedValues) {
    FakeAnalytics analytics;
    analytics.SendEvent("StageClear", {{"Stage", 3}});
    analytics.SendEvent("StageClear", {{"Stage", 4}});
    EXPECT_EQ(analytics.Count("StageClear"), 2u);
    ASSERT_NE(analytics.Last("StageClear"), nullptr);
    // The newest of the two events is returned, hence 4 and not 3.
    EXPECT_EQ(analytics.Last("StageClear")->Value("Stage"), 4);
    // A value that was not sent gives an empty optional, while an event that was not sent gives a
    // null pointer.
    EXPECT_FALSE(analytics.Last("StageClear")->Value("Area").has_value());
    EXPECT_EQ(analytics.Last("HeroSummon"), nullptr);
}

}  // namespace
}  // namespace services
