// LoggerRanges: what the logger measures, by value kind, and so what a limit may be. A
// temperature limit outside the sensor's range is never reached by a sample and, as an alarm, is
// not what the logger's alarm word would hold (it would be cut to the word's ends without a
// word); a humidity limit outside 0..100 %RH means nothing. With it, the check of a pair of
// limits that every place taking limits shares: the report dialog, the setup dialog and the
// command line.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "text/LangageSet.h"

namespace LoggerRanges {

struct Range {
    double low = 0.0;
    double high = 0.0;

    bool Holds(double value) const { return value >= low && value <= high; }
};

// The sensor's temperature range in °C; the alarms take limits in it.
inline constexpr Range kTemperatureC{-40.0, 125.0};
// Relative humidity, %RH.
inline constexpr Range kHumidity{0.0, 100.0};
// Dew point in °C: down to what the formulas give for the driest air the sensor reads.
inline constexpr Range kDewPointC{-100.0, 125.0};

// The range of a value kind (kKindTemperatureC .. kKindDewPointF), in that kind's unit; nothing
// for a kind without one.
std::optional<Range> RangeOf(int kind);
// The range of the logger's temperature alarms in the unit in force (0 °C, 1 °F).
Range AlarmRange(std::uint8_t temp_mode);

// What is wrong with a pair of limits, if anything. Either limit may be missing (not checked).
enum class PairFault { None, UpperOutside, LowerOutside, UpperBelowLower };
// min_gap: how far the upper must lie above the lower; 0 lets them be equal.
PairFault CheckPair(const Range& range, std::optional<double> upper, std::optional<double> lower,
                    double min_gap = 0.0);

// The texts, in the language given (the command line's may differ from the one in force).
// field: what the user typed the value into; unit: put after each end of the range (empty when
// the field's name carries it).
QString OutsideText(const QString& field, const Range& range, const QString& unit,
                    int language = CurrentLanguage());
// upper_text, lower_text: each limit named with its value; min_gap above 0 says how far apart
// they must be.
QString BelowText(const QString& upper_text, const QString& lower_text, double min_gap,
                  const QString& unit, int language = CurrentLanguage());
// A limit as the texts show it: one decimal (the alarms' resolution), more only when given.
QString ValueText(double value);

}  // namespace LoggerRanges
