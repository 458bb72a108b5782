/*
 * Settles a request once, by an answer or a failure; the done flag guards both ways.
 */
#include "services/WebRequest.h"

#include "services/WebAddress.h"

namespace services {

void WebRequest::Answer(int status, std::string text) {
    if (done_) return;
    done_ = true;
    status_ = status;
    text_ = std::move(text);
    if (status >= 400) error_ = "HTTP " + std::to_string(status);
}

void WebRequest::Fail(std::string_view error) {
    if (done_) return;
    done_ = true;
    error_ = WebAddress::RedactQuery(error, url_);
    // An empty error reads as success, so a failure must always carry some text.
    if (error_.empty()) error_ = "request failed";
}

}  // namespace services
