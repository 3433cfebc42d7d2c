#pragma once
// A calendar date and time to the whole second, with no time zone of its own: the client's
// local date-times (see GameTime::GetDateTime) and the arithmetic the time rules need.
#include <cstdint>
#include <string>

class DateTime {
public:
    // 1970-01-01 00:00:00.
    DateTime() = default;
    // Out-of-range months, days, hours... carry over (month 13 is January of the next year).
    static DateTime FromParts(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0,
                              int32_t second = 0);
    // Seconds since 1970-01-01 00:00:00 of the same calendar.
    static DateTime FromSeconds(int64_t seconds) { return DateTime(seconds); }
    int64_t Seconds() const { return m_seconds; }

    int32_t Year() const;
    int32_t Month() const;
    int32_t Day() const;
    int32_t Hour() const;
    int32_t Minute() const;
    int32_t Second() const;
    // 0 Sunday to 6 Saturday.
    int32_t DayOfWeek() const;
    // 1 to 366.
    int32_t DayOfYear() const;
    // The same day at 00:00:00.
    DateTime Date() const;

    DateTime AddSeconds(int64_t s) const { return DateTime(m_seconds + s); }
    DateTime AddMinutes(int64_t m) const { return DateTime(m_seconds + m * 60); }
    DateTime AddHours(int64_t h) const { return DateTime(m_seconds + h * 3600); }
    DateTime AddDays(int64_t d) const { return DateTime(m_seconds + d * 86400); }

    // Seconds from other to this.
    int64_t operator-(const DateTime& other) const { return m_seconds - other.m_seconds; }
    auto operator<=>(const DateTime&) const = default;

    // "yyyy-MM-dd HH:mm:ss".
    std::string ToString() const;

private:
    explicit DateTime(int64_t seconds) : m_seconds(seconds) {}
    struct Civil {
        int64_t year;
        int32_t month, day;
    };
    Civil ToCivil() const;
    int64_t DaysSinceEpoch() const;

    int64_t m_seconds = 0;
};
