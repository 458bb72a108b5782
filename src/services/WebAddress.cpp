/*
 * Treats addresses as plain text and cuts them at marks such as '?', '#', '&' and "://", without a
 * full parser. RedactQuery works from the large to the small: the whole query, then its single
 * values, then the queries of other addresses in the text. IsWebAddress checks the shape only and
 * does not judge the host's characters or port.
 */
#include "services/WebAddress.h"

#include <cctype>
#include <vector>

namespace services {
namespace {

std::string_view QueryOf(std::string_view url) {
    const auto q = url.find('?');
    if (q == std::string_view::npos) return {};
    std::string_view query = url.substr(q + 1);
    const auto hash = query.find('#');
    return hash == std::string_view::npos ? query : query.substr(0, hash);
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    // An empty piece matches everywhere, and with an empty replacement the search would never
    // advance. QueryOf gives such a piece for an address without a query.
    if (from.empty()) return;
    // The search goes on behind the inserted text, so a replacement is not itself searched again.
    for (std::size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size())) {
        s.replace(pos, from.size(), to);
    }
}

bool EndsAddress(char c) {
    return std::isspace(static_cast<unsigned char>(c)) || c == '"' || c == '\'' || c == '<' || c == '>' ||
           c == ')' || c == ']';
}

}  // namespace

std::string WebAddress::EncodeQueryValue(std::string_view value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(ch);
        } else {
            out.push_back('%');
            // Each byte is encoded by itself, high half first: a space (0x20) gives %20, and a
            // two-byte UTF-8 letter gives two such groups.
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string WebAddress::WithoutQuery(std::string_view url) {
    const auto cut = url.find_first_of("?#");
    return std::string(cut == std::string_view::npos ? url : url.substr(0, cut));
}

std::string WebAddress::RedactQuery(std::string_view text, std::string_view url) {
    std::string out(text);
    const std::string_view query = QueryOf(url);
    // The longest pieces go first, so a value that is part of the whole query is not left half done.
    ReplaceAll(out, query, "");
    std::vector<std::string> values;
    std::size_t start = 0;
    // After the last pair start is size + 1, which ends the loop. In "a=1&key=abcdef" the value
    // "1" is too short and skipped, while "abcdef" (10 - 3 - 1 = 6 characters) is kept.
    while (start <= query.size()) {
        auto amp = query.find('&', start);
        if (amp == std::string_view::npos) amp = query.size();
        const std::string_view pair = query.substr(start, amp - start);
        const auto eq = pair.find('=');
        // Very short values (flags, counts) would blot out unrelated digits and words; secrets are long.
        if (eq != std::string_view::npos && pair.size() - eq - 1 >= 4)
            values.emplace_back(pair.substr(eq + 1));
        start = amp + 1;
    }
    for (const std::string& v : values)
        ReplaceAll(out, v, "***");
    // Any other address in the text loses its query too.
    for (std::size_t scheme = out.find("://"); scheme != std::string::npos;
         scheme = out.find("://", scheme + 3)) {
        std::size_t end = scheme + 3;
        while (end < out.size() && !EndsAddress(out[end]))
            ++end;
        const std::size_t q = out.find('?', scheme);
        // The '?' goes as well, so the bare one left when the whole query was removed above
        // disappears too.
        if (q != std::string::npos && q < end) out.erase(q, end - q);
    }
    return out;
}

bool WebAddress::IsWebAddress(std::string_view url) {
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f || c == ' ') return false;
    }
    const auto sep = url.find("://");
    if (sep == std::string_view::npos) return false;
    std::string scheme(url.substr(0, sep));
    for (char& ch : scheme)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (scheme != "http" && scheme != "https") return false;
    const std::string_view rest = url.substr(sep + 3);
    const auto hostEnd = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, hostEnd);
    return !host.empty() && host.front() != ':' && host.front() != '@';
}

}  // namespace services
