#include "engine/TextUtil.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace engine::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Reads one code point at `i` and moves past it. Surrogate code points (ED A0..BF xx) are accepted
// so lone surrogates survive a round trip; anything else ill-formed gives U+FFFD and skips the
// maximal part that could have started a valid sequence.
char32_t DecodeNext(std::string_view s, std::size_t& i) {
    // The caller must make sure that i is inside s. The first byte is consumed even when it is
    // invalid, so the loops that call this always advance.
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;

    int trail = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80;  // allowed range of the second byte
    unsigned char hi = 0xBF;
    // C0 and C1 could start nothing but overlong forms, so they fall through to the replacement,
    // as do stray trail bytes and F5 to FF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        trail = 1;
        cp = b0 & 0x1FU;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        trail = 2;
        cp = b0 & 0x0FU;
        if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        trail = 3;
        cp = b0 & 0x07U;
        if (b0 == 0xF0) lo = 0x90;  // no overlong forms
        if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return kReplacement;
    }

    for (int k = 0; k < trail; ++k) {
        // Input that ends in the middle of a sequence gives one replacement for all the bytes
        // taken so far.
        if (i >= s.size()) return kReplacement;
        const auto b = static_cast<unsigned char>(s[i]);
        const unsigned char min = k == 0 ? lo : 0x80;
        const unsigned char max = k == 0 ? hi : 0xBF;
        if (b < min || b > max) return kReplacement;  // this byte starts the next read
        // Each trail byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6U) | (b & 0x3FU);
        ++i;
    }
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0U | (cp >> 6U));
        out += static_cast<char>(0x80U | (cp & 0x3FU));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0U | (cp >> 12U));
        out += static_cast<char>(0x80U | ((cp >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (cp & 0x3FU));
    } else {
        out += static_cast<char>(0xF0U | (cp >> 18U));
        out += static_cast<char>(0x80U | ((cp >> 12U) & 0x3FU));
        out += static_cast<char>(0x80U | ((cp >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (cp & 0x3FU));
    }
}

template <typename T>
std::string IntegerText(T v) {
    // The longest 64-bit value takes 20 characters with its sign. to_chars writes no terminator,
    // so r.ptr marks the end of the text.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

template <typename T>
std::optional<T> ParseWhole(std::string_view s) {
    T v{};
    const char* end = s.data() + s.size();
    const auto r = std::from_chars(s.data(), end, v);
    // The error code catches empty and out-of-range text; the pointer check catches leftovers,
    // such as the "a" in "12a".
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return v;
}

}  // namespace

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, since no byte yields more than one unit: four bytes become at most a
    // pair.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = DecodeNext(utf8, i);
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            // For U+1F600, v is 0xF600: the upper ten bits give D83D and the lower ten give DE00.
            out += static_cast<char16_t>(0xD800U + (v >> 10U));
            out += static_cast<char16_t>(0xDC00U + (v & 0x3FFU));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string out;
    // Three bytes per unit is the worst case; a surrogate pair needs four bytes for its two units.
    out.reserve(utf16.size() * 3);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        // A high surrogate counts as half of a pair only when a low one follows directly.
        // Otherwise the next unit is left for its own turn.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            const char32_t cp =
                0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10U) + (utf16[i + 1] - 0xDC00);
            AppendUtf8(out, cp);
            ++i;
        } else {
            AppendUtf8(out, u);  // a lone surrogate takes its 3-byte form
        }
    }
    return out;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < utf8.size())
        n += DecodeNext(utf8, i) >= 0x10000 ? 2 : 1;
    return n;
}

std::string FormatFixed(double v, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 60) decimals = 60;
    // The largest double has 309 integer digits.
    char buf[400];
    // With 309 digits, 60 decimals, a sign and a point, the text needs at most 371 characters, so
    // the buffer cannot run out.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    std::string out(buf, r.ptr);
    // -0.04 with one decimal is first written "-0.0"; nothing but zeros is left, so it becomes
    // "0.0". -0.06 gives "-0.1" and keeps its sign.
    if (!out.empty() && out[0] == '-' && std::isfinite(v) &&
        out.find_first_not_of("-0.") == std::string::npos) {
        out.erase(0, 1);
    }
    return out;
}

std::string ShortestFloat(float v) {
    char buf[64];
    // The float overload matters: 0.1f gives "0.1", while the same value widened to double would
    // need many more digits.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string ShortestDouble(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string SevenDigits(float v) {
    char buf[32];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::general, 7);
    return std::string(buf, r.ptr);
}

std::string FormatInt(long long v) {
    return IntegerText(v);
}

std::optional<int> ParseInt(std::string_view s) {
    return ParseWhole<int>(s);
}

std::optional<long long> ParseInt64(std::string_view s) {
    return ParseWhole<long long>(s);
}

std::optional<double> ParseDouble(std::string_view s) {
    auto v = ParseWhole<double>(s);
    // from_chars accepts "inf" and "nan", so they have to be turned away here.
    if (v && !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::optional<bool> ParseBool(std::string_view s) {
    if (s == "True" || s == "true") return true;
    if (s == "False" || s == "false") return false;
    return std::nullopt;
}

std::string BoolText(bool v) {
    return v ? "True" : "False";
}

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
    // An empty pattern matches at every position without moving start, so the loop below would not
    // end.
    if (from.empty()) return s;
    std::size_t pos = s.find(from);
    if (pos == std::string::npos) return s;
    std::string out;
    out.reserve(s.size());
    std::size_t start = 0;
    while (pos != std::string::npos) {
        out.append(s, start, pos - start);
        out.append(to);
        // The search goes on in the source text, so inserted text is not searched again: replacing
        // "aa" with "b" in "aaa" gives "ba".
        start = pos + from.size();
        pos = s.find(from, start);
    }
    out.append(s, start, std::string::npos);
    return out;
}

std::string Trim(std::string_view s) {
    constexpr std::string_view kSpace = " \t\n\r\f\v";
    const std::size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const std::size_t last = s.find_last_not_of(kSpace);
    return std::string(s.substr(first, last - first + 1));
}

std::vector<std::string> Split(std::string_view s, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t pos = s.find(separator, start);
        if (pos == std::string_view::npos) {
            // The rest is added even when it is empty, so "a," gives "a" and "".
            parts.emplace_back(s.substr(start));
            return parts;
        }
        parts.emplace_back(s.substr(start, pos - start));
        start = pos + 1;
    }
}

}  // namespace engine::text
