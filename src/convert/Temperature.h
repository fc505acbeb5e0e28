// Unit conversions between degrees Celsius and Fahrenheit, and rounding of measured values. Every
// conversion between the two units is made here, so that the same value converts to the same
// digits wherever it is shown.
#pragma once

// t × 1.8 + 32.
double CelsiusToFahrenheit(double celsius);
// (f − 32) × 0.5555555555555556, the double nearest to 5/9: one rounding after the subtraction,
// and finite for every finite f (the factor is below 1, so even the largest doubles convert).
double FahrenheitToCelsius(double fahrenheit);
// ⌊x × 100 + 0.5⌋ / 100: halves go up, negatives included (−0.125 gives −0.12).
double RoundToHundredths(double value);
