// Unit conversions between degrees Celsius and Fahrenheit, and rounding of measured values.
#pragma once

// t × 1.8 + 32.
double CelsiusToFahrenheit(double celsius);
// (f − 32) × 0.5555555555555556, the double nearest to 5/9.
double FahrenheitToCelsius(double fahrenheit);
// ⌊x × 100 + 0.5⌋ / 100: halves go up, negatives included (−0.125 gives −0.12).
double RoundToHundredths(double value);
