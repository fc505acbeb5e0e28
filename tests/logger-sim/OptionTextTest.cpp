// The simulator's option texts: intervals, firmware versions, date-times, correction values.
#include <gtest/gtest.h>

#include "OptionText.h"
#include "common/DayNumber.h"

namespace {

// A number from 1 to 255 followed by s for seconds or m for minutes is the only shape accepted;
// the flag in LoggerInterval is true for minutes.
TEST(OptionText, Intervals) {
    EXPECT_EQ(ParseIntervalText("10s"), (LoggerInterval{false, 10}));
    EXPECT_EQ(ParseIntervalText("5m"), (LoggerInterval{true, 5}));
    EXPECT_EQ(ParseIntervalText("255m"), (LoggerInterval{true, 255}));
    // Rejected in turn: empty, zero, one past 255, no unit, an unknown unit, a unit with no
    // number, a sign, and a fraction.
    for (const char* bad : {"", "0s", "256s", "10", "10h", "m", "-5s", "1.5m"}) {
        EXPECT_FALSE(ParseIntervalText(bad).has_value()) << bad;
    }
}

TEST(OptionText, FirmwareVersionsReadAsDecimalNumbers) {
    // The part after the point reads as a decimal fraction, so one digit stands for tens: "2.1" is
    // 2.10, minor 10, while "0.01" is minor 1; no point means minor 0.
    const std::pair<const char*, FirmwareVersion> cases[] = {{"2.0", {2, 0}},  {"2", {2, 0}},
                                                             {"0.01", {0, 1}}, {"1.10", {1, 10}},
                                                             {"2.1", {2, 10}}, {"15.15", {15, 15}}};
    for (const auto& [text, version] : cases) {
        EXPECT_EQ(ParseFirmwareText(text), version) << text;
    }
    // Each part must be 0..15, so "2.5" fails because it reads as minor 50; more than two digits
    // after the point also fail.
    for (const char* bad : {"", "16.0", "2.16", "2.5", "a.b", "2.001"}) {
        EXPECT_FALSE(ParseFirmwareText(bad).has_value()) << bad;
    }
}

TEST(OptionText, DateTimes) {
    EXPECT_EQ(ParseDateTimeText("2024-01-15 10:30:05"), DayNumberFromParts(2024, 1, 15, 10, 30, 5));
    // A T between date and time is taken as well as a space.
    EXPECT_EQ(ParseDateTimeText("2024-02-29T23:59:59"),
              DayNumberFromParts(2024, 2, 29, 23, 59, 59));
    // Rejected: a leap day in a non-leap year, hour 24, a one-digit month, and a date with no
    // time.
    for (const char* bad :
         {"", "2023-02-29 00:00:00", "2024-01-15 24:00:00", "2024-1-15 10:00:00", "2024-01-15"}) {
        EXPECT_FALSE(ParseDateTimeText(bad).has_value()) << bad;
    }
}

TEST(OptionText, CorrectionValuesInReadOrder) {
    EXPECT_EQ(ParseCorrectionText("5.00,45.00,5.12,44.87"), CorrectionValues{});
    // Values are kept in hundredths and the second and third trade places: text 1,2,3,4 gives 100,
    // 300, 200, 400.
    EXPECT_EQ(ParseCorrectionText("1,2,3,4"), (CorrectionValues{100, 300, 200, 400}));
    // 100 is past the 99.99 limit, and three values are one too few.
    for (const char* bad : {"", "1,2,3", "1,2,3,100", "1,2,3,-1", "1,2,3,x"}) {
        EXPECT_FALSE(ParseCorrectionText(bad).has_value()) << bad;
    }
}

}  // namespace
