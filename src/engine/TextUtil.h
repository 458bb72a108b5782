#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text helpers. Strings in code are UTF-8; the UTF-16 forms are for the places that count 16-bit
// units. Number text never depends on the locale.
namespace engine::text {

// Lossless for every 16-bit sequence: a lone surrogate is written as its 3-byte generalized UTF-8
// form (WTF-8) and read back as the same unit, so ToUtf16(ToUtf8(x)) == x for any x. Bytes that
// are not UTF-8 read as U+FFFD, one for each maximal ill-formed part.
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);
// The number of 16-bit units ToUtf16 gives, without building the string.
std::size_t Utf16Length(std::string_view utf8);

// As "%.*f" (decimals 0 to 60), except that a negative value that rounds to zero has no sign.
std::string FormatFixed(double v, int decimals);
// The shortest text that reads back as the same value, as std::to_chars writes it: "1", "0.1",
// "1e-05".
std::string ShortestFloat(float v);
std::string ShortestDouble(double v);
// As "%.7g": at most seven significant digits, no trailing zeros (1.06 x 10 reads "10.6").
std::string SevenDigits(float v);
std::string FormatInt(long long v);

// Strict parsing: the whole text must be the number, with no spaces and no '+'.
std::optional<int> ParseInt(std::string_view s);  // decimal, optional leading '-', within int range
std::optional<long long> ParseInt64(std::string_view s);
std::optional<double> ParseDouble(std::string_view s);  // finite values only: no "inf" or "nan"
std::optional<bool> ParseBool(std::string_view s);      // "True", "False", "true", "false"
std::string BoolText(bool v);                           // "True" or "False"

// Every occurrence of `from`, left to right without overlaps; an empty `from` changes nothing.
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to);
// Without leading and trailing ASCII white space.
std::string Trim(std::string_view s);
// The parts between separators, empty parts kept: "a,,b" gives three parts and "" gives one.
std::vector<std::string> Split(std::string_view s, char separator);

}  // namespace engine::text
