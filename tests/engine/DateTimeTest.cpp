#include "engine/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "engine/WallClock.h"
#include "support/FakeWallClock.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;

DateTime At(const char* text) {
    auto dt = DateTime::Parse(text);
    EXPECT_TRUE(dt.has_value()) << text;
    // A text that does not parse is recorded as a failure, but the test goes on with the default
    // value, 0001-01-01 00:00:00, so it does not throw.
    return dt.value_or(DateTime());
}

struct DateCase {
    const char* text;
    int year, month, day, hour, minute, second;
    // Counted from Sunday = 0, so Monday is 1 and Saturday 6. The day of the year starts at 1.
    int dayOfWeek;
    int dayOfYear;
};

// Chosen around the leap rule: 1600 and 2000 have a 29 February, and 2000 ends on day 366. For
// 2024-06-02 the day of the year is 31 + 29 + 31 + 30 + 31 + 2 = 154. The Gregorian rules apply to
// early years too.
const DateCase kDates[] = {
    {"0001-01-01 00:00:00", 1, 1, 1, 0, 0, 0, 1, 1},
    {"9999-12-31 23:59:59", 9999, 12, 31, 23, 59, 59, 5, 365},
    {"1600-02-29 01:02:03", 1600, 2, 29, 1, 2, 3, 2, 60},
    {"1900-01-01 00:00:00", 1900, 1, 1, 0, 0, 0, 1, 1},
    {"1970-01-01 00:00:00", 1970, 1, 1, 0, 0, 0, 4, 1},
    {"2000-01-01 00:00:00", 2000, 1, 1, 0, 0, 0, 6, 1},
    {"2000-02-29 12:34:56", 2000, 2, 29, 12, 34, 56, 2, 60},
    {"2000-12-31 23:59:59", 2000, 12, 31, 23, 59, 59, 0, 366},
    {"2023-12-31 08:00:00", 2023, 12, 31, 8, 0, 0, 0, 365},
    {"2024-06-02 18:30:05", 2024, 6, 2, 18, 30, 5, 0, 154},
    {"1582-10-15 09:09:09", 1582, 10, 15, 9, 9, 9, 5, 288},
};

TEST(DateTime, TextRoundTripAndParts) {
    for (const DateCase& c : kDates) {
        SCOPED_TRACE(c.text);
        auto parsed = DateTime::Parse(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->ToString(), c.text);
        EXPECT_EQ(parsed->Year(), c.year);
        EXPECT_EQ(parsed->Month(), c.month);
        EXPECT_EQ(parsed->Day(), c.day);
        EXPECT_EQ(parsed->Hour(), c.hour);
        EXPECT_EQ(parsed->Minute(), c.minute);
        EXPECT_EQ(parsed->Second(), c.second);
        EXPECT_EQ(parsed->DayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(parsed->DayOfYear(), c.dayOfYear);
        // Parsing and building from parts must lead to the same value, so the two ways in cannot
        // drift apart.
        auto built = DateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second);
        ASSERT_TRUE(built.has_value());
        EXPECT_EQ(*built, *parsed);
    }
}

TEST(DateTime, RangeEnds) {
    EXPECT_EQ(DateTime().ToString(), "0001-01-01 00:00:00");
    EXPECT_EQ(DateTime::MinValue(), At("0001-01-01 00:00:00"));
    EXPECT_EQ(DateTime::MinValue().SecondsSinceMin(), 0);
    EXPECT_EQ(DateTime::MaxValue().ToString(), "9999-12-31 23:59:59");
    EXPECT_EQ(DateTime::MaxValue(), At("9999-12-31 23:59:59"));
    EXPECT_LT(DateTime::MinValue(), DateTime::MaxValue());
}

// Walks every day of the range with a plain calendar and checks the day count, the parts and the
// weekday cycle against it.
TEST(DateTime, EveryDayOfTheRangeMatchesACalendarWalk) {
    const int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::int64_t dayIndex = 0;
    int weekday = 1;  // 0001-01-01 was a Monday
    for (int y = 1; y <= 9999; ++y) {
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        int dayOfYear = 1;
        for (int m = 1; m <= 12; ++m) {
            const int days = m == 2 && leap ? 29 : monthDays[m - 1];
            // The day count and the weekday run on across months and years and are never
            // recomputed from the date, which keeps them independent of the code under test.
            for (int d = 1; d <= days; ++d, ++dayIndex, ++dayOfYear, weekday = (weekday + 1) % 7) {
                const auto dt = DateTime::FromParts(y, m, d);
                // One combined check keeps the walk of 3.6 million days quick.
                if (!dt || dt->SecondsSinceMin() != dayIndex * 86400 || dt->Year() != y || dt->Month() != m ||
                    dt->Day() != d || dt->DayOfWeek() != weekday || dt->DayOfYear() != dayOfYear) {
                    // FAIL leaves the test at the first mismatch; otherwise one wrong leap year
                    // would report every later day as well.
                    FAIL() << y << "-" << m << "-" << d << " gives "
                           << (dt ? dt->ToString() + " weekday " + std::to_string(dt->DayOfWeek())
                                  : "nothing");
                }
            }
            // The day after the month's last must be refused, so 29 February is checked in every
            // common year and 30 February in every leap year.
            EXPECT_FALSE(DateTime::FromParts(y, m, days + 1).has_value()) << y << "-" << m;
        }
    }
    // After the walk dayIndex is the number of days in the range, 3652059. The last second is
    // therefore 3652059 * 86400 - 1 = 315537897599.
    EXPECT_EQ(DateTime::MaxValue().SecondsSinceMin(), dayIndex * 86400 - 1);
}

// The separator and the closing Z vary independently. Neither is remembered, so all four texts
// give equal values and print in the form with a space and no Z.
TEST(DateTime, ParseAcceptsTheTAndZForms) {
    const DateTime expected = *DateTime::FromParts(2024, 3, 5, 6, 7, 8);
    for (const char* text :
         {"2024-03-05 06:07:08", "2024-03-05T06:07:08", "2024-03-05T06:07:08Z", "2024-03-05 06:07:08Z"}) {
        SCOPED_TRACE(text);
        auto parsed = DateTime::Parse(text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, expected);
        EXPECT_EQ(parsed->ToString(), "2024-03-05 06:07:08");
    }
}

TEST(DateTime, ParseRejects) {
    // The length is passed explicitly because the text ends in a NUL; without it the string would
    // stop one character short and be refused merely for its length.
    const std::string withNul("2024-03-05 06:07:0\0", 19);
    // The first group breaks the fixed layout, several of them at the right length of 19
    // characters, such as a sign in place of a digit. The group from year 0000 on is well formed
    // but names a date or time that does not exist. A second of 60 is refused too, so leap seconds
    // have no representation.
    const std::string rejected[] = {
        "",
        "2024-03-05",
        "2024-03-05 06:07",
        "2024-03-05 06:07:08 ",
        " 2024-03-05 06:07:08",
        "2024-03-05 06:07:08x",
        "2024-03-05 06:07:08ZZ",
        "2024-03-05 06:07:08z",
        "2024-03-05t06:07:08",
        "2024-03-05_06:07:08",
        "2024/03/05 06:07:08",
        "2024-03-05 06.07.08",
        "2024-3-05 06:07:08",
        "2024-03-05  6:07:08",
        "2024-03-05 06:07:0a",
        "20x4-03-05 06:07:08",
        "+024-03-05 06:07:08",
        "-024-03-05 06:07:08",
        "10000-03-05 06:07:08",
        "2024-03-05T06:07:08+09:00",
        "2024-03-0506:07:08Z",
        withNul,
        "0000-01-01 00:00:00",
        "2024-00-10 00:00:00",
        "2024-13-01 00:00:00",
        "2024-01-00 00:00:00",
        "2024-01-32 00:00:00",
        "2024-02-30 00:00:00",
        "2023-02-29 00:00:00",
        "1900-02-29 00:00:00",
        "2024-04-31 00:00:00",
        "2024-01-01 24:00:00",
        "2024-01-01 23:60:00",
        "2024-01-01 23:59:60",
    };
    for (const std::string& text : rejected) {
        EXPECT_FALSE(DateTime::Parse(text).has_value()) << "'" << text << "'";
    }
}

TEST(DateTime, FromPartsRejectsOutOfRangeParts) {
    struct Parts {
        int y, mo, d, h, mi, s;
    };
    // Each entry has one part out of range. 2100 is divisible by 100 but not by 400, so it has no
    // 29 February, whereas 2400 below does.
    const Parts rejected[] = {
        {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {-1, 1, 1, 0, 0, 0},    {2024, 0, 1, 0, 0, 0},
        {2024, 13, 1, 0, 0, 0}, {2024, 1, 0, 0, 0, 0},  {2100, 2, 29, 0, 0, 0}, {2024, 6, 31, 0, 0, 0},
        {2024, 1, 1, -1, 0, 0}, {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, -1},
    };
    for (const Parts& p : rejected) {
        EXPECT_FALSE(DateTime::FromParts(p.y, p.mo, p.d, p.h, p.mi, p.s).has_value())
            << p.y << "-" << p.mo << "-" << p.d << " " << p.h << ":" << p.mi << ":" << p.s;
    }
    EXPECT_TRUE(DateTime::FromParts(2400, 2, 29).has_value());
}

TEST(DateTime, UnixSeconds) {
    struct Case {
        std::int64_t unix;
        const char* text;
    };
    // Times before 1970 are negative, so -1 is the last second of 1969. The last two cases are the
    // ends of the supported range, and each case is checked in both directions.
    const Case cases[] = {
        {0, "1970-01-01 00:00:00"},
        {-1, "1969-12-31 23:59:59"},
        {1000000000, "2001-09-09 01:46:40"},
        {951782400, "2000-02-29 00:00:00"},
        {-62135596800, "0001-01-01 00:00:00"},
        {253402300799, "9999-12-31 23:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DateTime::FromUnixSeconds(c.unix).ToString(), c.text);
        EXPECT_EQ(At(c.text).ToUnixSeconds(), c.unix);
    }
}

TEST(TimeSpan, TotalsAndComponents) {
    struct Case {
        std::int64_t seconds;
        double totalMinutes;
        int days, hours, minutes, secs;
    };
    const std::int64_t twoDaysAndMore = 2 * 86400 + 5 * 3600 + 7 * 60 + 9;
    // The totals express the whole span in one unit with its fraction, while the components split
    // it up and drop the fraction toward zero. A negative span has negative components: -90
    // seconds is -1.5 minutes in total, but -1 minute and -30 seconds in parts.
    const Case cases[] = {
        {0, 0.0, 0, 0, 0, 0},
        {59, 59.0 / 60.0, 0, 0, 0, 59},
        {90, 1.5, 0, 0, 1, 30},
        {-90, -1.5, 0, 0, -1, -30},
        {3661, 3661.0 / 60.0, 0, 1, 1, 1},
        {-3600, -60.0, 0, -1, 0, 0},
        {twoDaysAndMore, twoDaysAndMore / 60.0, 2, 5, 7, 9},
        {-twoDaysAndMore, -twoDaysAndMore / 60.0, -2, -5, -7, -9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const TimeSpan span = TimeSpan::FromSeconds(c.seconds);
        // One tick is one second here, so the span stores no fractions of a second.
        EXPECT_EQ(span.Ticks(), c.seconds);
        EXPECT_DOUBLE_EQ(span.TotalSeconds(), static_cast<double>(c.seconds));
        EXPECT_DOUBLE_EQ(span.TotalMinutes(), c.totalMinutes);
        EXPECT_DOUBLE_EQ(span.TotalHours(), c.seconds / 3600.0);
        EXPECT_DOUBLE_EQ(span.TotalDays(), c.seconds / 86400.0);
        EXPECT_EQ(span.Days(), c.days);
        EXPECT_EQ(span.Hours(), c.hours);
        EXPECT_EQ(span.Minutes(), c.minutes);
        EXPECT_EQ(span.Seconds(), c.secs);
    }
}

TEST(TimeSpan, FromMinutesRoundsToTheNearestSecond) {
    EXPECT_EQ(TimeSpan::FromMinutes(1.5).Ticks(), 90);
    EXPECT_EQ(TimeSpan::FromMinutes(-0.5).Ticks(), -30);
    EXPECT_EQ(TimeSpan::FromMinutes(0.01).Ticks(), 1);   // 0.6 s
    EXPECT_EQ(TimeSpan::FromMinutes(0.005).Ticks(), 0);  // 0.3 s
    EXPECT_EQ(TimeSpan::FromMinutes(1440.0).Days(), 1);
    // Converting NaN or a number too large for the integer type is undefined in C++, so these
    // results are fixed: NaN gives 0 and huge values stop at the integer limits.
    EXPECT_EQ(TimeSpan::FromMinutes(std::nan("")).Ticks(), 0);
    EXPECT_EQ(TimeSpan::FromMinutes(1e300).Ticks(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(TimeSpan::FromMinutes(-1e300).Ticks(), std::numeric_limits<std::int64_t>::min());
}

TEST(DateTime, DifferenceIsASpan) {
    // 2024 is a leap year: a day and an hour apart.
    const TimeSpan span = At("2024-03-01 00:00:00") - At("2024-02-28 23:00:00");
    EXPECT_EQ(span.Ticks(), 25 * 3600);
    EXPECT_DOUBLE_EQ(span.TotalHours(), 25.0);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 1);
    const TimeSpan back = At("2023-02-28 23:00:00") - At("2023-03-01 00:01:30");
    // February 2023 has 28 days, so the dates are 1 h 1 min 30 s apart. The earlier one stands on
    // the left, which makes the span and each of its parts negative.
    EXPECT_EQ(back.Ticks(), -(3600 + 90));
    EXPECT_DOUBLE_EQ(back.TotalMinutes(), -61.5);
    EXPECT_EQ(back.Hours(), -1);
    EXPECT_EQ(back.Minutes(), -1);
    EXPECT_EQ(back.Seconds(), -30);
    EXPECT_EQ((DateTime::MaxValue() - DateTime::MinValue()).Ticks(), DateTime::MaxValue().SecondsSinceMin());
    // Adding the span to the earlier date must give the later one back.
    EXPECT_EQ(At("2024-02-28 23:00:00").Add(span), At("2024-03-01 00:00:00"));
}

TEST(DateTime, ArithmeticAcrossMonthAndYearEnds) {
    enum class Unit { Seconds, Minutes, Hours, Days };
    struct Case {
        const char* start;
        Unit unit;
        double amount;
        const char* expected;
    };
    // Each amount is turned into whole seconds before it is added, rounding to the nearest: 0.4 s
    // adds nothing and -0.6 s goes back one full second. Days are plain multiples of 86400
    // seconds, so 30 days after noon on 2024-01-31 is noon on 2024-03-01.
    const Case cases[] = {
        {"2023-12-31 23:59:00", Unit::Minutes, 1, "2024-01-01 00:00:00"},
        {"2024-01-01 00:00:00", Unit::Minutes, -1, "2023-12-31 23:59:00"},
        {"2024-02-28 23:30:00", Unit::Minutes, 60, "2024-02-29 00:30:00"},
        {"2023-02-28 23:30:00", Unit::Minutes, 60, "2023-03-01 00:30:00"},
        {"2024-03-01 00:10:00", Unit::Minutes, -20, "2024-02-29 23:50:00"},
        {"2024-01-31 12:00:00", Unit::Minutes, 1440.0 * 30, "2024-03-01 12:00:00"},
        {"2024-04-30 23:59:59", Unit::Seconds, 1, "2024-05-01 00:00:00"},
        {"2024-01-01 00:00:00", Unit::Minutes, 0.5, "2024-01-01 00:00:30"},
        {"2024-01-01 00:00:00", Unit::Minutes, -0.5, "2023-12-31 23:59:30"},
        {"2024-01-01 00:00:00", Unit::Seconds, 0.4, "2024-01-01 00:00:00"},
        {"2024-01-01 00:00:00", Unit::Seconds, 0.6, "2024-01-01 00:00:01"},
        {"2024-01-01 00:00:00", Unit::Seconds, -0.6, "2023-12-31 23:59:59"},
        {"2023-12-31 22:00:00", Unit::Hours, 2.5, "2024-01-01 00:30:00"},
        {"2023-01-01 00:00:00", Unit::Days, 365, "2024-01-01 00:00:00"},
        {"2024-01-01 00:00:00", Unit::Days, 366, "2025-01-01 00:00:00"},
        {"2024-03-01 06:00:00", Unit::Days, -1, "2024-02-29 06:00:00"},
        {"1999-12-31 23:59:59", Unit::Days, 0.5, "2000-01-01 11:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + std::to_string(c.amount));
        const DateTime start = At(c.start);
        DateTime result;
        switch (c.unit) {
            case Unit::Seconds:
                result = start.AddSeconds(c.amount);
                break;
            case Unit::Minutes:
                result = start.AddMinutes(c.amount);
                break;
            case Unit::Hours:
                result = start.AddHours(c.amount);
                break;
            case Unit::Days:
                result = start.AddDays(c.amount);
                break;
        }
        EXPECT_EQ(result.ToString(), c.expected);
    }
}

TEST(DateTime, ArithmeticClampsToTheRange) {
    const DateTime min = DateTime::MinValue();
    const DateTime max = DateTime::MaxValue();
    const double inf = std::numeric_limits<double>::infinity();
    // The log is emptied first so that the check for "clamped" below sees only messages from this
    // test.
    engine::Log::Clear();

    EXPECT_EQ(max.AddSeconds(-1).ToString(), "9999-12-31 23:59:58");
    EXPECT_EQ(min.AddSeconds(1).ToString(), "0001-01-01 00:00:01");
    // Must come before the calls that overflow: a step that stays inside the range may not log
    // clamping, even right next to its ends.
    EXPECT_FALSE(engine::Log::Contains("clamped"));

    EXPECT_EQ(max.AddSeconds(1), max);
    EXPECT_EQ(min.AddMinutes(-1), min);
    EXPECT_EQ(At("9999-12-31 12:00:00").AddDays(1), max);
    EXPECT_EQ(At("0001-01-01 12:00:00").AddHours(-13), min);
    EXPECT_EQ(min.AddDays(1e300), max);
    EXPECT_EQ(max.AddDays(-1e300), min);
    EXPECT_EQ(min.AddSeconds(inf), max);
    EXPECT_EQ(max.AddSeconds(-inf), min);
    // Adding the largest integer to a stored second count would overflow, which is undefined for
    // signed numbers, so the result has to stop at the end of the range without ever forming that
    // sum.
    EXPECT_EQ(min.Add(TimeSpan::FromSeconds(std::numeric_limits<std::int64_t>::max())), max);
    EXPECT_EQ(max.Add(TimeSpan::FromSeconds(std::numeric_limits<std::int64_t>::min())), min);
    EXPECT_EQ(DateTime::FromUnixSeconds(std::numeric_limits<std::int64_t>::max()), max);
    EXPECT_EQ(DateTime::FromUnixSeconds(std::numeric_limits<std::int64_t>::min()), min);
    EXPECT_TRUE(engine::Log::Contains("clamped"));

    const DateTime mid = At("2024-01-01 00:00:00");
    // NaN counts as no change, in line with FromMinutes, which turns it into an empty span.
    EXPECT_EQ(mid.AddSeconds(std::nan("")), mid);
}

TEST(WallClock, ScopedFakeClockReplacesAndRestoresTheClock) {
    {
        ScopedFakeClock fake(At("2024-12-31 23:30:00"));
        EXPECT_EQ(&engine::Clock::Current(), &fake.clock());
        EXPECT_EQ(engine::Clock::Now(), At("2024-12-31 23:30:00"));
        // The fake starts with no offset, so local time and UTC agree until one is set.
        EXPECT_EQ(engine::Clock::UtcNow(), engine::Clock::Now());

        fake.clock().AdvanceMinutes(45);
        EXPECT_EQ(engine::Clock::Now(), At("2025-01-01 00:15:00"));
        fake.clock().AdvanceSeconds(-15);
        EXPECT_EQ(engine::Clock::Now(), At("2025-01-01 00:14:45"));

        fake.clock().SetUtcOffsetMinutes(540);
        // UTC is local time minus the offset. From 00:14:45, 540 minutes back gives 15:14:45 the
        // day before, and an offset of -330 gives 05:44:45, later than local time.
        EXPECT_EQ(engine::Clock::UtcNow(), At("2024-12-31 15:14:45"));
        fake.clock().SetUtcOffsetMinutes(-330);
        EXPECT_EQ(engine::Clock::UtcNow(), At("2025-01-01 05:44:45"));
    }
    // Leaving the block destroys the fake, and the shared clock must then be the system one again.
    EXPECT_NE(dynamic_cast<engine::SystemWallClock*>(&engine::Clock::Current()), nullptr);
}

TEST(WallClock, SetNullRestoresTheSystemClock) {
    auto fake = std::make_shared<FakeWallClock>();
    // Installed by hand, the fake is not removed when the test ends, so the null below is also the
    // clean-up for later tests.
    engine::Clock::Set(fake);
    EXPECT_EQ(&engine::Clock::Current(), fake.get());
    engine::Clock::Set(nullptr);
    EXPECT_NE(dynamic_cast<engine::SystemWallClock*>(&engine::Clock::Current()), nullptr);
}

// Each thread holds the clock it last read: a Set on another thread is seen at this thread's next
// read, and the clock this thread held stays whole while it is being replaced.
TEST(WallClock, ASetOnAnotherThreadIsSeenAtTheNextRead) {
    const DateTime first = At("2024-12-31 23:30:00");
    const DateTime second = At("2025-01-01 00:15:00");
    auto fake = std::make_shared<FakeWallClock>();
    fake->Set(first);
    std::thread([&] { engine::Clock::Set(fake); }).join();
    EXPECT_EQ(engine::Clock::Now(), first);
    std::weak_ptr<FakeWallClock> gone = fake;
    std::thread([&] {
        auto next = std::make_shared<FakeWallClock>();
        next->Set(second);
        engine::Clock::Set(next);
        fake.reset();
    }).join();
    EXPECT_FALSE(gone.expired());  // still held by this thread until its next read
    EXPECT_EQ(engine::Clock::Now(), second);
    EXPECT_TRUE(gone.expired());
    engine::Clock::Set(nullptr);
}

TEST(WallClock, SystemClockReadsTheSystemTime) {
    // The clock is read between two readings of the system time, because a second may pass during
    // the test; its value has to lie between them, ends included.
    const std::int64_t before = std::time(nullptr);
    const DateTime utc = engine::SystemWallClock().UtcNow();
    const std::int64_t after = std::time(nullptr);
    EXPECT_GE(utc.ToUnixSeconds(), before);
    EXPECT_LE(utc.ToUnixSeconds(), after);
}

TEST(WallClock, SystemLocalTimeFollowsTheTimeZone) {
    const char* old = std::getenv("TZ");
    // Copied at once, because changing the variable may invalidate the text that getenv returned.
    const std::string saved = old != nullptr ? old : "";
    // In this notation the sign is the hours to add to local time to reach UTC, so -9 means ahead
    // of UTC. tzset then makes the C library read the new value.
    setenv("TZ", "XST-9", 1);  // nine hours ahead of UTC, no time-zone data needed
    tzset();
    const engine::SystemWallClock clock;
    bool measured = false;
    // Retried so the three readings fall inside one second.
    for (int attempt = 0; attempt < 5 && !measured; ++attempt) {
        const DateTime utc1 = clock.UtcNow();
        const DateTime local = clock.Now();
        const DateTime utc2 = clock.UtcNow();
        // Equal UTC readings on both sides prove that the local one fell in the same second, so
        // the difference can be compared exactly.
        if (utc1 != utc2) continue;
        measured = true;
        EXPECT_EQ((local - utc1).Ticks(), 9 * 3600);
    }
    // A variable that was not set has to be removed, since an empty TZ is not the same as none.
    // The checks above do not leave the test on failure, so this restoring is reached.
    if (old != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    // Without this the test would pass unmeasured if all five attempts crossed a second.
    EXPECT_TRUE(measured);
}

}  // namespace
