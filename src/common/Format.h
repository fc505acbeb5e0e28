// Formatting of day numbers and numbers with the catalogue's patterns, and the data file's
// general date-time text with its reader.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <string_view>

// Applies a date pattern: yyyy four-digit year, yy two-digit year, mm two-digit month, dd day, hh
// hour (24-hour clock), nn minute, ss second; every other character stands for itself.
QString FormatDate(double day_number, QStringView pattern);

// Applies a number pattern such as "0", "0.0" or "0.00": each 0 is a digit always shown. The
// value is rounded half away from zero on its decimal value (15 significant digits), so 2.675
// gives "2.68" under "0.00". A value that rounds to zero has no sign. Not-finite values give "".
QString FormatNumber(double value, QStringView pattern);

// Rounded to one decimal: formatted with "0.0" and read back (halves away from zero).
double RoundToTenths(double value);

// The general date-time text of data files: "2019/01/11 9:05:00" (hour not padded); a time of
// exactly midnight gives the date alone, "2019/01/11".
QString GeneralDateText(double day_number);

// Reads a general date-time text: "yyyy/m/d", optionally followed by a blank and "h:mm" or
// "h:mm:ss"; "-" may separate the date too. Blanks around the text are ignored. Any other text,
// or a part out of range (month 13, 31 April, hour 24, minute 60), gives no value.
std::optional<double> ParseGeneralDateText(std::string_view text);
std::optional<double> ParseGeneralDateText(QStringView text);
