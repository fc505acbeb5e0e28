// The logger's ranges by value kind and the check of a pair of limits.
#include "protocol/LoggerRanges.h"

#include <QLocale>
#include <cmath>

#include "common/DataSet.h"
#include "common/TempMode.h"
#include "convert/Temperature.h"
#include "text/LangageSet.h"

namespace LoggerRanges {

namespace {

// Catalogue numbers of the three texts below, passed to MessageText with the language.
constexpr int kOutsideText = 277;
constexpr int kBelowText = 278;
constexpr int kGapText = 279;

// Compared to a tenth of a degree, a difference of binary rounding is no difference.
constexpr double kTolerance = 1e-9;

Range InFahrenheit(const Range& celsius) {
    return Range{CelsiusToFahrenheit(celsius.low), CelsiusToFahrenheit(celsius.high)};
}

}  // namespace

// The Fahrenheit kinds are converted from the °C ranges at each call, so the two units always
// describe the same limits. A kind not listed has no range, and callers get nothing to check
// against.
std::optional<Range> RangeOf(int kind) {
    switch (kind) {
        case kKindTemperatureC:
            return kTemperatureC;
        case kKindTemperatureF:
            return InFahrenheit(kTemperatureC);
        case kKindHumidity:
            return kHumidity;
        case kKindDewPointC:
            return kDewPointC;
        case kKindDewPointF:
            return InFahrenheit(kDewPointC);
        default:
            return std::nullopt;
    }
}

// Any mode other than kFahrenheit gets the °C range.
Range AlarmRange(std::uint8_t temp_mode) {
    return temp_mode == kFahrenheit ? InFahrenheit(kTemperatureC) : kTemperatureC;
}

// The checks run in order and the first fault wins. With the °C range, upper 130 and lower 150
// give UpperOutside, not UpperBelowLower. With upper 30, lower 30 and min_gap 0, 0 < -1e-9 is
// false, so the pair passes.
PairFault CheckPair(const Range& range, std::optional<double> upper, std::optional<double> lower,
                    double min_gap) {
    if (upper && !range.Holds(*upper)) {
        return PairFault::UpperOutside;
    }
    if (lower && !range.Holds(*lower)) {
        return PairFault::LowerOutside;
    }
    if (upper && lower && *upper - *lower < min_gap - kTolerance) {
        return PairFault::UpperBelowLower;
    }
    return PairFault::None;
}

// 25 gives "25.0", since "25.0" reads back as 25. 7.999 gives "8.0", which reads back 0.001 away,
// so the shortest form "7.999" is used instead.
QString ValueText(double value) {
    const QString tenths = QString::number(value, 'f', 1);
    // A value typed with more digits keeps them: 7.999 is not 8.0.
    return std::abs(tenths.toDouble() - value) < kTolerance
               ? tenths
               : QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString OutsideText(const QString& field, const Range& range, const QString& unit, int language) {
    return MessageText(language, kOutsideText)
        .arg(field, ValueText(range.low) + unit, ValueText(range.high) + unit);
}

// A positive gap picks the text that also states the gap, such as "0.5" with the unit after it. A
// gap of 0 or less picks the plain text.
QString BelowText(const QString& upper_text, const QString& lower_text, double min_gap,
                  const QString& unit, int language) {
    if (min_gap > 0) {
        return MessageText(language, kGapText)
            .arg(upper_text, lower_text, ValueText(min_gap) + unit);
    }
    return MessageText(language, kBelowText).arg(upper_text, lower_text);
}

}  // namespace LoggerRanges
