// The date axis of the graphs without a window: the table of date steps, the choice of the step
// for a label width, and the walk from one grid date to the next.
#pragma once

#include <cstddef>
#include <vector>

#include "common/DayNumber.h"

// One entry of the step table: a unit in days (a second, a minute, an hour, a day, a month counted
// as 30 days, a year counted as 365 days) and a count of units.
struct DateStep {
    int index = -1;   // 0..63 in the table
    double unit = 0;  // days
    int count = 0;

    double Days() const { return unit * count; }
    bool operator==(const DateStep&) const = default;
};

namespace DateSteps {

inline constexpr double kSecond = 1.0 / kSecondsPerDay;
inline constexpr double kMinute = 1.0 / kMinutesPerDay;
inline constexpr double kHour = 1.0 / 24;
inline constexpr double kDay = 1.0;
inline constexpr double kMonth = 30.0;
inline constexpr double kYear = 365.0;

// The filled entries of the table, in index order (empty indices left out).
const std::vector<DateStep>& Table();

// The first entry, in index order, longer than label_days (the days one date label takes);
// the last entry (10000 years) when none is.
DateStep ChooseStep(double label_days);

// The first grid date after d for the step; the domain end (2100-01-01) when the date cannot be
// formed. Fields beyond their range carry into the next larger one.
double NextTick(double d, const DateStep& step);

// Bound on the grid dates of one graph: far more than any picture has columns for, so that a walk
// that fails to stop by itself still ends, with a list that long.
inline constexpr std::size_t kMostTicks = 100'000;

// The grid dates of a shown range: NextTick(start), then NextTick of each, while below end. The
// walk stops at the domain end, at a tick that does not move past the one before, and at
// kMostTicks dates.
std::vector<double> Ticks(double start, double end, const DateStep& step);

}  // namespace DateSteps
