/*
 * Runs the sheet import over real HTTP, with CurlWebClient on one side and an in-process server on
 * the other. The server thread answers while the test thread steps frames, and the tests then read
 * the table's status and rows. The address and pass value travel through the fake settings, so
 * they must be set before the first step.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "data/CharacterData.h"
#include "data/DataTestSupport.h"
#include "data/StringStore_Google.h"
#include "services/CurlWebClient.h"
#include "services/Services.h"
#include "support/FakeServices.h"
#include "support/HeadlessDriver.h"

namespace game {
namespace {

constexpr const char* kPass = "abcdefghijklmnopqrstuvwxy";

// A spreadsheet service on a loopback port, run on its own thread: it answers a sheet's rows for
// the right pass value and the refusal otherwise.
class SheetServer {
public:
    SheetServer() {
        // One request per connection, so no worker sits on an idle connection when the server is
        // told to stop.
        server_.set_keep_alive_max_count(1);
        server_.Get("/exec", [](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
        // The port is bound and stored before the thread starts, so Address needs no lock.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the accept loop runs would be lost and the join would never return.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~SheetServer() {
        // stop makes listen_after_bind return; without it the join would wait for good, and
        // destroying a thread that was not joined ends the program.
        server_.stop();
        thread_.join();
    }
    SheetServer(const SheetServer&) = delete;
    SheetServer& operator=(const SheetServer&) = delete;

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/exec"; }

private:
    // The query values arrive percent-decoded.
    static void Answer(const httplib::Request& req, httplib::Response& res) {
        std::string body;
        if (req.get_param_value("pass") != kPass || req.get_param_value("action") != "GetData") {
            // The refusal is a JSON string with its quotes, sent with a success status, so only
            // the body tells it from data.
            body = "\"Incorrect Password.\"";
        } else if (req.get_param_value("sheet") == "Hero Classes") {
            body = data_test::ReadFixture("characters.json");
        } else if (req.get_param_value("sheet") == "TextData") {
            body = data_test::ReadFixture("texts.json");
        } else {
            res.status = 404;
            body = "no such sheet";
        }
        res.set_content(body, "application/json");
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

class SheetImportIntegration : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the web client is swapped; the rest of the set goes back as it was, so the fake
        // settings stay in use.
        services::ServiceSet set = services::Services::set();
        set.web = std::make_shared<services::CurlWebClient>();
        services::Services::Install(set);
        fakes.settings().SetText("import.address", server.Address());
        fakes.settings().SetText("import.spreadsheet.characters_texts", "file 1");
    }

    // Real time passes while the frames step, so the transfer can move on.
    bool StepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 2000; ++i) {
            driver.Step();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // Declared first, so it is destroyed last and still listens while the driver and the fakes are
    // torn down.
    SheetServer server;
    testing_support::FakeServices fakes;
    testing_support::HeadlessDriver driver;
};

TEST_F(SheetImportIntegration, RowsComeOverTheWireWithTheEncodedPassValue) {
    fakes.settings().SetText("import.pass", kPass);
    auto& heroes = engine::CreateObject("HeroCharaData")->AddComponent<CharacterData>();
    heroes.TableName = "Hero Classes";
    auto& texts = engine::CreateObject("TextData")->AddComponent<StringStore_Google>();
    texts.autoUpdate = true;
    // The frame condition keeps a flag read on the very first frame from ending the wait.
    ASSERT_TRUE(
        StepUntil([&] { return !heroes.updating && texts.updated && driver.runtime().time().frame() > 1; }));

    EXPECT_EQ(heroes.currentStatus, SheetImport::kRetrieved);
    ASSERT_EQ(heroes.CharacterDataTotal(), 2);
    EXPECT_EQ(heroes.Row(1)->Name_Korean, "Beta");
    EXPECT_EQ(texts.currentStatus, SheetImport::kRetrieved);
    // The imported text is "안녕 [0]", and SetStr puts its argument in place of [0].
    EXPECT_EQ(texts.SetStr(0, "x"), "안녕 x");
}

TEST_F(SheetImportIntegration, AWrongPassValueIsRefusedAndTheDeliveredRowsStay) {
    fakes.settings().SetText("import.pass", "wrong");
    auto& heroes = engine::CreateObject("HeroCharaData")->AddComponent<CharacterData>();
    heroes.TableName = "Hero Classes";
    ASSERT_TRUE(heroes.SetCharacterData(data_test::FixtureRows("characters.json"), false));
    ASSERT_TRUE(StepUntil([&] { return !heroes.updating && driver.runtime().time().frame() > 1; }));
    EXPECT_EQ(heroes.currentStatus, SheetImport::kIncorrectPassword);
    EXPECT_TRUE(heroes.object().activeSelf());
    EXPECT_EQ(heroes.CharacterDataTotal(), 2);
}

TEST_F(SheetImportIntegration, AnUnknownSheetIsAConnectionError) {
    fakes.settings().SetText("import.pass", kPass);
    auto& heroes = engine::CreateObject("HeroCharaData")->AddComponent<CharacterData>();
    // The pass value is right, so the request gets past the first check in Answer and falls
    // through to the 404.
    heroes.TableName = "Nothing";
    ASSERT_TRUE(StepUntil([&] { return !heroes.updating && driver.runtime().time().frame() > 1; }));
    // The elapsed time stands between the two parts and varies from run to run, so only the ends
    // are compared.
    EXPECT_TRUE(heroes.currentStatus.starts_with("Connection error after")) << heroes.currentStatus;
    EXPECT_TRUE(heroes.currentStatus.ends_with("seconds: HTTP 404")) << heroes.currentStatus;
}

}  // namespace
}  // namespace game
