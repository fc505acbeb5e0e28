// Day numbers: known dates, calendar carries and rounding to the nearest second.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/DayNumber.h"

namespace {

struct DateCase {
    int y, mo, d, h, mi, s;
    double day_number;
};

TEST(DayNumber, KnownDatesAndCarries) {
    const DateCase cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},
        {1900, 1, 1, 0, 0, 0, 2.0},
        {2019, 1, 11, 0, 0, 0, 43476.0},
        {2019, 1, 11, 12, 0, 0, 43476.5},
        {2019, 1, 11, 6, 0, 0, 43476.25},
        {2019, 4, 31, 0, 0, 0, 43586.0},  // 31 April is 1 May
        {2019, 5, 1, 0, 0, 0, 43586.0},
        {2019, 13, 1, 0, 0, 0, 43831.0},  // month 13 is January of the next year
        {2020, 1, 1, 0, 0, 0, 43831.0},
        {2020, 3, 0, 0, 0, 0, 43890.0},  // day 0 is the last day of February (leap year)
        {2020, 2, 29, 0, 0, 0, 43890.0},
        {2019, 1, 11, 23, 59, 60, 43477.0},  // second 60 carries into the next day
        {2019, 1, 11, 24, 0, 0, 43477.0},
        {1899, 12, 29, 6, 0, 0, -1.25},  // before the epoch the time stays a positive fraction
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":"
                                        << c.mi << ":" << c.s);
        EXPECT_DOUBLE_EQ(DayNumberFromParts(c.y, c.mo, c.d, c.h, c.mi, c.s), c.day_number);
    }
}

TEST(DayNumber, SplitRoundsToNearestSecond) {
    const double ten_oclock = DayNumberFromParts(2019, 1, 11, 10, 0, 0);
    // 10:00:00 + 5 × 1 s built by repeated addition lands a hair below 10:00:05.
    double stepped = ten_oclock;
    for (int i = 0; i < 5; ++i) {
        stepped += 1.0 / 86400.0;
    }
    EXPECT_EQ(SplitDayNumber(stepped), (DateTimeParts{2019, 1, 11, 10, 0, 5}));
    EXPECT_EQ(SplitDayNumber(ten_oclock + 0.4 / 86400), (DateTimeParts{2019, 1, 11, 10, 0, 0}));
    EXPECT_EQ(SplitDayNumber(ten_oclock + 0.6 / 86400), (DateTimeParts{2019, 1, 11, 10, 0, 1}));
    // Half a second before midnight rounds into the next day.
    EXPECT_EQ(SplitDayNumber(DayNumberFromParts(2019, 12, 31) - 0.3 / 86400),
              (DateTimeParts{2019, 12, 31, 0, 0, 0}));
    EXPECT_EQ(SplitDayNumber(DayNumberFromParts(2020, 1, 1) - 0.6 / 86400),
              (DateTimeParts{2019, 12, 31, 23, 59, 59}));
    EXPECT_EQ(SplitDayNumber(-1.25), (DateTimeParts{1899, 12, 29, 6, 0, 0}));
}

TEST(DayNumber, RoundTripOverManyDates) {
    for (int year : {1900, 1999, 2000, 2019, 2024, 2099}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day : {1, 15, 28}) {
                const DateTimeParts p{
                    year, month, day, (day * 7) % 24, (month * 11) % 60, (year + day) % 60};
                const double n =
                    DayNumberFromParts(p.year, p.month, p.day, p.hour, p.minute, p.second);
                ASSERT_EQ(SplitDayNumber(n), p);
            }
        }
    }
}

TEST(DayNumber, NonsenseValuesGiveTheZeroDate) {
    for (double v : {std::nan(""), 1e300, -1e300, std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(SplitDayNumber(v), DateTimeParts{});
    }
}

TEST(DayNumber, QDateTimeBothWays) {
    const QDateTime t(QDate(2019, 1, 11), QTime(10, 20, 30));
    const double n = DayNumberFromQDateTime(t);
    EXPECT_DOUBLE_EQ(n, DayNumberFromParts(2019, 1, 11, 10, 20, 30));
    EXPECT_EQ(QDateTimeFromDayNumber(n), t);
}

}  // namespace
