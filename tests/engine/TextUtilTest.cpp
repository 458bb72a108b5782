#include "engine/TextUtil.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Random.h"

namespace {

using namespace engine::text;

// Readable form of 16-bit units for failure messages.
std::string Units(std::u16string_view s) {
    std::string out;
    // Four hex digits, a space and the terminator take 6 of the 8 bytes; a 16-bit unit cannot need
    // more digits.
    char buf[8];
    for (char16_t u : s) {
        std::snprintf(buf, sizeof buf, "%04X ", static_cast<unsigned>(u));
        out += buf;
    }
    return out;
}

// Lengths are counted in 16-bit units, not characters: "a😀b🐉" has four characters but six units.
// For U+1F600, subtracting 0x10000 leaves 0xF600, whose upper ten bits give D83D and lower ten
// bits DE00.
TEST(TextUtil, Utf16RoundTripOfValidText) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // Literals are split where a hex escape would otherwise take the following letter as one more
    // digit. The last row passes its length, because a plain literal would end at the embedded
    // zero.
    const Case cases[] = {
        {"", u""},
        {"Guild 7", u"Guild 7"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},  // two-byte forms
        {"\xE2\x82\xAC", u"\u20AC"},
        {"한국어 이름", u"\uD55C\uAD6D\uC5B4 \uC774\uB984"},
        {"日本語のテキスト", u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8"},
        {"😀", u"\xD83D\xDE00"},
        {"a😀b🐉",
         u"a\xD83D\xDE00"
         u"b\xD83D\xDC09"},
        {"\xEF\xBF\xBF", u"\xFFFF"},
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},  // U+10FFFF
        {"\xF0\x90\x80\x80", u"\xD800\xDC00"},  // U+10000
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Units(ToUtf16(c.utf8)), Units(c.utf16));
        EXPECT_EQ(ToUtf8(c.utf16), c.utf8);
        EXPECT_EQ(Utf16Length(c.utf8), c.utf16.size());
    }
}

// A surrogate without its partner is written as a three-byte form instead of being replaced, so no
// 16-bit string loses data. D800 splits into the bits 1101, 100000 and 000000, which give ED A0
// 80. A proper pair still becomes one four-byte form.
TEST(TextUtil, LoneSurrogatesSurviveARoundTrip) {
    struct Case {
        std::u16string units;
        std::string utf8;
    };
    const Case cases[] = {
        {u"\xD800", "\xED\xA0\x80"},
        {u"\xDBFF", "\xED\xAF\xBF"},
        {u"\xDC00", "\xED\xB0\x80"},
        {u"\xDFFF", "\xED\xBF\xBF"},
        {u"name\xD83D", "name\xED\xA0\xBD"},  // high at the end
        {u"\xDE00"
         u"x",
         "\xED\xB8\x80x"},                                        // low at the start
        {u"\xDE00\xD83D", "\xED\xB8\x80\xED\xA0\xBD"},            // a pair the wrong way round
        {u"\xD83D\xD83D\xDE00", "\xED\xA0\xBD\xF0\x9F\x98\x80"},  // high, then a pair
        {u"\xD83D\xDE00\xDE00", "\xF0\x9F\x98\x80\xED\xB8\x80"},  // a pair, then low
        {u"\xDC00\xDC00", "\xED\xB0\x80\xED\xB0\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Units(c.units));
        EXPECT_EQ(ToUtf8(c.units), c.utf8);
        EXPECT_EQ(Units(ToUtf16(c.utf8)), Units(c.units));
        EXPECT_EQ(Utf16Length(c.utf8), c.units.size());
    }
}

TEST(TextUtil, EverySingleUnitAndRandomUnitStringsRoundTrip) {
    // The counter is wider than 16 bits on purpose: a 16-bit one would wrap from 0xFFFF to 0 and
    // the loop would not end.
    for (std::uint32_t u = 0; u <= 0xFFFF; ++u) {
        const std::u16string s(1, static_cast<char16_t>(u));
        ASSERT_EQ(ToUtf16(ToUtf8(s)), s) << u;
    }
    // Strings weighted towards surrogates, in every order.
    engine::Random::Seed(77);
    for (int i = 0; i < 2000; ++i) {
        std::u16string s;
        const int length = engine::Random::Range(0, 12);
        for (int k = 0; k < length; ++k) {
            // Drawing high and low halves separately lets pairs, reversed pairs and lone halves
            // arise by chance between ASCII and arbitrary units.
            const int kind = engine::Random::Range(0, 4);
            if (kind == 0) s += static_cast<char16_t>(engine::Random::Range(0xD800, 0xDC00));
            if (kind == 1) s += static_cast<char16_t>(engine::Random::Range(0xDC00, 0xE000));
            if (kind == 2) s += static_cast<char16_t>(engine::Random::Range(0, 0x80));
            if (kind == 3) s += static_cast<char16_t>(engine::Random::Range(0, 0x10000));
        }
        const std::string utf8 = ToUtf8(s);
        ASSERT_EQ(Units(ToUtf16(utf8)), Units(s));
        ASSERT_EQ(Utf16Length(utf8), s.size());
    }
}

// A sequence that starts correctly and is then cut off becomes one replacement character, while a
// byte that cannot continue or begin a sequence becomes its own. So F0 9F 98 gives one, but E0 80
// 80 gives three: 80 may not follow E0, which leaves three bad bytes.
TEST(TextUtil, InvalidUtf8BecomesReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u16string expected;
    };
    const Case cases[] = {
        {"\x80", u"\xFFFD"},  // stray continuation byte
        {"a\xBF"
         "b",
         u"a\xFFFD"
         u"b"},
        {"\xC0\xAF", u"\xFFFD\xFFFD"},  // overlong '/'
        {"\xC1\xBF", u"\xFFFD\xFFFD"},
        {"\xC3", u"\xFFFD"},  // cut at the end
        {"\xC3"
         "A",
         u"\xFFFD"
         u"A"},                   // cut before an ASCII byte
        {"\xE2\x82", u"\xFFFD"},  // cut three-byte form is one part
        {"\xE2\x82"
         "A",
         u"\xFFFD"
         u"A"},
        {"\xE0\x80\x80", u"\xFFFD\xFFFD\xFFFD"},  // overlong
        {"\xF0\x80\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},  // above U+10FFFF
        {"\xF0\x9F\x98", u"\xFFFD"},                        // cut emoji
        {"a\xF0\x9F\x98"
         "b",
         u"a\xFFFD"
         u"b"},
        {"\xF0\x9F\x98\xF0\x9F\x98\x80", u"\xFFFD\xD83D\xDE00"},
        {"\xF5\x80", u"\xFFFD\xFFFD"},
        {"\xFE\xFF", u"\xFFFD\xFFFD"},
        {"\xE3\x81\xAB\xE3\x81", u"\u306B\xFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Units(c.expected));
        EXPECT_EQ(Units(ToUtf16(c.bytes)), Units(c.expected));
        // The length function has to count replacements exactly as the converter writes them.
        // There is no check back to UTF-8, since the original bytes are lost.
        EXPECT_EQ(Utf16Length(c.bytes), c.expected.size());
    }
}

TEST(TextUtil, FormatFixed) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    };
    const Case cases[] = {
        {1.0, 2, "1.00"},
        {0.0, 0, "0"},
        {3.14159, 3, "3.142"},
        {-1.5, 1, "-1.5"},
        {2.5, 0, "2"},  // an exact half rounds to even, as printf does
        {3.5, 0, "4"},
        {0.125, 2, "0.12"},
        {-0.005, 2, "-0.01"},  // a little more than -0.005 in binary
        {-0.004, 2, "0.00"},
        {-0.001, 0, "0"},
        {-0.0, 1, "0.0"},
        {-0.0, 0, "0"},
        {1234567.891, 2, "1234567.89"},
        {1e21, 0, "1000000000000000000000"},
        {12.0, -1, "12"},
        {99.999, 2, "100.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " / " << c.decimals);
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.expected);
    }
}

TEST(TextUtil, FormatFixedAgreesWithPrintf) {
    engine::Random::Seed(31);
    char buf[512];
    for (int i = 0; i < 3000; ++i) {
        // Spreads the values over many powers of ten, so both tiny numbers that round to zero and
        // long whole parts occur.
        const double magnitude = std::pow(10.0, engine::Random::Range(-4, 12));
        const double v = engine::Random::Range(-1.0f, 1.0f) * magnitude;
        const int decimals = engine::Random::Range(0, 8);
        std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
        std::string expected = buf;
        // printf keeps the sign of a negative number that rounds to zero, and FormatFixed does
        // not. If the text holds nothing but minus, zeros and point, the sign is removed: "-0.00"
        // becomes "0.00", while "-0.01" stays.
        if (expected[0] == '-' && expected.find_first_not_of("-0.") == std::string::npos)
            expected.erase(0, 1);
        ASSERT_EQ(FormatFixed(v, decimals), expected) << v;
    }
}

// The text has the fewest digits that still read back to the same value of that type, and switches
// to an exponent for very large or small numbers.
TEST(TextUtil, ShortestFloatText) {
    struct Case {
        float value;
        const char* expected;
    };
    const Case cases[] = {
        {1.0f, "1"},
        {0.1f, "0.1"},
        {1e-5f, "1e-05"},
        {1.5f, "1.5"},
        {-2.25f, "-2.25"},
        {100.0f, "100"},
        {0.3f, "0.3"},
        {16777216.0f, "16777216"},
        {123456.7f, "123456.7"},
        {1e20f, "1e+20"},
        {FLT_MAX, "3.4028235e+38"},
        {0.0f, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortestFloat(c.value), c.expected);

    EXPECT_EQ(ShortestDouble(0.1), "0.1");
    EXPECT_EQ(ShortestDouble(1.0), "1");
    EXPECT_EQ(ShortestDouble(1.0 / 3.0), "0.3333333333333333");
    // The same number needs more digits as a double: 0.1f is "0.1" among floats, but widened it is
    // no longer the double nearest to 0.1.
    EXPECT_EQ(ShortestDouble(static_cast<double>(0.1f)), "0.10000000149011612");
    EXPECT_EQ(ShortestDouble(-250.5), "-250.5");
}

// The stat sheets' numbers: the text printf's "%.7g" gives, for the values they show and for
// random bit patterns (special values included).
TEST(TextUtil, SevenDigitsWritesWhatPercentSevenGWrites) {
    const auto printed = [](float v) {
        char text[64];
        std::snprintf(text, sizeof text, "%.7g", static_cast<double>(v));
        return std::string(text);
    };
    EXPECT_EQ(SevenDigits(1.06f * 10.0f), "10.6");
    EXPECT_EQ(SevenDigits(36.0f), "36");
    EXPECT_EQ(SevenDigits(7.2f), "7.2");
    EXPECT_EQ(SevenDigits(1e-5f), "1e-05");
    EXPECT_EQ(SevenDigits(12345678.0f), "1.234568e+07");
    engine::Random::Seed(43);
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t bits = engine::Random::Next();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        ASSERT_EQ(SevenDigits(f), printed(f)) << bits;
    }
}

TEST(TextUtil, ShortestTextReadsBackToTheSameValue) {
    engine::Random::Seed(41);
    for (int i = 0; i < 5000; ++i) {
        // Random bit patterns reach all exponents, including very small values that a random range
        // would hardly ever produce.
        std::uint32_t bits = engine::Random::Next();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // Infinities and NaN are left out: NaN is not equal to itself, so the comparison could not
        // hold. Skipping here also skips the double of this round.
        if (!std::isfinite(f)) continue;
        const std::string text = ShortestFloat(f);
        ASSERT_EQ(std::strtof(text.c_str(), nullptr), f) << text;

        const std::uint64_t wide = (std::uint64_t{engine::Random::Next()} << 32U) | engine::Random::Next();
        double d;
        std::memcpy(&d, &wide, sizeof d);
        if (!std::isfinite(d)) continue;
        const std::string dtext = ShortestDouble(d);
        ASSERT_EQ(ParseDouble(dtext), d) << dtext;
    }
}

TEST(TextUtil, FormatInt) {
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(-1), "-1");
    EXPECT_EQ(FormatInt(1234567), "1234567");
    EXPECT_EQ(FormatInt(LLONG_MAX), "9223372036854775807");
    // The smallest value has no positive counterpart in the type, so a formatter that simply
    // negates its input would overflow here.
    EXPECT_EQ(FormatInt(LLONG_MIN), "-9223372036854775808");
}

// The whole text must be a number: spaces, a plus sign, a fraction, an exponent or trailing
// letters give no value. Leading zeros are allowed and stay decimal. One past either limit, such
// as 2147483648, is refused instead of wrapping round.
TEST(TextUtil, ParseIntAcceptsOnlyWholeDecimalNumbers) {
    struct Case {
        const char* text;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"-42", -42},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1x", std::nullopt},
        {"1.0", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"--1", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseInt(c.text), c.expected) << "'" << c.text << "'";
}

TEST(TextUtil, ParseInt64) {
    EXPECT_EQ(ParseInt64("9223372036854775807"), LLONG_MAX);
    EXPECT_EQ(ParseInt64("-9223372036854775808"), LLONG_MIN);
    // Too large for 32 bits, so it shows that the parser does not pass through int.
    EXPECT_EQ(ParseInt64("3000000000"), 3000000000LL);
    EXPECT_EQ(ParseInt64("9223372036854775808"), std::nullopt);
    EXPECT_EQ(ParseInt64("12 "), std::nullopt);
    EXPECT_EQ(ParseInt64(""), std::nullopt);
}

// Exponents are accepted, but infinities, NaN and a number too large for a double, such as 1e400,
// give no value. The comparison is exact, so "0.1" must produce the same double as the literal in
// the source.
TEST(TextUtil, ParseDouble) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"1.5", 1.5},           {"-0.25", -0.25},
        {"1e3", 1000.0},        {"0", 0.0},
        {"10", 10.0},           {"0.1", 0.1},
        {"2.5E-3", 0.0025},     {"", std::nullopt},
        {"abc", std::nullopt},  {"1.5x", std::nullopt},
        {" 1.5", std::nullopt}, {"1.5 ", std::nullopt},
        {"+1.5", std::nullopt}, {"1,5", std::nullopt},
        {"inf", std::nullopt},  {"-inf", std::nullopt},
        {"nan", std::nullopt},  {"1e400", std::nullopt},
        {"-", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDouble(c.text), c.expected) << "'" << c.text << "'";
}

TEST(TextUtil, BoolText) {
    EXPECT_EQ(ParseBool("True"), true);
    EXPECT_EQ(ParseBool("true"), true);
    // The result is an optional, and an empty one does not equal false. This check therefore tells
    // a parsed "False" from a failed parse.
    EXPECT_EQ(ParseBool("False"), false);
    EXPECT_EQ(ParseBool("false"), false);
    for (const char* bad : {"", "TRUE", "FALSE", "1", "0", " True", "True ", "yes", "t"}) {
        EXPECT_EQ(ParseBool(bad), std::nullopt) << "'" << bad << "'";
    }
    EXPECT_EQ(BoolText(true), "True");
    EXPECT_EQ(BoolText(false), "False");
    EXPECT_EQ(ParseBool(BoolText(false)), false);
}

// Matches are taken from left to right and the inserted text is not searched again. "aaaa" with
// "aa" to "a" gives "aa", not "a", and a replacement that contains the search text still ends. An
// empty search text leaves the input unchanged.
TEST(TextUtil, ReplaceAll) {
    struct Case {
        const char* s;
        const char* from;
        const char* to;
        const char* expected;
    };
    const Case cases[] = {
        {"aaa", "a", "b", "bbb"},
        {"aaaa", "aa", "a", "aa"},  // no rescan of replaced text
        {"abab", "ab", "abab", "abababab"},
        {"a.b.c", ".", "::", "a::b::c"},
        {"{0} of {0}", "{0}", "", " of "},
        {"xyz", "q", "r", "xyz"},
        {"abc", "", "x", "abc"},
        {"", "a", "b", ""},
        {"aaa", "aaa", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplaceAll(c.s, c.from, c.to), c.expected) << c.s << " / " << c.from << " / " << c.to;
    }
}

TEST(TextUtil, TrimAndSplit) {
    EXPECT_EQ(Trim("  a b \t\r\n"), "a b");
    EXPECT_EQ(Trim("x"), "x");
    EXPECT_EQ(Trim(" \t "), "");
    EXPECT_EQ(Trim(""), "");

    // Splitting gives one part more than there are separators, and empty parts are kept: "a,"
    // gives "a" and "", and an empty input gives a single empty part.
    struct Case {
        const char* s;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}}, {"a,,b", {"a", "", "b"}}, {"", {""}}, {",", {"", ""}},
        {"abc", {"abc"}},           {"a,", {"a", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split(c.s, ','), c.parts) << "'" << c.s << "'";
}

}  // namespace
