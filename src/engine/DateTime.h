#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A span of time, to the second.
class TimeSpan {
public:
    constexpr TimeSpan() = default;
    static constexpr TimeSpan FromSeconds(std::int64_t s) { return TimeSpan(s); }
    static TimeSpan FromMinutes(double m);

    std::int64_t Ticks() const { return seconds_; }  // whole seconds
    double TotalSeconds() const { return static_cast<double>(seconds_); }
    double TotalMinutes() const { return static_cast<double>(seconds_) / 60.0; }
    double TotalHours() const { return static_cast<double>(seconds_) / 3600.0; }
    double TotalDays() const { return static_cast<double>(seconds_) / 86400.0; }
    // Components, with the sign of the span (as -1:30 gives Minutes -1, Seconds -30).
    int Days() const;
    int Hours() const;
    int Minutes() const;
    int Seconds() const;

    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;
    TimeSpan operator-() const { return TimeSpan(-seconds_); }
    TimeSpan operator+(TimeSpan o) const { return TimeSpan(seconds_ + o.seconds_); }
    TimeSpan operator-(TimeSpan o) const { return TimeSpan(seconds_ - o.seconds_); }

private:
    constexpr explicit TimeSpan(std::int64_t s) : seconds_(s) {}
    std::int64_t seconds_ = 0;
};

// A calendar date and time of day to the second, year 1 to 9999 (proleptic Gregorian), with no
// time zone of its own: the wall clock says whether a value is local or UTC.
class DateTime {
public:
    constexpr DateTime() = default;  // the smallest date-time, 0001-01-01 00:00:00

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue();
    // Empty when a part is out of range.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0);
    static DateTime FromUnixSeconds(std::int64_t unixSeconds);  // clamped to the range
    std::int64_t ToUnixSeconds() const;

    int Year() const;
    int Month() const;  // 1 to 12
    int Day() const;    // 1 to 31
    int Hour() const;
    int Minute() const;
    int Second() const;
    int DayOfWeek() const;  // 0 Sunday, 1 Monday ... 6 Saturday
    int DayOfYear() const;  // 1 to 366

    // Arithmetic is clamped to the range; fractions are rounded to the nearest second.
    DateTime AddSeconds(double s) const;
    DateTime AddMinutes(double m) const;
    DateTime AddHours(double h) const;
    DateTime AddDays(double d) const;
    DateTime Add(TimeSpan span) const;

    TimeSpan operator-(DateTime other) const;
    friend constexpr auto operator<=>(DateTime, DateTime) = default;

    // The fixed text form "yyyy-MM-dd HH:mm:ss" (four-digit year, always 19 characters).
    std::string ToString() const;
    // Reads the text form; also accepts a "T" between date and time and a trailing "Z".
    // Empty for anything else, or an impossible date.
    static std::optional<DateTime> Parse(std::string_view text);

    std::int64_t SecondsSinceMin() const { return seconds_; }

private:
    constexpr explicit DateTime(std::int64_t s) : seconds_(s) {}
    std::int64_t seconds_ = 0;  // seconds since 0001-01-01 00:00:00
};

}  // namespace engine
