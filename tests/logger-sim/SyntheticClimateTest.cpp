// The synthetic climate: its encoding decodes back through the PC's sensor formulas, and it
// moves smoothly from one second to the next.
#include <gtest/gtest.h>

#include <cmath>

#include "SyntheticClimate.h"
#include "common/DayNumber.h"
#include "convert/Sensirion.h"

namespace {

TEST(SyntheticClimate, EncodingDecodesToTheReading) {
    const ClimateReading cases[] = {{-20.0, 5.0}, {0.0, 50.0},  {21.37, 38.71},
                                    {25.0, 60.0}, {45.0, 95.0}, {60.0, 20.0}};
    for (const ClimateReading& reading : cases) {
        SCOPED_TRACE(testing::Message() << reading.temperature_c << " °C " << reading.humidity);
        // Every reading goes through Encode and back through the PC's own decoding, so a change to
        // either side shows up here.
        const RawReading raw = SyntheticClimate::Encode(reading);
        const SENSIRION::DecodedSample decoded = SENSIRION::DecodeSample(raw.sot, raw.sorh);
        // The round trip may differ by about a hundredth of a degree and a few hundredths of
        // humidity.
        EXPECT_NEAR(decoded.temperature_c, reading.temperature_c, 0.0051);
        EXPECT_NEAR(decoded.humidity, reading.humidity, 0.03);
    }
}

TEST(SyntheticClimate, SmoothAndWithinARoomsRange) {
    const double start = DayNumberFromParts(2024, 1, 15);
    double lowest = 100, highest = -100;
    ClimateReading previous = SyntheticClimate::At(start);
    // 7 * 24 * 60 = 10080 one-minute steps cover a week; minute / 1440.0 is the fraction of a day,
    // so minute 90 adds 0.0625.
    for (int minute = 1; minute <= 7 * 24 * 60; ++minute) {
        const ClimateReading now = SyntheticClimate::At(start + minute / 1440.0);
        // Between readings a minute apart, temperature moves less than 0.2 °C and humidity less
        // than 1.0.
        EXPECT_LT(std::fabs(now.temperature_c - previous.temperature_c), 0.2) << minute;
        EXPECT_LT(std::fabs(now.humidity - previous.humidity), 1.0) << minute;
        EXPECT_GE(now.humidity, 5.0);
        EXPECT_LE(now.humidity, 98.0);
        lowest = std::min(lowest, now.temperature_c);
        highest = std::max(highest, now.temperature_c);
        previous = now;
    }
    // A daily swing shows up in a week.
    EXPECT_GT(highest - lowest, 5.0);
    // The whole week stays between 5 and 35 °C, a room's range.
    EXPECT_GT(lowest, 5.0);
    EXPECT_LT(highest, 35.0);
}

}  // namespace
