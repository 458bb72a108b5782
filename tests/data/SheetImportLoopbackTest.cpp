#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "data/CharacterData.h"
#include "data/DataTestSupport.h"
#include "data/StringStore_Google.h"
#include "engine/TextUtil.h"
#include "services/CurlWebClient.h"
#include "services/Services.h"
#include "support/FakeServices.h"
#include "support/HeadlessDriver.h"

namespace game {
namespace {

constexpr const char* kPass = "abcdefghijklmnopqrstuvwxy";

// The value of query key `key` in a request target, percent-decoded.
std::string QueryValue(const std::string& target, const std::string& key) {
    const auto q = target.find('?');
    if (q == std::string::npos) return {};
    for (const std::string& pair : engine::text::Split(target.substr(q + 1), '&')) {
        const auto eq = pair.find('=');
        if (eq == std::string::npos || pair.substr(0, eq) != key) continue;
        std::string value;
        for (std::size_t i = eq + 1; i < pair.size(); ++i) {
            if (pair[i] == '%' && i + 2 < pair.size()) {
                value.push_back(static_cast<char>(std::stoi(pair.substr(i + 1, 2), nullptr, 16)));
                i += 2;
            } else {
                value.push_back(pair[i]);
            }
        }
        return value;
    }
    return {};
}

// A spreadsheet service on a loopback port, one connection at a time on its own thread: it answers
// a sheet's rows for the right pass value and the refusal otherwise.
class SheetServer {
public:
    SheetServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t length = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &length);
        port_ = ntohs(addr.sin_port);
        listen(listener_, 8);
        thread_ = std::thread([this] { Serve(); });
    }
    ~SheetServer() {
        stopping_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    SheetServer(const SheetServer&) = delete;
    SheetServer& operator=(const SheetServer&) = delete;

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/exec"; }

private:
    static std::string Answer(const std::string& target) {
        int status = 200;
        std::string body;
        if (QueryValue(target, "pass") != kPass || QueryValue(target, "action") != "GetData") {
            body = "\"Incorrect Password.\"";
        } else if (QueryValue(target, "sheet") == "Hero Classes") {
            body = data_test::ReadFixture("characters.json");
        } else if (QueryValue(target, "sheet") == "TextData") {
            body = data_test::ReadFixture("texts.json");
        } else {
            status = 404;
            body = "no such sheet";
        }
        return "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Not Found") +
               "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

    void Serve() {
        while (!stopping_) {
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            // "GET /exec?... HTTP/1.1"
            const auto first = request.find(' ');
            const auto second = request.find(' ', first + 1);
            const std::string target = first == std::string::npos || second == std::string::npos
                                           ? ""
                                           : request.substr(first + 1, second - first - 1);
            const std::string reply = Answer(target);
            std::size_t sent = 0;
            while (sent < reply.size()) {
                const ssize_t n = send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            close(client);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

class SheetImportIntegration : public ::testing::Test {
protected:
    void SetUp() override {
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
    ASSERT_TRUE(
        StepUntil([&] { return !heroes.updating && texts.updated && driver.runtime().time().frame() > 1; }));

    EXPECT_EQ(heroes.currentStatus, SheetImport::kRetrieved);
    ASSERT_EQ(heroes.CharacterDataTotal(), 2);
    EXPECT_EQ(heroes.Row(1)->Name_Korean, "Beta");
    EXPECT_EQ(texts.currentStatus, SheetImport::kRetrieved);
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
    heroes.TableName = "Nothing";
    ASSERT_TRUE(StepUntil([&] { return !heroes.updating && driver.runtime().time().frame() > 1; }));
    EXPECT_TRUE(heroes.currentStatus.starts_with("Connection error after")) << heroes.currentStatus;
    EXPECT_TRUE(heroes.currentStatus.ends_with("seconds: HTTP 404")) << heroes.currentStatus;
}

}  // namespace
}  // namespace game
