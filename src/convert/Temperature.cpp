// Celsius/Fahrenheit conversions and hundredths rounding.
#include "convert/Temperature.h"

#include <cmath>

double CelsiusToFahrenheit(double celsius) {
    // No range check is made: NaN stays NaN and infinities stay infinite, as the arithmetic passes
    // them through.
    return celsius * 1.8 + 32.0;
}

double FahrenheitToCelsius(double fahrenheit) {
    return (fahrenheit - 32.0) * 0.5555555555555556;
}

double RoundToHundredths(double value) {
    // Floor gives a whole number n, so dividing yields the double nearest n/100, not an exact
    // hundredth.
    return std::floor(value * 100.0 + 0.5) / 100.0;
}
