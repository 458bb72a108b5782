/*
 * Checks that a text scrambled under a key comes back whole under that key, and that edited
 * payloads or other keys do not give it back. Text and key are each laid out as a block of L
 * 16-bit units whose unit sum is a multiple of M, and that sum is what shows whether a block is
 * intact. The first tests go through Encrypt and TryDecrypt; the later ones also look at the
 * blocks and the single-unit steps beneath them.
 */
#include "progress/g1.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "engine/TextUtil.h"

using game::Vavevuroz::g1;

namespace {

constexpr int L = g1::trimSize;
constexpr int M = g1::sumKey;
// Used as the key. Local saves are scrambled with their stamp text, so a key of this form matches
// real use.
const std::string kStamp = "2026-01-05 12:00:00";

// Gives count copies of one 16-bit unit as UTF-8. Lengths are counted in these units and not in
// bytes, so limits stay exact for Korean text too.
std::string Units(int count, char16_t unit) {
    return engine::text::ToUtf8(std::u16string(static_cast<std::size_t>(count), unit));
}

struct RoundTrip {
    const char* name;
    std::string value;

    friend void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }
};

class ScramblerRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ScramblerRoundTrip, RestoresUnderTheScramblingKey) {
    const std::string& value = GetParam().value;
    // Fillers are drawn anew each time; many draws cover the offsets near the top of the range.
    for (int i = 0; i < 200; ++i) {
        const std::string scrambled = g1::Encrypt(value, kStamp);
        // The result has L units whatever the length of the value, so an empty text and one at the
        // limit look equally long.
        ASSERT_EQ(engine::text::Utf16Length(scrambled), static_cast<std::size_t>(L));
        ASSERT_EQ(g1::TryDecrypt(scrambled, kStamp), value) << "draw " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ScramblerRoundTrip,
    ::testing::Values(RoundTrip{"Empty", ""}, RoundTrip{"Number", "-2147483648"},
                      RoundTrip{"DateTime", "2026-12-26 07:28:20"}, RoundTrip{"Korean", "길드마스터 김철수"},
                      RoundTrip{"Japanese", "ギルドマスター田中"},
                      RoundTrip{"HalfWidthKatakana", "ｷﾞﾙﾄﾞﾏｽﾀｰ"},
                      RoundTrip{"Emoji", "Hero \xF0\x9F\x97\xA1\xEF\xB8\x8F\xF0\x9F\x90\x89"},
                      RoundTrip{"TopOfRange", Units(10, u'\xFFFF')},
                      RoundTrip{"LoneSurrogate", engine::text::ToUtf8(std::u16string(1, u'\xD800'))},
                      RoundTrip{"Separators", "!a[/]b[/]"},
                      RoundTrip{"AtLimitKorean", Units(L - 3, u'\xD55C')},
                      RoundTrip{"AtLimitEmoji",
                                [] {
                                    // Each emoji takes two units, so with an even L the pairs fill
                                    // L - 4 units and the final a brings the text to exactly L -
                                    // 3.
                                    std::string s;
                                    for (int i = 0; i < (L - 3) / 2; ++i)
                                        s += "\xF0\x9F\x98\x80";
                                    return s + "a";
                                }()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scrambler, LengthLimitCountsSixteenBitUnits) {
    // L - 3 units scramble with a single filler; one more does not scramble at all.
    const std::u16string atLimit(static_cast<std::size_t>(L - 3), u'x');
    const std::u16string block = g1::fillStr(atLimit);
    ASSERT_EQ(block.size(), static_cast<std::size_t>(L));
    // The first unit holds the index where the text starts plus the second unit modulo M. Taking
    // that remainder away gives 3, so a text of L - 3 units runs from index 3 to the end of the
    // block.
    EXPECT_EQ(block[0] - block[1] % M, 3);
    EXPECT_EQ(g1::checkSum(block) % M, 0);

    // Too long a text gives an empty block, and Encrypt passes that on as an empty result, which
    // differs from any real one by its length.
    EXPECT_TRUE(g1::fillStr(std::u16string(static_cast<std::size_t>(L - 2), u'x')).empty());
    EXPECT_EQ(g1::Encrypt(Units(L - 2, u'x'), kStamp), "");
    // An emoji is two units: (L - 2) / 2 emoji with nothing else are one unit past the limit.
    std::string emoji;
    for (int i = 0; i < (L - 2) / 2; ++i)
        emoji += "\xF0\x9F\x98\x80";
    EXPECT_EQ(g1::Encrypt(emoji, kStamp), "");
    // A key past the limit cannot scramble or restore either.
    EXPECT_EQ(g1::Encrypt("1", Units(L - 2, u'k')), "");
    EXPECT_EQ(g1::TryDecrypt(g1::Encrypt("1", kStamp), Units(L - 2, u'k')), std::nullopt);
}

TEST(Scrambler, BlocksFollowTheirLayout) {
    const std::u16string key = g1::fillKey(u"ab");
    ASSERT_EQ(key.size(), static_cast<std::size_t>(L));
    // The two-unit key text starts at index n = L - 2, at the very end. In a key the fillers are
    // plain spaces, so the same key text gives the same block every time; otherwise restoring
    // could not work.
    const int n = L - 2;
    EXPECT_EQ(key[0], n + 32 % M);
    for (int i = 1; i <= n - 2; ++i)
        EXPECT_EQ(key[i], u' ');
    // Key text is stored raised by 32, unlike value text, which the last check of this test
    // restores as it was.
    EXPECT_EQ(key[n], u'a' + 32);
    EXPECT_EQ(key[n + 1], u'b' + 32);
    EXPECT_EQ(g1::checkSum(key) % M, 0);

    const std::u16string value = g1::fillStr(u"xyz");
    // The three-unit text starts at L - 3, so fillers run from 1 to L - 5. They are drawn from 32
    // to 121, and the unit between them and the text is left to the sum check.
    for (int i = 1; i <= L - 3 - 2; ++i) {
        EXPECT_GE(value[i], 32);
        EXPECT_LE(value[i], 121);
    }
    EXPECT_EQ(g1::checkSum(value) % M, 0);
    EXPECT_EQ(g1::RestoreStr(value), u"xyz");
}

// The same value and key give different payloads because the fillers differ, so payloads cannot be
// compared to see whether two values are equal.
TEST(Scrambler, TwoScramblesDifferAndBothRestore) {
    const std::string a = g1::Encrypt("1000", kStamp);
    const std::string b = g1::Encrypt("1000", kStamp);
    EXPECT_NE(a, b);
    EXPECT_EQ(g1::Decrypt(a, kStamp), "1000");
    EXPECT_EQ(g1::Decrypt(b, kStamp), "1000");
}

TEST(Scrambler, TamperedPayloadDoesNotRestore) {
    const std::string scrambled = g1::Encrypt("1000", kStamp);
    const std::u16string units = engine::text::ToUtf16(scrambled);
    for (std::size_t pos = 0; pos < units.size(); ++pos) {
        // M - 1 and M + 1 shift the remainder of the sum by just one down or up, the smallest
        // change the check has to notice.
        for (int delta : {1, -1, 7, M - 1, M + 1}) {
            std::u16string edited = units;
            edited[pos] = static_cast<char16_t>(edited[pos] + delta);
            EXPECT_EQ(g1::TryDecrypt(engine::text::ToUtf8(edited), kStamp), std::nullopt)
                << "position " << pos << " changed by " << delta;
            // Decrypt reports failure as an empty text, where TryDecrypt gives no value.
            EXPECT_EQ(g1::Decrypt(engine::text::ToUtf8(edited), kStamp), "");
        }
    }
    // A text of another length never restores.
    EXPECT_EQ(g1::TryDecrypt(scrambled + "x", kStamp), std::nullopt);
    EXPECT_EQ(g1::TryDecrypt("", kStamp), std::nullopt);
    EXPECT_EQ(g1::TryDecrypt("1000", kStamp), std::nullopt);
}

TEST(Scrambler, WrongKeyNeverGivesTheValue) {
    const std::string value = "123456";
    const std::string otherKey = "2026-01-05 12:00:01";
    for (int i = 0; i < 50; ++i) {
        const std::string scrambled = g1::Encrypt(value, kStamp);
        const std::optional<std::string> restored = g1::TryDecrypt(scrambled, otherKey);
        // Another key of the same length may still yield some text, so a result is allowed here as
        // long as it is not the value.
        if (restored) {
            EXPECT_NE(*restored, value);
        }
        EXPECT_EQ(g1::TryDecrypt(scrambled, "2026-01-05"), std::nullopt);  // key of another length
    }
}

// Decrypt gives an empty text for both an empty value and a failure, so code that has to tell them
// apart needs TryDecrypt.
TEST(Scrambler, EmptyValueRestoresToEmptyNotToFailure) {
    const std::string scrambled = g1::Encrypt("", kStamp);
    EXPECT_EQ(engine::text::Utf16Length(scrambled), static_cast<std::size_t>(L));
    EXPECT_EQ(g1::TryDecrypt(scrambled, kStamp), std::string());
    EXPECT_EQ(g1::Decrypt(scrambled, kStamp), "");
}

TEST(Scrambler, CharacterSteps) {
    // Units wrap at 16 bits: 0xFFFF + 2 gives 1, and 1 - 2 gives 0xFFFF. Each step therefore
    // undoes the other for any pair of units.
    EXPECT_EQ(g1::addChar(u'\xFFFF', u'\x0002'), u'\x0001');
    EXPECT_EQ(g1::substractChar(u'\x0001', u'\x0002'), u'\xFFFF');
    // Text and key have to be equally long; otherwise the result is empty and not a partly
    // processed text.
    EXPECT_EQ(g1::AddKey(u"ab", u"a"), u"");
    EXPECT_EQ(g1::SubsKey(u"ab", u"abc"), u"");
    EXPECT_EQ(g1::SubsKey(g1::AddKey(u"hi", u"\x0101\xFFFF"), u"\x0101\xFFFF"), u"hi");
    // The sum is kept as an int and does not wrap like the units: two times 65535 is 131070.
    EXPECT_EQ(g1::checkSum(u"\xFFFF\xFFFF"), 2 * 0xFFFF);
    EXPECT_EQ(g1::RestoreStr(u"short"), u"");
}

}  // namespace
