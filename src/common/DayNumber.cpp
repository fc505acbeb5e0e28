// Day number conversions; the civil-day arithmetic is the proleptic Gregorian calendar.
#include "common/DayNumber.h"

#include <cmath>

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (month 1..12, any day number).
constexpr std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Moves the start of the year to March so the leap day falls at the year's end; January and
    // February count to the year before, so 2024-02-10 is worked as year 2023.
    y -= m <= 2 ? 1 : 0;
    // Floors the division for negative years so the 400-year era counts down: y = -1 gives era -1,
    // not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // The day of the year counted from March 1, with months renumbered from March as 0. (153 * mp
    // + 2) / 5 is the number of days before month mp: April (mp 1) gives 155 / 5 = 31.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in a 400-year era. Subtracting 719468 makes 1970-01-01 day 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    // The inverse of DaysFromCivil. It shifts the count to a March-based era, finds the year
    // within that era after removing leap days, then the day and month.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp + (mp < 10 ? 3 : -9);
    year = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

// 1899-12-30 counted from 1970-01-01.
constexpr std::int64_t kEpochOffset = DaysFromCivil(1899, 12, 30);

// Rounds toward negative infinity, unlike C++ division: FloorDiv(-1, 86400) is -1, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

// Day numbers below zero keep the time of day as a positive fraction behind the (negative)
// day: -1.25 is 1899-12-29 06:00.
double Encode(std::int64_t total_seconds) {
    // Traced for 1899-12-29 06:00 (-64800 s): day is -1 and second_of_day is 21600, so the
    // fraction is 0.25 and the result is -1 - 0.25 = -1.25.
    const std::int64_t day = FloorDiv(total_seconds, kSecondsPerDay);
    const std::int64_t second_of_day = total_seconds - day * kSecondsPerDay;
    const double fraction = static_cast<double>(second_of_day) / kSecondsPerDay;
    return day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
}

}  // namespace

double DayNumberFromParts(int year, int month, int day, int hour, int minute, int second) {
    // Months outside 1..12 roll into adjacent years (year 2024, month 13 is 2025-01). The day is
    // added as an offset, so 0 or 32 rolls over too. Hours, minutes and seconds are added as plain
    // seconds without range checks.
    const std::int64_t month_index = static_cast<std::int64_t>(year) * 12 + (month - 1);
    const std::int64_t y = FloorDiv(month_index, 12);
    const std::int64_t m = month_index - y * 12 + 1;
    const std::int64_t days = DaysFromCivil(y, m, 1) + (day - 1) - kEpochOffset;
    const std::int64_t seconds =
        static_cast<std::int64_t>(hour) * 3600 + static_cast<std::int64_t>(minute) * 60 + second;
    return Encode(days * kSecondsPerDay + seconds);
}

std::int64_t DayNumberToSeconds(double day_number) {
    // Years 1..9999 only; anything else (or NaN) is the zero date.
    if (!(day_number > -700000.0 && day_number < 3000000.0)) {
        return 0;
    }
    // trunc and fabs undo Encode's negative form: -1.25 gives whole -1 and fraction 0.25, so the
    // result is -86400 + 21600 = -64800 s.
    const double whole = std::trunc(day_number);
    const double fraction = std::fabs(day_number - whole);
    const auto second_of_day = static_cast<std::int64_t>(std::llround(fraction * kSecondsPerDay));
    return static_cast<std::int64_t>(whole) * kSecondsPerDay + second_of_day;
}

double DayNumberFromSeconds(std::int64_t seconds) {
    return Encode(seconds);
}

DateTimeParts SplitDayNumber(double day_number) {
    const std::int64_t total = DayNumberToSeconds(day_number);
    // The rounded seconds may reach a whole day, and this floor carries them into the next day.
    // kEpochOffset is added back below to count the days from 1970 for CivilFromDays.
    const std::int64_t day = FloorDiv(total, kSecondsPerDay);
    const std::int64_t second_of_day = total - day * kSecondsPerDay;
    DateTimeParts parts;
    CivilFromDays(day + kEpochOffset, parts.year, parts.month, parts.day);
    parts.hour = static_cast<int>(second_of_day / 3600);
    parts.minute = static_cast<int>(second_of_day / 60 % 60);
    parts.second = static_cast<int>(second_of_day % 60);
    return parts;
}

double DayNumberFromQDateTime(const QDateTime& date_time) {
    const QDate d = date_time.date();
    const QTime t = date_time.time();
    return DayNumberFromParts(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

QDateTime QDateTimeFromDayNumber(double day_number) {
    // A day number outside the accepted range becomes the zero date, 1899-12-30 00:00.
    const DateTimeParts p = SplitDayNumber(day_number);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second));
}
