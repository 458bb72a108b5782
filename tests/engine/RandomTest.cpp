#include "engine/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace {

using engine::Random;

// The published first outputs of PCG32 for initial state 42 on stream 54: the generator is the
// same on every platform.
TEST(Random, MatchesTheReferenceSequence) {
    Random::Seed(42);
    const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (std::uint32_t e : expected)
        EXPECT_EQ(Random::Next(), e);
}

// Mixes four kinds of draw, so a difference in any of them makes the vectors unequal. A double
// holds every 32-bit integer and every float exactly, so nothing is lost by storing them together.
std::vector<double> Draws(std::uint32_t seed) {
    Random::Seed(seed);
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(Random::Next());
        out.push_back(Random::Range(-100, 100));
        out.push_back(Random::Range(-2.0f, 3.0f));
        out.push_back(Random::Value());
    }
    return out;
}

TEST(Random, SameSeedGivesTheSameSequence) {
    const std::vector<double> first = Draws(1234);
    Draws(99);  // something else in between
    EXPECT_EQ(Draws(1234), first);
    EXPECT_NE(Draws(1235), first);
}

TEST(Random, IntegerRangeExcludesTheUpperBoundAndCoversTheRest) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{0, 1}, {0, 2}, {-3, 4}, {10, 17}, {-5, -1}, {99, 100}};
    Random::Seed(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        std::set<int> seen;
        for (int i = 0; i < 500 * (c.max - c.min); ++i) {
            const int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // The draws were already checked to be inside, so a set as large as the range means each
        // value came up: {-3, 4} gets 3500 draws and must show all 7 values from -3 to 3.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min));
    }
}

TEST(Random, EmptyIntegerRangeGivesMin) {
    Random::Seed(3);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 4), 5);
    EXPECT_EQ(Random::Range(-7, -20), -7);
    EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
    EXPECT_EQ(Random::Range(INT_MIN, INT_MIN), INT_MIN);
}

TEST(Random, FullIntegerRangeStaysInside) {
    Random::Seed(11);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int v = Random::Range(INT_MIN, INT_MAX);
        // The span is 2^32 - 1, too wide for an int. Every int except INT_MAX is a legal result,
        // so this is the one bound left to check.
        ASSERT_NE(v, INT_MAX);
        negative = negative || v < 0;
        positive = positive || v > 0;
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
}

// A span of 3 * 2^30 is where a plain modulo is most biased: the lowest third would come up half
// of the time instead of a third.
TEST(Random, IntegerRangeHasNoModuloBias) {
    Random::Seed(2024);
    const int min = INT_MIN;
    // Summed in 64 bits because 3 * 2^30 does not fit an int, while the result, -2^31 + 3 * 2^30 =
    // 2^30, does. The first third ends at -2^30.
    const int max = static_cast<int>(static_cast<std::int64_t>(INT_MIN) + 3 * (std::int64_t{1} << 30));
    const std::int64_t firstThirdEnd = static_cast<std::int64_t>(INT_MIN) + (std::int64_t{1} << 30);
    const int n = 30000;
    int low = 0;
    for (int i = 0; i < n; ++i) {
        if (Random::Range(min, max) < firstThirdEnd) ++low;
    }
    EXPECT_NEAR(static_cast<double>(low) / n, 1.0 / 3.0, 0.02);
}

// Each integer draw takes generator outputs until one lies outside the short block of the lowest
// 2^32 mod span values, and gives that one modulo the span: replayed output by output for spans
// whose short block is tiny, a quarter of all outputs, and all but one of them.
TEST(Random, IntegerRangeRejectsExactlyTheShortBlock) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {
        {0, 3},
        {-10, 40},
        {INT_MIN, static_cast<int>(static_cast<std::int64_t>(INT_MIN) + 3 * (std::int64_t{1} << 30))},
        {INT_MIN, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(c.max) - c.min);
        const std::uint32_t shortBlock = (0U - span) % span;
        Random::Seed(77);
        std::vector<int> drawn;
        for (int i = 0; i < 300; ++i)
            drawn.push_back(Random::Range(c.min, c.max));
        Random::Seed(77);
        std::vector<int> replayed;
        int rejected = 0;
        while (replayed.size() < drawn.size()) {
            const std::uint32_t r = Random::Next();
            if (r < shortBlock) {
                ++rejected;
                continue;
            }
            replayed.push_back(static_cast<int>(static_cast<std::int64_t>(c.min) + r % span));
        }
        EXPECT_EQ(drawn, replayed) << rejected << " outputs rejected";
    }
}

TEST(Random, SmallIntegerRangeIsEven) {
    Random::Seed(5);
    int counts[6] = {};
    const int n = 60000;
    for (int i = 0; i < n; ++i)
        ++counts[Random::Range(0, 6)];
    // Each face expects 10000 hits and may be off by 1000, about eleven standard deviations.
    for (int c : counts)
        EXPECT_NEAR(c, n / 6, n / 6 / 10);
}

TEST(Random, DegenerateFloatRangeGivesItsOneValue) {
    Random::Seed(8);
    for (float v : {5.0f, -1.25f, 0.0f, 1e30f}) {
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(Random::Range(v, v), v);
    }
}

// A range one float step wide has nothing but its two ends, so both must come up.
TEST(Random, FloatRangeReachesBothEnds) {
    Random::Seed(9);
    const float lo = 1.0f;
    const float hi = std::nextafter(1.0f, 2.0f);
    int atLo = 0;
    int atHi = 0;
    for (int i = 0; i < 200; ++i) {
        const float v = Random::Range(lo, hi);
        ASSERT_TRUE(v == lo || v == hi) << v;
        (v == lo ? atLo : atHi) += 1;
    }
    EXPECT_GT(atLo, 0);
    EXPECT_GT(atHi, 0);
}

TEST(Random, FloatRangeStaysInsideAndSpreads) {
    struct Case {
        float min, max;
    };
    // The last case has its bounds reversed: the range must then behave as -3 to 7, unlike the
    // integer form, which returns min.
    const Case cases[] = {{-3.5f, 7.25f}, {0.0f, 1.0f}, {100.0f, 100.5f}, {7.0f, -3.0f}};
    Random::Seed(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        const float lo = std::min(c.min, c.max);
        const float hi = std::max(c.min, c.max);
        // Both trackers start at the opposite end, so the first draw replaces them.
        float least = hi;
        float most = lo;
        double sum = 0;
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            const float v = Random::Range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            least = std::min(least, v);
            most = std::max(most, v);
            sum += v;
        }
        const float width = hi - lo;
        EXPECT_LT(least, lo + width * 0.01f);
        EXPECT_GT(most, hi - width * 0.01f);
        EXPECT_NEAR(sum / n, (lo + hi) / 2.0, width * 0.02);
    }
}

TEST(Random, WidestFloatRangeStaysFinite) {
    Random::Seed(12);
    const float big = std::numeric_limits<float>::max();
    for (int i = 0; i < 1000; ++i) {
        // The width, twice the largest float, overflows to infinity in float arithmetic, so
        // computing max - min directly would break this.
        const float v = Random::Range(-big, big);
        ASSERT_TRUE(std::isfinite(v));
    }
}

TEST(Random, ValueIsInTheUnitIntervalWithManySteps) {
    Random::Seed(13);
    std::set<float> distinct;
    for (int i = 0; i < 10000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        distinct.insert(v);
    }
    // Tells fine steps from coarse ones: with only 2^16 possible values, 10000 draws would give
    // about 9275 distinct results.
    EXPECT_GT(distinct.size(), 9900u);
}

// Seeds whose first value lands on an end (found by search): both ends are real outcomes.
TEST(Random, ValueIncludesZeroAndOne) {
    Random::Seed(3276784);
    EXPECT_EQ(Random::Value(), 0.0f);
    Random::Seed(18902713);
    EXPECT_EQ(Random::Value(), 1.0f);
    // Seeding again replays the same first draw, now scaled to the range: 0 must land exactly on
    // -2 and 1 exactly on 6.
    Random::Seed(3276784);
    EXPECT_EQ(Random::Range(-2.0f, 6.0f), -2.0f);
    Random::Seed(18902713);
    EXPECT_EQ(Random::Range(-2.0f, 6.0f), 6.0f);
}

}  // namespace
