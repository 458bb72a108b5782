/*
 * Runs the curl web client against a real HTTP server on the loopback address and checks what its
 * request objects report. The server answers on its own thread, while the test thread plays the
 * game: FramesUntilDone advances a made-up clock and runs the due main-thread callbacks, which
 * move the transfers along. Get returns a request that is still open, and its status, error and
 * text are read once IsDone holds. The main-thread queue and the log are shared by the whole
 * process, so the fixture clears them before each test.
 */
#include "services/CurlWebClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "services/WebAddress.h"

namespace services {
namespace {

// Placed in query strings as a marker, so a test can search errors and the log for it. It is
// letters only and needs no encoding.
constexpr const char* kPass = "abcdefghijklmnopqrstuvwxy";

// A loopback HTTP server on a free port, run on its own thread for one test.
class LoopbackServer {
public:
    LoopbackServer() {
        // One request per connection: the server closes it after the answer, so no idle connection
        // is left to wait for at shutdown.
        server_.set_keep_alive_max_count(1);
        server_.Get("/table", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"([{"Name":"Knight","HP":120}])", "application/json");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such sheet", "text/plain");
        });
        // About 349 KB, far more than curl hands over in one write, so the client has to join many
        // pieces in order.
        server_.Get("/large", [](const httplib::Request&, httplib::Response& res) {
            std::string body;
            for (int i = 0; i < 40000; ++i)
                body += "row" + std::to_string(i) + ";";
            res.set_content(body, "text/plain");
        });
        // The server library has already decoded the parameter, so the answer is the plain value
        // and shows whether the client's encoding survived the trip.
        server_.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_param_value("v"), "text/plain");
        });
        // Holds the request until the server shuts down. The condition is checked under the lock
        // before waiting, so a stop that came first is not missed.
        server_.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, std::chrono::seconds(30), [this] { return stopping_; });
            res.set_content("too late", "text/plain");
        });
        // Binding before the thread starts fixes the port number, so Url is valid as soon as the
        // constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the accept loop runs would be lost and the join would never return.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The order matters: the flag is set under the lock and the waiting handler is woken before
    // the stop and the join. Without the wake-up, the join could wait for a /hang request for up
    // to 30 s.
    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        server_.stop();
        thread_.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int Port() const { return port_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Used by the /hang handler on server threads. The destructor joins in its body, before any
    // member is destroyed, so the handler never sees a dead mutex.
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

// A loopback port with nobody listening: bound once to get a free number, then closed.
int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port. getsockname then reads the choice back in network
    // byte order, hence ntohs at the end.
    addr.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

class WebClientIntegration : public ::testing::Test {
protected:
    WebClientIntegration() {
        engine::MainThread::Clear();
        engine::Log::Clear();
    }
    ~WebClientIntegration() override { engine::MainThread::Clear(); }

    // Runs frames as the game does, only through the main-thread callbacks, until the request is
    // done. The limit only keeps a broken client from hanging the run.
    bool FramesUntilDone(const WebRequest& request) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!request.IsDone() && std::chrono::steady_clock::now() < limit) {
            // Frame time and real time are separate: each round counts as 1/60 s for the callbacks
            // but sleeps only 2 ms, which gives the network and the server thread time to work.
            // The limit above uses real time.
            now_ += 1.0 / 60.0;
            engine::MainThread::RunDue(now_);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return request.IsDone();
    }

    LoopbackServer server;
    // Kept between calls, so the frame clock never runs backwards when a test waits for several
    // requests in turn.
    double now_ = 0.0;
};

TEST_F(WebClientIntegration, AnswerArrivesOnALaterFrame) {
    CurlWebClient client;
    auto request = client.Get(server.Url("/table"));
    EXPECT_FALSE(request->IsDone());  // never inside the call
    // A request counts as open from Get until it is done, so the number is 1 here and 0 at the
    // end.
    EXPECT_EQ(client.OpenRequests(), 1u);
    ASSERT_TRUE(FramesUntilDone(*request));
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Text(), R"([{"Name":"Knight","HP":120}])");
    EXPECT_EQ(client.OpenRequests(), 0u);
}

TEST_F(WebClientIntegration, SeveralRequestsAndALargeAnswerCompleteWhole) {
    CurlWebClient client;
    // All three are started before the first wait, so they are open together. The frames run for
    // the large one drive the others too, and a later wait may return at once.
    auto large = client.Get(server.Url("/large"));
    auto table = client.Get(server.Url("/table"));
    auto missing = client.Get(server.Url("/missing"));
    ASSERT_TRUE(FramesUntilDone(*large));
    ASSERT_TRUE(FramesUntilDone(*table));
    ASSERT_TRUE(FramesUntilDone(*missing));
    std::string expected;
    for (int i = 0; i < 40000; ++i)
        expected += "row" + std::to_string(i) + ";";
    EXPECT_EQ(large->Text(), expected);
    EXPECT_EQ(table->Status(), 200);
    EXPECT_EQ(missing->Status(), 404);
}

TEST_F(WebClientIntegration, ErrorStatusIsDoneWithAnErrorAndTheBody) {
    CurlWebClient client;
    auto request = client.Get(server.Url("/missing?pass=") + kPass);
    ASSERT_TRUE(FramesUntilDone(*request));
    // An HTTP error is still a complete answer: the status and the body are kept beside the error
    // text. When no answer arrives at all, as in the tests below, the status is 0 and the text is
    // empty.
    EXPECT_EQ(request->Status(), 404);
    EXPECT_EQ(request->Error(), "HTTP 404");
    EXPECT_EQ(request->Text(), "no such sheet");
    // The log names the path and the failure but leaves out the query, which holds the marker.
    EXPECT_TRUE(engine::Log::Contains("/missing failed: HTTP 404"));
    EXPECT_FALSE(engine::Log::Contains(kPass));
}

TEST_F(WebClientIntegration, PercentEncodedValuesArriveIntact) {
    CurlWebClient client;
    // Unencoded, the & would end the parameter and the # would start a fragment, which is not
    // sent. The Korean letter covers characters of several bytes.
    const std::string value = "a&b c=한?#%";
    auto request = client.Get(server.Url("/echo?v=") + WebAddress::EncodeQueryValue(value));
    ASSERT_TRUE(FramesUntilDone(*request));
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Text(), value);
}

TEST_F(WebClientIntegration, ServerThatNeverAnswersIsAbortedBySlowness) {
    CurlWebClient::Options options;
    // One slow second ends the transfer long before the handler's 30 s are over. The connection
    // itself succeeds, so the connect timeout is not what stops it.
    options.lowSpeedSeconds = 1;
    options.connectTimeoutSeconds = 2;
    CurlWebClient client(options);
    auto request = client.Get(server.Url("/hang?pass=") + kPass);
    ASSERT_TRUE(FramesUntilDone(*request));
    EXPECT_FALSE(request->Error().empty());
    EXPECT_EQ(request->Status(), 0);
    EXPECT_EQ(request->Text(), "");
    EXPECT_EQ(request->Error().find(kPass), std::string::npos) << request->Error();
}

TEST_F(WebClientIntegration, RefusedConnectionGivesAnErrorWithoutTheQuery) {
    CurlWebClient client;
    const std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) +
                            "/exec?ssid=SHEETFILE&sheet=Stage&pass=" + kPass + "&action=GetData";
    auto request = client.Get(url);
    EXPECT_FALSE(request->IsDone());
    ASSERT_TRUE(FramesUntilDone(*request));
    EXPECT_FALSE(request->Error().empty());
    EXPECT_EQ(request->Status(), 0);
    // Searches for a parameter name and another value besides the marker, so hiding only the value
    // of pass would not be enough.
    for (const char* hidden : {kPass, "SHEETFILE", "ssid="}) {
        EXPECT_EQ(request->Error().find(hidden), std::string::npos) << request->Error();
        EXPECT_FALSE(engine::Log::Contains(hidden)) << hidden;
    }
}

TEST_F(WebClientIntegration, OtherSchemesFailOnALaterFrame) {
    CurlWebClient client;
    // Refused by scheme, and the last entry has none. The failure still arrives on a later frame,
    // so callers can treat it like any other failed request.
    for (const char* url :
         {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "not an address"}) {
        auto request = client.Get(url);
        EXPECT_FALSE(request->IsDone()) << url;
        ASSERT_TRUE(FramesUntilDone(*request)) << url;
        EXPECT_EQ(request->Error(), "not an http or https address") << url;
        EXPECT_EQ(request->Text(), "") << url;
    }
}

TEST_F(WebClientIntegration, PollDrivesTransfersWithoutTheMainThread) {
    CurlWebClient client;
    auto request = client.Get(server.Url("/table"));
    // Drops whatever callbacks Get has queued, which leaves Poll as the only thing that can move
    // the transfer.
    engine::MainThread::Clear();  // no frame runtime at all
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!request->IsDone() && std::chrono::steady_clock::now() < limit) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Status(), 200);
}

TEST_F(WebClientIntegration, ClosingTheClientEndsOpenRequests) {
    // Declared outside the block, so the request outlives its client.
    std::shared_ptr<const WebRequest> request;
    {
        CurlWebClient client;
        request = client.Get(server.Url("/hang"));
    }
    // Destroying the client has to finish its open requests with an error; otherwise code waiting
    // for IsDone would wait forever.
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "request cancelled");
    // A frame after the client is gone finds nothing to drive.
    engine::MainThread::RunDue(1.0);
}

}  // namespace
}  // namespace services
