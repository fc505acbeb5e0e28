// Sensor formulas with the data sheet's coefficients and a quadratic temperature term.
#include "convert/Sensirion.h"

#include <cmath>

namespace SENSIRION {
namespace {

constexpr double d1 = -39.6;
constexpr double d2 = 0.01;
constexpr double q = -2e-8;
constexpr double S0 = 7000;
constexpr double c1 = -4;
constexpr double c2 = 0.0405;
constexpr double c3 = -2.8e-6;
constexpr double t1 = 0.01;
constexpr double t2 = 0.00008;
constexpr double RHmin = 0.01;
constexpr double TnWater = 243.12;
constexpr double mWater = 17.62;
constexpr double TnIce = 272.62;
constexpr double mIce = 22.46;

}  // namespace

// A straight line in the raw reading plus a square term centred on S0. At 7000 the square
// vanishes: 7000 * 0.01 - 39.6 = 30.4 °C.
double RawToTemperature(int sot) {
    const double s = sot;
    const double centred = s - S0;
    return (s * d2 + d1) + centred * centred * q;
}

// Solves a*s^2 + b*s + c = celsius, the expanded form of RawToTemperature. Since a < 0, the '+'
// root is the rising branch. For 30.4 °C the discriminant is 1e-4, its root 0.01, and s =
// (-0.01028 + 0.01) / (-4e-8) = 7000.
double TemperatureToRaw(double celsius) {
    const double a = q;
    const double b = d2 - 2 * q * S0;
    const double c = q * (S0 * S0) + d1;
    const double discriminant = b * b - 4 * a * (c - celsius);
    // Written as a negation so that a NaN discriminant, for instance from a NaN input, also gives
    // NaN.
    if (!(discriminant >= 0)) {
        return std::nan("");
    }
    return (-b + std::sqrt(discriminant)) / (2 * a);
}

double DewPoint(double celsius, double humidity) {
    const bool ice = celsius < 0;
    const double tn = ice ? TnIce : TnWater;
    const double m = ice ? mIce : mWater;
    // The floor at 0.01 %RH keeps the logarithm finite.
    if (humidity < RHmin) {
        humidity = RHmin;
    }
    const double h = std::log(humidity / 100) + m * celsius / (tn + celsius);
    return tn * h / (m - h);
}

DecodedSample DecodeSample(int sot, int sorh) {
    DecodedSample out;
    const double s = sorh;
    out.temperature_c = RawToTemperature(sot);
    const double linear = (s * c2 + c1) + s * s * c3;
    // The linear humidity is compensated for temperature away from 25 °C, growing with the raw
    // reading.
    double humidity = linear + (s * t2 + t1) * (out.temperature_c - 25);
    // The same floor as DewPoint, so the stored humidity and the dew point agree.
    if (humidity < RHmin) {
        humidity = RHmin;
    }
    out.humidity = humidity;
    out.dew_point_c = DewPoint(out.temperature_c, humidity);
    out.temperature_f = CelsiusToFahrenheit(out.temperature_c);
    out.dew_point_f = CelsiusToFahrenheit(out.dew_point_c);
    return out;
}

}  // namespace SENSIRION
