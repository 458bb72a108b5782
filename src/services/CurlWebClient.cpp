#include "services/CurlWebClient.h"

#include <curl/curl.h>

#include <cstdint>
#include <map>
#include <mutex>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "services/WebAddress.h"

namespace services {
namespace {

// Table and script answers are small; anything past this is not an answer we can use.
constexpr std::size_t kMaxAnswerBytes = 16u * 1024u * 1024u;

// Curl holds raw pointers to this object and to its error buffer, so it must stay at one address
// while the transfer runs.
struct Transfer {
    std::shared_ptr<WebRequest> request;
    std::string body;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
};

// Curl calls this once per received piece, and a return other than n makes it fail the transfer.
// The limit is on the sum: a body of exactly 16777216 bytes is kept, one byte more stops it. The
// flag lets Step name the real cause instead of curl's write error.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t->body.size() + n > kMaxAnswerBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

// Global setup must precede other curl use; call_once lets several clients share a single setup.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct CurlWebClient::State {
    Options options;
    // Made by the first request: a run that fetches nothing (a headless battle) starts no curl.
    CURLM* multi = nullptr;
    bool started = false;
    // Transfers are kept by pointer so the write callback's target never moves.
    std::map<CURL*, std::unique_ptr<Transfer>> open;
    // Each Get starts a fresh pump chain under a new number; an older chain stops when it sees
    // it is stale, so a cleared main-thread queue cannot strand open transfers.
    std::uint64_t pump = 0;
};

namespace {

void Step(CurlWebClient::State& s) {
    if (s.multi == nullptr || s.open.empty()) return;
    int running = 0;
    const CURLMcode mc = curl_multi_perform(s.multi, &running);
    if (mc != CURLM_OK) engine::Log::Error(std::string("web client: ") + curl_multi_strerror(mc));
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Copied out first, because msg is no longer valid once the handle is removed from the
        // multi handle.
        CURL* easy = msg->easy_handle;
        const CURLcode rc = msg->data.result;
        auto it = s.open.find(easy);
        if (it != s.open.end()) {
            Transfer& t = *it->second;
            // CURLE_OK means only that the exchange completed, so a 404 page also goes to Answer
            // with its status; Fail here is for transfers that broke off.
            if (rc == CURLE_OK) {
                long status = 0;
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
                t.request->Answer(static_cast<int>(status), std::move(t.body));
            } else {
                std::string error = t.tooLarge ? std::string("answer too large") : curl_easy_strerror(rc);
                if (!t.tooLarge && t.error[0] != '\0') error += std::string(": ") + t.error;
                t.request->Fail(error);
            }
            if (!t.request->Error().empty()) {
                engine::Log::Warning("web request to " + WebAddress::WithoutQuery(t.request->Url()) +
                                     " failed: " + t.request->Error());
            }
            s.open.erase(it);
        }
        curl_multi_remove_handle(s.multi, easy);
        curl_easy_cleanup(easy);
    }
}

// Runs once a frame on the main thread while transfers are open.
void Pump(std::weak_ptr<CurlWebClient::State> weak, std::uint64_t chain) {
    auto s = weak.lock();
    // After two calls of Get, the first chain finds pump at 2 instead of 1 and stops, while the
    // second one serves both transfers.
    if (!s || s->pump != chain) return;
    Step(*s);
    if (!s->open.empty()) engine::MainThread::Post([weak, chain] { Pump(weak, chain); });
}

}  // namespace

CurlWebClient::CurlWebClient() : CurlWebClient(Options{}) {}

CurlWebClient::CurlWebClient(Options options) : state_(std::make_shared<State>()) {
    state_->options = options;
}

// Requests still open are failed so that their holders do not wait for an answer that cannot come.
// The easy handles are detached and freed before the multi handle, the order libcurl asks for.
CurlWebClient::~CurlWebClient() {
    for (auto& [easy, t] : state_->open) {
        t->request->Fail("request cancelled");
        curl_multi_remove_handle(state_->multi, easy);
        curl_easy_cleanup(easy);
    }
    state_->open.clear();
    if (state_->multi != nullptr) curl_multi_cleanup(state_->multi);
    state_->multi = nullptr;
}

std::shared_ptr<const WebRequest> CurlWebClient::Get(const std::string& url) {
    auto request = std::make_shared<WebRequest>(url);
    auto failLater = [request](std::string why) {
        engine::Log::Warning("web request to " + WebAddress::WithoutQuery(request->Url()) +
                             " refused: " + why);
        engine::MainThread::Post([request, why] { request->Fail(why); });
    };
    if (!WebAddress::IsWebAddress(url)) {
        failLater("not an http or https address");
        return request;
    }
    if (!state_->started) {
        state_->started = true;
        InitCurlOnce();
        state_->multi = curl_multi_init();
        if (state_->multi == nullptr)
            engine::Log::Error("web client: curl cannot start; every request will fail");
    }
    CURL* easy = state_->multi != nullptr ? curl_easy_init() : nullptr;
    if (easy == nullptr) {
        failLater("curl cannot start");
        return request;
    }
    auto t = std::make_unique<Transfer>();
    t->request = request;
    const Options& o = state_->options;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, o.connectTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, o.lowSpeedBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, o.lowSpeedSeconds);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, o.totalTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
    const CURLMcode mc = curl_multi_add_handle(state_->multi, easy);
    if (mc != CURLM_OK) {
        curl_easy_cleanup(easy);
        failLater(curl_multi_strerror(mc));
        return request;
    }
    state_->open.emplace(easy, std::move(t));
    const std::uint64_t chain = ++state_->pump;
    std::weak_ptr<State> weak = state_;
    engine::MainThread::Post([weak, chain] { Pump(weak, chain); });
    return request;
}

void CurlWebClient::Poll() {
    Step(*state_);
}

std::size_t CurlWebClient::OpenRequests() const {
    return state_->open.size();
}

}  // namespace services
