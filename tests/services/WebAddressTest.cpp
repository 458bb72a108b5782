/*
 * Pins the string rules of WebAddress: how a query value is escaped, how an address loses its
 * query, how query data is kept out of messages, and what counts as a web address. Each test
 * passes fixed strings straight to the functions, with no fixture, so the tests can run in any
 * order. The pair tables print the failing input.
 */
#include "services/WebAddress.h"

#include <gtest/gtest.h>

namespace services {
namespace {

TEST(WebAddressTest, EncodeQueryValue) {
    // A space becomes %20 rather than a plus, and a literal plus is escaped too, so the two cannot
    // be confused. The Korean letter is three bytes in UTF-8 and gives three escapes.
    const std::pair<const char*, const char*> cases[] = {
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"a b", "a%20b"},
        {"a&b=c?d#e", "a%26b%3Dc%3Fd%23e"},
        {"100%", "100%25"},
        {"+/", "%2B%2F"},
        {"한", "%ED%95%9C"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(WebAddress::EncodeQueryValue(in), out) << in;
}

TEST(WebAddressTest, WithoutQuery) {
    EXPECT_EQ(WebAddress::WithoutQuery("https://h.example/exec?ssid=1&pass=secret"),
              "https://h.example/exec");
    EXPECT_EQ(WebAddress::WithoutQuery("https://h.example/p#frag"), "https://h.example/p");
    EXPECT_EQ(WebAddress::WithoutQuery("https://h.example/p"), "https://h.example/p");
}

TEST(WebAddressTest, RedactQueryRemovesEverySecretForm) {
    const std::string url =
        "https://script.example/exec?ssid=SHEETFILE1&sheet=Stage&pass=abcdefghijklmnopqrstuvwxy"
        "&action=GetData";
    const std::string texts[] = {
        "Could not resolve: " + url,
        "failed for ssid=SHEETFILE1&sheet=Stage&pass=abcdefghijklmnopqrstuvwxy&action=GetData",
        "server said: wrong pass abcdefghijklmnopqrstuvwxy",
        "redirected to http://other.example/x?pass=abcdefghijklmnopqrstuvwxy then failed",
        "percent form https://other.example/y?token=zz%20zz",
    };
    for (const std::string& text : texts) {
        const std::string safe = WebAddress::RedactQuery(text, url);
        EXPECT_EQ(safe.find("abcdefghijklmnopqrstuvwxy"), std::string::npos) << safe;
        EXPECT_EQ(safe.find("SHEETFILE1"), std::string::npos) << safe;
        // This value is not in url, so matching url's own values cannot remove it; the query has
        // to be recognised in the text itself.
        EXPECT_EQ(safe.find("zz%20zz"), std::string::npos) << safe;
    }
    EXPECT_EQ(WebAddress::RedactQuery("Could not resolve: " + url, url),
              "Could not resolve: https://script.example/exec");
    // Text with nothing to hide stays as it is, short values included.
    EXPECT_EQ(WebAddress::RedactQuery("HTTP 404 after 1 try", "http://h/x?a=1&b=404"),
              "HTTP 404 after 1 try");
}

TEST(WebAddressTest, IsWebAddress) {
    // The scheme may be in capitals but must start the text, a host must follow it, and a space or
    // control character rejects the whole address.
    const std::pair<const char*, bool> cases[] = {
        {"https://store.example/guildhall", true},
        {"http://127.0.0.1:8080/x?y=1", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"ftp://example.org/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"-https://example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nsecond", false},
        {"https://example.org/\x7f", false},
        {"https://example.org/\t", false},
        {"example.org", false},
        {"", false},
    };
    for (const auto& [url, ok] : cases)
        EXPECT_EQ(WebAddress::IsWebAddress(url), ok) << url;
}

}  // namespace
}  // namespace services
