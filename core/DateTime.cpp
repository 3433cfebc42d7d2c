/*
 * Turns calendar dates into a single count of seconds and back, using integer arithmetic alone.
 * FromParts reduces its parts to that count through DaysFromCivil, and the date getters and
 * ToString undo it through ToCivil. The clock getters work on the seconds left after whole days
 * are removed. Division rounds down throughout, so moments before 1970 follow the same path.
 */
#include "core/DateTime.h"

#include <cstdio>

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    // Years here start in March, which puts the leap day last, and are grouped into eras of 400
    // years, or 146097 days. For 1970-01-01 y is 1969, era 4, yoe 369, doy 306 and doe 135080, so
    // the result is 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// C++ division truncates toward zero, so one is taken off when a remainder exists and the signs
// differ: -1 / 86400 gives -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

DateTime DateTime::FromParts(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
    // Carry months into years first so that the day count sees a month 1 to 12.
    int64_t m0 = static_cast<int64_t>(month) - 1;
    int64_t y = year + FloorDiv(m0, 12);
    // Month 0 gives m0 = -1, hence month 12 of the year before.
    int64_t m = m0 - FloorDiv(m0, 12) * 12 + 1;
    // Counting from the first of the month lets any day number carry: day 0 is the last day of the
    // previous month.
    int64_t days = DaysFromCivil(y, m, 1) + (static_cast<int64_t>(day) - 1);
    return DateTime(days * 86400 + static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second);
}

int64_t DateTime::DaysSinceEpoch() const { return FloorDiv(m_seconds, 86400); }

DateTime::Civil DateTime::ToCivil() const {
    int64_t z = DaysSinceEpoch() + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections remove leap days before dividing by 365. On an era's last day, doe 146096,
    // they give 145999 / 365 = 399; without the last term it would be 400, outside the era.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    return {y + (m <= 2), static_cast<int32_t>(m), static_cast<int32_t>(d)};
}

int32_t DateTime::Year() const { return static_cast<int32_t>(ToCivil().year); }
int32_t DateTime::Month() const { return ToCivil().month; }
int32_t DateTime::Day() const { return ToCivil().day; }

int32_t DateTime::Hour() const { return static_cast<int32_t>((m_seconds - DaysSinceEpoch() * 86400) / 3600); }
int32_t DateTime::Minute() const { return static_cast<int32_t>((m_seconds - DaysSinceEpoch() * 86400) % 3600 / 60); }
int32_t DateTime::Second() const { return static_cast<int32_t>((m_seconds - DaysSinceEpoch() * 86400) % 60); }

int32_t DateTime::DayOfWeek() const {
    // 1970-01-01 was a Thursday.
    int64_t w = (DaysSinceEpoch() + 4) % 7;
    // The remainder can be negative before 1970: day -5 gives -1, which becomes 6, Saturday.
    return static_cast<int32_t>(w < 0 ? w + 7 : w);
}

int32_t DateTime::DayOfYear() const {
    Civil c = ToCivil();
    return static_cast<int32_t>(DaysSinceEpoch() - DaysFromCivil(c.year, 1, 1) + 1);
}

DateTime DateTime::Date() const { return DateTime(DaysSinceEpoch() * 86400); }

std::string DateTime::ToString() const {
    Civil c = ToCivil();
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d %02d:%02d:%02d", static_cast<long long>(c.year), c.month, c.day,
                  Hour(), Minute(), Second());
    return buf;
}
