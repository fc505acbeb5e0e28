// SENSIRION: conversion of the logger's raw sensor readings (SHT1x/SHT7x kind) to temperature,
// relative humidity and dew point. Every step is in double precision, in the data sheet's order.
#pragma once

#include "convert/Temperature.h"

namespace SENSIRION {

struct DecodedSample {
    double humidity = 0.0;       // %RH, at least 0.01, not limited above
    double temperature_c = 0.0;  // °C, uncorrected
    double dew_point_c = 0.0;
    double temperature_f = 0.0;
    double dew_point_f = 0.0;
};

// Raw temperature reading (14-bit SOT) to °C.
double RawToTemperature(int sot);
// The inverse on the rising branch: °C to the raw reading, not rounded. NaN where no real
// root exists (above about 1280.4 °C).
double TemperatureToRaw(double celsius);
// Dew point in °C (Magnus formula; ice constants below 0 °C).
double DewPoint(double celsius, double humidity);
// Raw temperature and humidity (12-bit SORH) to all five values.
DecodedSample DecodeSample(int sot, int sorh);

}  // namespace SENSIRION
