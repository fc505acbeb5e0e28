// Two-point correction: the known line, the identity cases and the inverse.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "convert/SorelCorrectionModule.h"

namespace {

TEST(SorelCorrectionModule, LineThroughTheTwoPoints) {
    SorelCorrectionModule m;
    const std::vector<double> values = {5.00, 45.00, 5.12, 44.87};
    m.SetReadValues(values);
    EXPECT_DOUBLE_EQ(m.Gain(), 1.0062893081761006);
    EXPECT_DOUBLE_EQ(m.Offset(), -0.15220125786163496);
    EXPECT_NEAR(m.ApplyCorrection(25), 25.005031, 5e-7);
    EXPECT_NEAR(m.ApplyCorrection(5.12), 5.00, 1e-12);
    EXPECT_NEAR(m.ApplyCorrection(44.87), 45.00, 1e-12);
    EXPECT_NEAR(m.RemoveCorrection(25), 24.995, 1e-12);
    EXPECT_NEAR(m.RemoveCorrection(m.ApplyCorrection(-12.3)), -12.3, 1e-12);
    EXPECT_EQ(m.ReadValues(), (std::array<double, 4>{5.00, 45.00, 5.12, 44.87}));
}

TEST(SorelCorrectionModule, UnusableValuesGiveTheIdentity) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<double>> cases = {
        {0, 0, 0, 0},                // nothing read
        {5, 45, 20, 20},             // equal measured values
        {5, 45},                     // fewer than four values: the missing ones count as 0
        {},                          //
        {5, nan, 5.12, 44.87},       // not a number
        {5, 5, 5.12, 44.87},         // gain 0 would make the inverse divide by zero
        {1e308, -1e308, 0, 1e-300},  // gain overflows
    };
    for (const auto& values : cases) {
        SorelCorrectionModule m;
        m.SetReadValues(
            std::vector<double>{1.0, 2.0, 3.0, 5.0});  // a usable line first, to see it replaced
        m.SetReadValues(values);
        EXPECT_EQ(m.Gain(), 1.0);
        EXPECT_EQ(m.Offset(), 0.0);
        EXPECT_EQ(m.ApplyCorrection(25.01), 25.01);
        EXPECT_EQ(m.RemoveCorrection(25.01), 25.01);
    }
    SorelCorrectionModule short_list;
    short_list.SetReadValues(std::vector<double>{5.0, 45.0});
    EXPECT_EQ(short_list.ReadValues(), (std::array<double, 4>{5.0, 45.0, 0.0, 0.0}));
}

TEST(SorelCorrectionModule, ResetForgetsTheLine) {
    SorelCorrectionModule m;
    m.SetReadValues(std::vector<double>{5.00, 45.00, 5.12, 44.87});
    m.Reset();
    EXPECT_EQ(m.Gain(), 1.0);
    EXPECT_EQ(m.Offset(), 0.0);
    EXPECT_EQ(m.ReadValues(), (std::array<double, 4>{}));
}

}  // namespace
