// The date axis steps: the choice of a step for a label width, the next grid date for each kind
// of step, and the walk along the grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/DayNumber.h"
#include "dataview/DataSetInfo.h"
#include "dataview/DateSteps.h"

namespace {

// Looks a step up by its own index field rather than by its position in the table, since the
// constants below name steps by that field. When no entry matches, the test is marked failed and a
// default step is returned so the remaining cases still run.
DateStep StepAt(int index) {
    for (const DateStep& step : DateSteps::Table()) {
        if (step.index == index) {
            return step;
        }
    }
    ADD_FAILURE() << "no step at index " << index;
    return {};
}

// Index fields of the table entries the cases use. Each must match an index that DateSteps::Table
// gives, or StepAt reports a failure.
constexpr int kOneSecond = 0;
constexpr int kThirtySeconds = 4;
constexpr int kFiveMinutes = 12;
constexpr int kOneHour = 20;
constexpr int kTwelveHours = 23;
constexpr int kOneDay = 30;
constexpr int kSevenDays = 32;
constexpr int kThreeMonths = 41;
constexpr int kOneYear = 50;
constexpr int kTenYears = 53;
constexpr int kTenThousandYears = 63;

// The chosen step must be strictly longer than the label width: a width of exactly one second
// gives index 1, not 0. A width of zero gives the first entry. When no entry is longer, as at
// exactly 10000 years or beyond, the last entry is expected.
TEST(DateSteps, ChooseStepTakesTheFirstEntryLongerThanOneLabel) {
    struct Case {
        const char* name;
        double label_days;
        int index;
    };
    const std::vector<Case> cases = {
        {"no width: one second", 0, 0},
        {"exactly one second: the next longer", DateSteps::kSecond, 1},
        {"thirty seconds: one minute, past the empty indices", 30 * DateSteps::kSecond, 10},
        {"one day: three days", 1, 31},
        {"500 years: 1000 years", 500 * 365, 60},
        {"just under 10000 years: the last entry", 9999 * 365, kTenThousandYears},
        {"exactly 10000 years: nothing longer, the last entry", 10000 * 365, kTenThousandYears},
        {"tens of thousands of years: the last entry", 50000 * 365, kTenThousandYears},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the index is compared, so the other fields of the chosen step are not checked here.
        EXPECT_EQ(DateSteps::ChooseStep(c.label_days).index, c.index);
    }
}

// Day steps are laid from the 1st of each month, as 1, 8, 15, 22. The cases expect a grid day to
// be kept only when one more step from it stays in the same month; otherwise the next tick is the
// 1st of the next month. From 30 January by 1 day, 31 January is passed over because 31 + 1 leaves
// January, giving 1 February. In a leap February 22 + 7 = 29 stays in the month, but in a common
// February it does not, so 1 March follows the 20th.
TEST(DateSteps, NextTick) {
    struct Case {
        const char* name;
        double from;
        int step_index;
        double expected;
    };
    const std::vector<Case> cases = {
        {"7 days from the 20th of a leap February: the 22nd", DayNumberFromParts(2024, 2, 20, 8),
         kSevenDays, DayNumberFromParts(2024, 2, 22)},
        {"7 days from the 20th of a common February: 1 March", DayNumberFromParts(2023, 2, 20, 8),
         kSevenDays, DayNumberFromParts(2023, 3, 1)},
        {"7 days from the 25th: the 1st of the next month", DayNumberFromParts(2024, 2, 25),
         kSevenDays, DayNumberFromParts(2024, 3, 1)},
        {"1 day when two steps on pass the month end: the 1st of the next month",
         DayNumberFromParts(2024, 1, 30), kOneDay, DayNumberFromParts(2024, 2, 1)},
        {"3 months from November: 1 January of the next year", DayNumberFromParts(2024, 11, 15),
         kThreeMonths, DayNumberFromParts(2025, 1, 1)},
        {"5 minutes from 10:07:30: 10:10:00", DayNumberFromParts(2024, 5, 1, 10, 7, 30),
         kFiveMinutes, DayNumberFromParts(2024, 5, 1, 10, 10, 0)},
        {"30 seconds across a minute", DayNumberFromParts(2024, 5, 1, 10, 7, 45), kThirtySeconds,
         DayNumberFromParts(2024, 5, 1, 10, 8, 0)},
        {"12 hours from the afternoon of a month's last day: next midnight",
         DayNumberFromParts(2024, 3, 31, 13), kTwelveHours, DayNumberFromParts(2024, 4, 1)},
        {"1 year: 1 January of the next year", DayNumberFromParts(2024, 6, 1), kOneYear,
         DayNumberFromParts(2025, 1, 1)},
        {"10 years count from year 1", DayNumberFromParts(2024, 6, 1), kTenYears,
         DayNumberFromParts(2031, 1, 1)},
        {"split to the nearest second before stepping",
         DayNumberFromParts(2024, 5, 1, 10, 5, 0) - 0.3 * DateSteps::kSecond, kFiveMinutes,
         DayNumberFromParts(2024, 5, 1, 10, 10, 0)},
        {"1 day from 2099-12-31: the domain end", DayNumberFromParts(2099, 12, 31), kOneDay,
         kDateDomainEnd},
        {"a year past 9999 cannot be formed: the domain end", DayNumberFromParts(2000, 6, 1),
         kTenThousandYears, kDateDomainEnd},
    };
    // Exact equality holds because both sides are built by DayNumberFromParts or are
    // kDateDomainEnd itself. The ten-year case counts from year 1, so the grid years are 2021,
    // 2031 and so on. In the rounding case, 10:05:00 less 0.3 s rounds back to 10:05:00, which is
    // on the five-minute grid, so the tick after it is 10:10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DateSteps::NextTick(c.from, StepAt(c.step_index)), c.expected);
    }
}

// Start and end are both excluded: from 10:00 to 13:00 by the hour, only 11:00 and 12:00 come
// back. A step that cannot reach a next grid date before the domain end yields no ticks at all.
TEST(DateSteps, Ticks) {
    struct Case {
        const char* name;
        double start;
        double end;
        DateStep step;
        std::vector<double> expected;
    };
    // With the hour left out, the lambda gives midnight of that day.
    const auto day = [](int y, int m, int d, int h = 0) { return DayNumberFromParts(y, m, d, h); };
    const std::vector<Case> cases = {
        {"7 days over a leap February",
         day(2024, 1, 31, 12),
         day(2024, 3, 25),
         StepAt(kSevenDays),
         {day(2024, 2, 1), day(2024, 2, 8), day(2024, 2, 15), day(2024, 2, 22), day(2024, 3, 1),
          day(2024, 3, 8), day(2024, 3, 15), day(2024, 3, 22)}},
        {"7 days over a common February: no 22nd in it",
         day(2023, 1, 31, 12),
         day(2023, 3, 25),
         StepAt(kSevenDays),
         {day(2023, 2, 1), day(2023, 2, 8), day(2023, 2, 15), day(2023, 3, 1), day(2023, 3, 8),
          day(2023, 3, 15), day(2023, 3, 22)}},
        {"3 months on the quarter starts",
         day(2023, 11, 15),
         day(2025, 1, 1),
         StepAt(kThreeMonths),
         {day(2024, 1, 1), day(2024, 4, 1), day(2024, 7, 1), day(2024, 10, 1)}},
        {"a tick on the end is left out",
         day(2024, 5, 1, 10),
         day(2024, 5, 1, 13),
         StepAt(kOneHour),
         {day(2024, 5, 1, 11), day(2024, 5, 1, 12)}},
        {"1 second carried into the next year",
         DayNumberFromParts(2024, 12, 31, 23, 59, 58),
         DayNumberFromParts(2025, 1, 1, 0, 0, 2),
         StepAt(kOneSecond),
         {DayNumberFromParts(2024, 12, 31, 23, 59, 59), day(2025, 1, 1),
          DayNumberFromParts(2025, 1, 1, 0, 0, 1)}},
        {"years stop at the domain end",
         day(2090, 6, 1),
         80000,
         StepAt(kOneYear),
         {day(2091, 1, 1), day(2092, 1, 1), day(2093, 1, 1), day(2094, 1, 1), day(2095, 1, 1),
          day(2096, 1, 1), day(2097, 1, 1), day(2098, 1, 1), day(2099, 1, 1)}},
        {"1 day from 2099-12-31: nothing before the domain end",
         day(2099, 12, 31),
         80000,
         StepAt(kOneDay),
         {}},
        {"a step that does not advance ends the walk",
         day(2024, 5, 1),
         day(2024, 5, 2),
         DateStep{-1, DateSteps::kSecond, 0},
         {}},
    };
    // The end of 80000 lies past the domain, so the year walk stops at 2099-01-01. The hand-made
    // step with index -1 is outside the table, and the walk must end empty rather than loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> ticks = DateSteps::Ticks(c.start, c.end, c.step);
        // Each listed case must stay under the bound, so a runaway walk is reported as such rather
        // than as a wrong list.
        EXPECT_LT(ticks.size(), DateSteps::kMostTicks) << "the walk ran on to its bound";
        EXPECT_EQ(ticks, c.expected);
    }
    // A walk longer than any picture (two days by the second) ends at the bound.
    EXPECT_EQ(DateSteps::Ticks(day(2024, 5, 1), day(2024, 5, 3), StepAt(kOneSecond)).size(),
              DateSteps::kMostTicks);
}

}  // namespace
