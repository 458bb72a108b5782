#pragma once

#include <string>
#include <string_view>

namespace services {

// Helpers for request addresses, whose query may carry a secret (the import's pass value).
class WebAddress {
public:
    // Percent-encodes a query value: everything but A-Z a-z 0-9 - . _ ~ becomes %XX (upper hex).
    static std::string EncodeQueryValue(std::string_view value);
    // The address without its query and fragment: "https://h/p?a=1#x" gives "https://h/p".
    static std::string WithoutQuery(std::string_view url);
    // A text (an error, a log line) made safe to show: the query of `url` is removed, each of its
    // values of 4 or more characters becomes "***", and any other address in the text loses its
    // query.
    static std::string RedactQuery(std::string_view text, std::string_view url);
    // "http" or "https" scheme (any case), a host, and no control characters or spaces.
    static bool IsWebAddress(std::string_view url);
};

}  // namespace services
