/*
 * Answers web requests from scripted tables by way of main-thread callbacks. Get records the
 * address, picks an answer with Find and posts Deliver, which settles the request, so it stays
 * open until the test runs the main thread.
 */
#include "support/FakeWebClient.h"

#include "engine/MainThread.h"

namespace services {
namespace {

// Posts itself again with one frame less until the count is down to 1: an answer with 3 frames is
// settled on the third run.
void Deliver(std::shared_ptr<WebRequest> request, FakeWebClient::Answer answer, int framesLeft) {
    if (framesLeft > 1) {
        engine::MainThread::Post([request, answer, framesLeft] { Deliver(request, answer, framesLeft - 1); });
        return;
    }
    if (answer.kind == FakeWebClient::Answer::Kind::Error) {
        request->Fail(answer.error);
    } else {
        request->Answer(answer.status, answer.text);
    }
}

}  // namespace

FakeWebClient::FakeWebClient() : default_(Answer::WithError("no answer scripted")) {}

void FakeWebClient::Script(std::string url, Answer answer) {
    exact_.insert_or_assign(std::move(url), std::move(answer));
}

void FakeWebClient::ScriptPrefix(std::string prefix, Answer answer) {
    prefixes_.insert_or_assign(std::move(prefix), std::move(answer));
}

const FakeWebClient::Answer& FakeWebClient::Find(const std::string& url) const {
    if (auto it = exact_.find(url); it != exact_.end()) return it->second;
    const Answer* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& [prefix, answer] : prefixes_) {
        // The null check lets an empty prefix match, which the length test alone would refuse. For
        // "a/b/c", prefix "a/b" beats "a/".
        if (url.rfind(prefix, 0) == 0 && (best == nullptr || prefix.size() > bestLength)) {
            best = &answer;
            bestLength = prefix.size();
        }
    }
    return best != nullptr ? *best : default_;
}

std::shared_ptr<const WebRequest> FakeWebClient::Get(const std::string& url) {
    requests_.push_back(url);
    auto request = std::make_shared<WebRequest>(url);
    const Answer& answer = Find(url);
    if (answer.kind == Answer::Kind::Never) return request;
    const int frames = answer.frames < 1 ? 1 : answer.frames;
    // Copied because a later Script or SetDefault may replace the stored answer before it is
    // delivered.
    Answer copy = answer;
    // The delay applies to this first post only; further frames are counted after it.
    engine::MainThread::Post([request, copy, frames] { Deliver(request, copy, frames); },
                             answer.delaySeconds);
    return request;
}

}  // namespace services
