// The numeric value of the start of a text, the way a user-typed or stored number is read:
// blanks are ignored, then an optional sign, digits, "." and digits, and an optional exponent.
#pragma once

#include <QStringView>
#include <string_view>

// "12.5x" gives 12.5, " -5" gives -5, "1 2" gives 12, "abc" and "" give 0. A huge exponent gives
// an infinite value, which callers that need a finite number must check.
double LeadingNumber(std::string_view text);
double LeadingNumber(QStringView text);

// Rounds to the nearest whole number, halves to the even one (2.5 gives 2, 3.5 gives 4).
double RoundHalfEven(double value);
