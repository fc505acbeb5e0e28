// Day numbers: dates as whole days counted from 1899-12-30 00:00, with the time of day as the
// fraction. Conversions to and from calendar date-times, with calendar carries.
#pragma once

#include <QDateTime>
#include <cstdint>

// A day number's unit in seconds, minutes and milliseconds.
inline constexpr std::int64_t kSecondsPerDay = 86400;
inline constexpr std::int64_t kMinutesPerDay = kSecondsPerDay / 60;
inline constexpr std::int64_t kMillisecondsPerDay = kSecondsPerDay * 1000;

struct DateTimeParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const DateTimeParts&) const = default;
};

// The day number of a calendar date-time. Out-of-range parts carry over like calendar
// arithmetic: month 13 is January of the next year, 31 April is 1 May, day 0 is the last day of
// the month before, second 60 is the next minute, hour 24 the next day.
double DayNumberFromParts(int year, int month, int day, int hour = 0, int minute = 0,
                          int second = 0);

// The calendar date-time of a day number, rounded to the nearest second first (time stamps built
// as start + step * n carry tiny binary errors; truncating would print 10:00:04 for 10:00:05).
// A value that is not finite, or lies beyond the years 1..9999, gives the zero date.
DateTimeParts SplitDayNumber(double day_number);

// Whole seconds since 1899-12-30 00:00, rounded to the nearest second.
std::int64_t DayNumberToSeconds(double day_number);
double DayNumberFromSeconds(std::int64_t seconds);

// Local calendar date-time of a QDateTime as a day number, and back.
double DayNumberFromQDateTime(const QDateTime& date_time);
QDateTime QDateTimeFromDayNumber(double day_number);
