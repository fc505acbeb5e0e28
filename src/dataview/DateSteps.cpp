// The date step table and the walk along the date grid.
#include "dataview/DateSteps.h"

#include <cmath>

#include "common/DayNumber.h"
#include "dataview/DataSetInfo.h"

namespace DateSteps {

namespace {

std::vector<DateStep> BuildTable() {
    struct Row {
        int first_index;
        double unit;
        std::vector<int> counts;
    };
    const std::vector<Row> rows = {
        {0, kSecond, {1, 2, 5, 10, 30}},
        {10, kMinute, {1, 2, 5, 10, 30}},
        {20, kHour, {1, 3, 6, 12}},
        {30, kDay, {1, 3, 7}},
        {40, kMonth, {1, 3, 6}},
        {50, kYear, {1, 2, 5, 10, 20, 50, 100, 200, 500}},
        {60, kYear, {1000, 2000, 5000, 10000}},
    };
    std::vector<DateStep> table;
    for (const Row& row : rows) {
        int index = row.first_index;
        for (const int count : row.counts) {
            table.push_back(DateStep{index++, row.unit, count});
        }
    }
    return table;
}

// The next multiple of n above x, counting from 1 (for days, months and years, which start at 1).
int UpFromOne(int x, int n) {
    return 1 + (x - 1) - ((x - 1) % n) + n;
}

// The next multiple of n above x, counting from 0 (for seconds, minutes and hours).
int UpFromZero(int x, int n) {
    return x - (x % n) + n;
}

// Day numbers of the years 1..9999; outside them no calendar date exists for a tick.
const double kFirstFormableDate = DayNumberFromParts(1, 1, 1);
const double kPastLastFormableDate = DayNumberFromParts(10000, 1, 1);

bool Formable(double d) {
    return d >= kFirstFormableDate && d < kPastLastFormableDate;
}

}  // namespace

const std::vector<DateStep>& Table() {
    static const std::vector<DateStep> table = BuildTable();
    return table;
}

DateStep ChooseStep(double label_days) {
    const std::vector<DateStep>& table = Table();
    for (const DateStep& step : table) {
        if (step.Days() > label_days) {
            return step;
        }
    }
    return table.back();
}

double NextTick(double d, const DateStep& step) {
    const int n = step.count;
    if (n < 1) {
        // A step of no length has no grid date after d; staying put ends any walk over it.
        return d;
    }
    if (!Formable(d)) {
        return kDateDomainEnd;
    }
    // Split to the nearest second, so a date a hair before a tick steps from that tick.
    DateTimeParts p = SplitDayNumber(d);
    if (step.unit == kSecond) {
        p.second = UpFromZero(p.second, n);
    } else if (step.unit == kMinute) {
        p.minute = UpFromZero(p.minute, n);
        p.second = 0;
    } else if (step.unit == kHour) {
        p.hour = UpFromZero(p.hour, n);
        p.minute = p.second = 0;
    } else if (step.unit == kDay) {
        p.hour = p.minute = p.second = 0;
        // A tick that would leave too short a gap before the 1st of the next month is dropped in
        // favour of that 1st: when two steps on lie past the month's end, go to the 1st.
        const double two_steps_on =
            DayNumberFromParts(p.year, p.month, UpFromOne(UpFromOne(p.day, n), n));
        const double next_month = DayNumberFromParts(p.year, p.month + 1, 1);
        if (two_steps_on >= next_month) {
            p.month += 1;
            p.day = 1;
        } else {
            p.day = UpFromOne(p.day, n);
        }
    } else if (step.unit == kMonth) {
        p.day = 1;
        p.hour = p.minute = p.second = 0;
        p.month = UpFromOne(p.month, n);
    } else {
        p.year = UpFromOne(p.year, n);
        p.month = p.day = 1;
        p.hour = p.minute = p.second = 0;
    }
    const double tick = DayNumberFromParts(p.year, p.month, p.day, p.hour, p.minute, p.second);
    return Formable(tick) ? tick : kDateDomainEnd;
}

std::vector<double> Ticks(double start, double end, const DateStep& step) {
    std::vector<double> ticks;
    double previous = start;
    double d = NextTick(start, step);
    while (d < end && d < kDateDomainEnd && d > previous && ticks.size() < kMostTicks) {
        ticks.push_back(d);
        previous = d;
        d = NextTick(d, step);
    }
    return ticks;
}

}  // namespace DateSteps
