#include "engine/DateTime.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;

constexpr bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

constexpr int DaysInMonth(int y, int m) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month indexes the table, so it must be checked to be 1 to 12 before the call.
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Days since 0001-01-01 of a valid civil date. The year is shifted to start in March so the leap
// day falls at the end of a 400-year era's year.
constexpr std::int64_t DaysFromCivil(int y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = y / 400;  // y >= 0 here, so no floor correction is needed
    const std::int64_t yoe = y - era * 400;
    // Counts days from 1 March. (153 * n + 2) / 5 is the number of days before the n-th month
    // after March: 31 for April (n = 1), 61 for May (n = 2), 306 for January (n = 10).
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    // For 1970-01-01, y is 1969, era 4, yoe 369 and doy 306, so doe is 135080; 4 * 146097 + 135080
    // - 306 gives 719162.
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 306 days from 0000-03-01 to 0001-01-01.
    return era * 146097 + doe - 306;
}

struct Civil {
    int year;
    int month;
    int day;
};

// The inverse of DaysFromCivil, for day counts from 0 up.
constexpr Civil CivilFromDays(std::int64_t days) {
    const std::int64_t z = days + 306;  // days since 0000-03-01
    const std::int64_t era = z / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. On the last day of an era, doe 146096, this
    // is (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400, a year too
    // many.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula: doy 306 gives 1532 / 153 = 10, which is January, and day 306 -
    // 306 + 1 = 1.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400) + (m <= 2 ? 1 : 0);
    return Civil{y, m, d};
}

static_assert(DaysFromCivil(1, 1, 1) == 0);
static_assert(DaysFromCivil(1970, 1, 1) == 719162);

// The last second that counts, 23:59:59 on the last day of kMaxYear.
constexpr std::int64_t kMaxSeconds = DaysFromCivil(kMaxYear, 12, 31) * kSecondsPerDay + kSecondsPerDay - 1;
constexpr std::int64_t kUnixEpochSeconds = DaysFromCivil(1970, 1, 1) * kSecondsPerDay;

void WarnClamped() {
    Log::Once(LogLevel::Warning, "DateTime.clamped",
              "DateTime: result outside 0001-01-01 00:00:00 .. 9999-12-31 23:59:59, clamped");
}

// Seconds since the minimum, clamped to the range (with a warning when it had to be).
std::int64_t ClampSeconds(std::int64_t s) {
    if (s < 0) {
        WarnClamped();
        return 0;
    }
    if (s > kMaxSeconds) {
        WarnClamped();
        return kMaxSeconds;
    }
    return s;
}

// Parses exactly `n` ASCII digits.
bool ReadDigits(std::string_view text, std::size_t pos, std::size_t n, int& out) {
    int v = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

}  // namespace

TimeSpan TimeSpan::FromMinutes(double m) {
    // Rounds to whole seconds: 1.51 minutes are 90.6 seconds and become 91.
    const double s = std::round(m * 60.0);
    // Has to come before the cast, since converting NaN to an integer is undefined.
    if (std::isnan(s)) {
        Log::Warning("TimeSpan: FromMinutes of NaN, using 0");
        return TimeSpan();
    }
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    if (s >= kLimit) return TimeSpan(std::numeric_limits<std::int64_t>::max());
    // Strict, unlike the upper test, because -2^63 itself still fits.
    if (s < -kLimit) return TimeSpan(std::numeric_limits<std::int64_t>::min());
    return TimeSpan(static_cast<std::int64_t>(s));
}

int TimeSpan::Days() const {
    const std::int64_t d = seconds_ / kSecondsPerDay;
    // Only spans far beyond the date range reach this.
    if (d > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (d < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}
// The hour within the day, not the total: 90000 seconds are 1 day and 1 hour. In a negative span
// the parts are negative too, so -90 seconds give Minutes() -1 and Seconds() -30.
int TimeSpan::Hours() const {
    return static_cast<int>(seconds_ / 3600 % 24);
}
int TimeSpan::Minutes() const {
    return static_cast<int>(seconds_ / 60 % 60);
}
int TimeSpan::Seconds() const {
    return static_cast<int>(seconds_ % 60);
}

DateTime DateTime::MaxValue() {
    return DateTime(kMaxSeconds);
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    // The month is settled here, before DaysInMonth uses it as an index.
    if (year < kMinYear || year > kMaxYear || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    return DateTime(DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second);
}

DateTime DateTime::FromUnixSeconds(std::int64_t unixSeconds) {
    // Compare before adding so extreme inputs cannot overflow.
    if (unixSeconds < -kUnixEpochSeconds) return DateTime(ClampSeconds(-1));
    // The argument just past the limit makes ClampSeconds log its warning and return the limit.
    if (unixSeconds > kMaxSeconds - kUnixEpochSeconds) return DateTime(ClampSeconds(kMaxSeconds + 1));
    return DateTime(unixSeconds + kUnixEpochSeconds);
}

std::int64_t DateTime::ToUnixSeconds() const {
    return seconds_ - kUnixEpochSeconds;
}

int DateTime::Year() const {
    return CivilFromDays(seconds_ / kSecondsPerDay).year;
}
int DateTime::Month() const {
    return CivilFromDays(seconds_ / kSecondsPerDay).month;
}
int DateTime::Day() const {
    return CivilFromDays(seconds_ / kSecondsPerDay).day;
}
int DateTime::Hour() const {
    return static_cast<int>(seconds_ % kSecondsPerDay / 3600);
}
int DateTime::Minute() const {
    return static_cast<int>(seconds_ % 3600 / 60);
}
int DateTime::Second() const {
    return static_cast<int>(seconds_ % 60);
}

// Day 0 (0001-01-01) was a Monday.
int DateTime::DayOfWeek() const {
    // Sunday is 0. Day 0 gives 1, Monday, and 1970-01-01 gives 719163 % 7 = 4, Thursday.
    return static_cast<int>((seconds_ / kSecondsPerDay + 1) % 7);
}

int DateTime::DayOfYear() const {
    const std::int64_t days = seconds_ / kSecondsPerDay;
    // Counts from 1, so 1 January is 1 and 31 December is 365 or 366.
    return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1)) + 1;
}

DateTime DateTime::AddSeconds(double s) const {
    // Fractions are rounded away at each call, so adding 0.4 seconds changes nothing however often
    // it is repeated.
    const double delta = std::round(s);
    if (std::isnan(delta)) {
        Log::Warning("DateTime: adding NaN seconds, value left unchanged");
        return *this;
    }
    // The whole range is about 3.2e11 seconds, far inside the exact range of a double.
    const double target = static_cast<double>(seconds_) + delta;
    // An infinite amount ends at one of these two tests and does not reach the cast.
    if (target < 0.0) return DateTime(ClampSeconds(-1));
    if (target > static_cast<double>(kMaxSeconds)) return DateTime(ClampSeconds(kMaxSeconds + 1));
    return DateTime(static_cast<std::int64_t>(target));
}

DateTime DateTime::AddMinutes(double m) const {
    return AddSeconds(m * 60.0);
}
DateTime DateTime::AddHours(double h) const {
    return AddSeconds(h * 3600.0);
}
// A day is a flat 86400 seconds, and the rounding comes after the multiplication, so half a day
// adds 43200.
DateTime DateTime::AddDays(double d) const {
    return AddSeconds(d * 86400.0);
}

DateTime DateTime::Add(TimeSpan span) const {
    // Ticks() is used as a number of seconds here.
    const std::int64_t delta = span.Ticks();
    // Compares against the room left on each side instead of adding first, as a span near the
    // 64-bit limits would overflow the sum.
    if (delta < -seconds_) return DateTime(ClampSeconds(-1));
    if (delta > kMaxSeconds - seconds_) return DateTime(ClampSeconds(kMaxSeconds + 1));
    return DateTime(seconds_ + delta);
}

TimeSpan DateTime::operator-(DateTime other) const {
    return TimeSpan::FromSeconds(seconds_ - other.seconds_);
}

std::string DateTime::ToString() const {
    const Civil c = CivilFromDays(seconds_ / kSecondsPerDay);
    if (c.year >= 0 && c.year <= 9999) {
        // Written digit by digit: every saved value carries one of these.
        std::string out = "0000-00-00 00:00:00";
        auto put = [&out](std::size_t at, int value, int digits) {
            for (int d = digits - 1; d >= 0; --d) {
                out[at + static_cast<std::size_t>(d)] = static_cast<char>('0' + value % 10);
                value /= 10;
            }
        };
        put(0, c.year, 4);
        put(5, c.month, 2);
        put(8, c.day, 2);
        put(11, Hour(), 2);
        put(14, Minute(), 2);
        put(17, Second(), 2);
        return out;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, Hour(), Minute(),
                  Second());
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // A 20th character is accepted only as a closing "Z". It is dropped and no time zone is
    // applied.
    if (text.size() == 20) {
        if (text.back() != 'Z') return std::nullopt;
        text.remove_suffix(1);
    }
    if (text.size() != 19) return std::nullopt;
    // The length is known to be 19 by now, so these positions and the digit reads below stay
    // inside the text.
    if (text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T') || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day) ||
        !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) ||
        !ReadDigits(text, 17, 2, second)) {
        return std::nullopt;
    }
    // Digits alone do not make a date: "2023-02-29 00:00:00" gets this far and is refused by
    // FromParts.
    return FromParts(year, month, day, hour, minute, second);
}

}  // namespace engine
