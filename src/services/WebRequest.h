#pragma once

#include <string>
#include <string_view>

namespace services {

// One GET request, looked at once a frame. A web client fills it in between frames; once done it
// never changes again.
class WebRequest {
public:
    explicit WebRequest(std::string url) : url_(std::move(url)) {}

    bool IsDone() const { return done_; }
    // Empty while not done and when the request succeeded. Never holds the address's query.
    const std::string& Error() const { return error_; }
    // The answer's body, also for an error status (which sets Error too).
    const std::string& Text() const { return text_; }
    // The HTTP status; 0 while not done and when no answer came.
    int Status() const { return status_; }
    const std::string& Url() const { return url_; }

    // For web clients. An answer with a status of 400 or more is done with an error
    // "HTTP <status>". Later calls after the first are ignored.
    void Answer(int status, std::string text);
    // Done with an error; the address's query is removed from the text.
    void Fail(std::string_view error);

private:
    std::string url_;
    bool done_ = false;
    std::string error_;
    std::string text_;
    int status_ = 0;
};

}  // namespace services
