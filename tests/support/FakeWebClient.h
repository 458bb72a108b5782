#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/WebClient.h"

namespace services {

// A scripted web client. Each address gets an answer: a text (with a status), an error, or none
// at all. An answer becomes visible after `frames` main-thread frames (MainThread::RunDue calls;
// at least 1, so never inside Get), plus `delaySeconds` of real time if set.
class FakeWebClient final : public WebClient {
public:
    struct Answer {
        enum class Kind { Text, Error, Never };
        Kind kind = Kind::Text;
        int status = 200;
        std::string text;
        std::string error;
        int frames = 1;
        double delaySeconds = 0.0;

        static Answer WithText(std::string text, int frames = 1) {
            Answer a;
            a.text = std::move(text);
            a.frames = frames;
            return a;
        }
        static Answer WithStatus(int status, std::string text, int frames = 1) {
            Answer a = WithText(std::move(text), frames);
            a.status = status;
            return a;
        }
        static Answer WithError(std::string error, int frames = 1) {
            Answer a;
            a.kind = Kind::Error;
            a.error = std::move(error);
            a.frames = frames;
            return a;
        }
        static Answer Never() {
            Answer a;
            a.kind = Kind::Never;
            return a;
        }
    };

    FakeWebClient();

    std::shared_ptr<const WebRequest> Get(const std::string& url) override;

    // The answer for exactly this address; replaces an earlier one.
    void Script(std::string url, Answer answer);
    // The answer for every address that starts with `prefix` and has no exact script; the longest
    // prefix wins.
    void ScriptPrefix(std::string prefix, Answer answer);
    // For addresses without any script; at first an error "no answer scripted".
    void SetDefault(Answer answer) { default_ = std::move(answer); }

    const std::vector<std::string>& Requests() const { return requests_; }

private:
    const Answer& Find(const std::string& url) const;

    std::map<std::string, Answer> exact_;
    std::map<std::string, Answer> prefixes_;
    Answer default_;
    std::vector<std::string> requests_;
};

}  // namespace services
