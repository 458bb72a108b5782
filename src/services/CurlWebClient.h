#pragma once

#include <memory>

#include "services/WebClient.h"

namespace services {

// The web client on libcurl's multi interface. Transfers move on without ever blocking a frame:
// each Poll makes one non-waiting curl_multi_perform step and completes finished requests. The
// client drives itself through a main-thread callback posted once a frame while requests are open,
// so the game need not call Poll; tests may call it directly.
class CurlWebClient : public WebClient {
public:
    struct Options {
        long connectTimeoutSeconds = 5;
        // A transfer slower than lowSpeedBytesPerSecond for lowSpeedSeconds is aborted; this also
        // ends a server that accepts and never answers.
        long lowSpeedBytesPerSecond = 1;
        long lowSpeedSeconds = 10;
        // 0 for no overall limit (the importers keep their own wait).
        long totalTimeoutSeconds = 0;
    };

    CurlWebClient();
    explicit CurlWebClient(Options options);
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    // Only http and https addresses are fetched; anything else is done with an error at the next
    // frame.
    std::shared_ptr<const WebRequest> Get(const std::string& url) override;
    // One step of every open transfer; never waits.
    void Poll();
    std::size_t OpenRequests() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace services
