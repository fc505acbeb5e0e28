// Sensor conversions: the known answers of the formulas, the branch of the dew-point constants,
// the inverse temperature conversion and the unit conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "convert/Sensirion.h"

namespace {

TEST(Sensirion, DecodeSampleKnownAnswers) {
    const struct {
        int sot, sorh;
        double rh, t, td, t_f, td_f;
        double rh_r, t_r, td_r, t_f_r, td_f_r;  // after RoundToHundredths
    } cases[] = {
        {6460, 1500, 50.449242, 24.994168, 13.984178, 76.989502, 57.171520, 50.45, 24.99, 13.98,
         76.99, 57.17},
        {7000, 2500, 80.884, 30.4, 26.744392, 86.72, 80.139906, 80.88, 30.4, 26.74, 86.72, 80.14},
        // Humidity raised to 0.01; ice constants below 0 °C.
        {0, 0, 0.01, -40.58, -100.615782, -41.044, -149.108407, 0.01, -40.58, -100.62, -41.04,
         -149.11},
        {3960, 2000, 61.518579, -0.184832, -5.949261, 31.667302, 21.291331, 61.52, -0.18, -5.95,
         31.67, 21.29},
        // Humidity above 100 is kept; the dew point lies above the temperature.
        {10000, 3000, 101.105, 60.22, 60.456235, 140.396, 140.821223, 101.1, 60.22, 60.46, 140.4,
         140.82},  // 101.105 × 100 is 10110.4999… in binary
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "SOT " << c.sot << " SORH " << c.sorh);
        const SENSIRION::DecodedSample s = SENSIRION::DecodeSample(c.sot, c.sorh);
        EXPECT_NEAR(s.humidity, c.rh, 5e-7);
        EXPECT_NEAR(s.temperature_c, c.t, 5e-7);
        EXPECT_NEAR(s.dew_point_c, c.td, 5e-7);
        EXPECT_NEAR(s.temperature_f, c.t_f, 5e-7);
        EXPECT_NEAR(s.dew_point_f, c.td_f, 5e-7);
        EXPECT_DOUBLE_EQ(RoundToHundredths(s.humidity), c.rh_r);
        EXPECT_DOUBLE_EQ(RoundToHundredths(s.temperature_c), c.t_r);
        EXPECT_DOUBLE_EQ(RoundToHundredths(s.dew_point_c), c.td_r);
        EXPECT_DOUBLE_EQ(RoundToHundredths(s.temperature_f), c.t_f_r);
        EXPECT_DOUBLE_EQ(RoundToHundredths(s.dew_point_f), c.td_f_r);
    }
}

TEST(Sensirion, DewPointConstantsSwitchAtZero) {
    // At exactly 0 °C the water constants hold, just below it the ice constants.
    const double water = 243.12 * (std::log(0.5) + 0) / (17.62 - std::log(0.5));
    EXPECT_DOUBLE_EQ(SENSIRION::DewPoint(0.0, 50), water);
    EXPECT_NEAR(SENSIRION::DewPoint(-1e-9, 50), -8.161559, 1e-6);
    EXPECT_DOUBLE_EQ(SENSIRION::DewPoint(20, 0), SENSIRION::DewPoint(20, 0.01));
}

TEST(Sensirion, TemperatureToRawInvertsRawToTemperature) {
    const std::pair<double, double> cases[] = {
        {25, 6460.58}, {35, 7460.42}, {15, 5464.71}, {-40.58, 0}};
    for (const auto& [celsius, raw] : cases) {
        EXPECT_NEAR(SENSIRION::TemperatureToRaw(celsius), raw, 0.005) << celsius;
    }
    for (double celsius : {-40.0, -10.0, 0.0, 25.0, 80.0, 274.0}) {
        const double raw = SENSIRION::TemperatureToRaw(celsius);
        const double a = -2e-8;
        const double back = (raw * 0.01 - 39.6) + (raw - 7000) * (raw - 7000) * a;
        EXPECT_NEAR(back, celsius, 1e-9) << celsius;
    }
    EXPECT_DOUBLE_EQ(SENSIRION::RawToTemperature(7000), 30.4);
    // No real root above about 1280.4 °C.
    EXPECT_TRUE(std::isnan(SENSIRION::TemperatureToRaw(1300)));
}

TEST(Temperature, UnitConversionsAndRounding) {
    EXPECT_EQ(FahrenheitToCelsius(95), 35.0);
    EXPECT_EQ(CelsiusToFahrenheit(15), 59.0);
    EXPECT_EQ(CelsiusToFahrenheit(15), 59.0);
    EXPECT_DOUBLE_EQ(CelsiusToFahrenheit(-40), -40.0);
    // The largest doubles convert to Celsius without overflowing.
    const double largest = std::numeric_limits<double>::max();
    EXPECT_DOUBLE_EQ(FahrenheitToCelsius(largest), largest / 9 * 5);
    EXPECT_DOUBLE_EQ(FahrenheitToCelsius(-largest), -largest / 9 * 5);
    const std::pair<double, double> rounding[] = {
        {0.125, 0.13}, {-0.125, -0.12}, {24.994168, 24.99}, {-40.585, -40.58},
        {0.0, 0.0},    {1.005, 1.0}};  // 1.005 is 1.00499… in binary; this rounding works on the
                                       // binary value
    for (const auto& [value, expected] : rounding) {
        EXPECT_DOUBLE_EQ(RoundToHundredths(value), expected) << value;
    }
}

}  // namespace
