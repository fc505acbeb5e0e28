// The words and figures of a temperature-record report, shared by the PDF and by the analysis
// keys of `varnel-cli inspect --json`, so that both show the same digits: values to hundredths
// (rounded half away from zero on their decimal value, as FormatNumber rounds), times as
// hh:mm:ss in whole seconds, shares as percentages to hundredths, dates in the program's
// "yyyy/mm/dd hh:nn:ss".
#pragma once

#include <QString>
#include <optional>

#include "dataview/RecordAnalysis.h"

namespace ReportTexts {

// A catalogue text in the report's language (Language as int).
QString Text(int language, int key);

// What the report prints for a figure that is not a number (or not finite): "—", never 0.
QString NoFigure();

// A value or a spread as the report prints it: "23.45"; NoFigure() when not finite.
QString Figure(double value);
// The number Figure shows, for JSON: 23.45; NaN when not finite (JSON null).
double RoundedFigure(double value);

// A limit as it was given: at least two decimals, and as many more as its digits need (up to 15
// significant digits): "8.00", "7.999", "-12.125"; NoFigure() when not finite.
QString LimitFigure(double value);

// A time in whole seconds (rounded half up) as hh:mm:ss; the hours grow past 24: "123:04:05".
QString Duration(double seconds);
// Seconds to the millisecond, for JSON; NaN when not finite.
double RoundedSeconds(double seconds);

// A share of the counted time (0..1) as a percentage to hundredths: "12.34%", and its number
// (NaN when not finite).
QString Percent(double share);
double RoundedPercent(double share);

// A day number in the program's date pattern, "2026/12/13 11:04:38".
QString DateText(double day_number);

// An optional limit as the report prints it: its LimitFigure, or the word for none.
QString LimitText(int language, const std::optional<double>& limit);

// The verdict in words, and its key for scripts: "within", "out" or "none".
QString VerdictText(int language, LimitVerdict verdict);
QString VerdictKey(LimitVerdict verdict);

// The name of a kind of data (download, real time, file) in the report's language.
QString KindName(int language, int data_form_type);

}  // namespace ReportTexts
