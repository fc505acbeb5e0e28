// Readers for the simulator's option texts: intervals ("10s", "5m"), firmware versions ("2.0",
// "0.01") and date-times ("2024-01-15 10:30:00").
#pragma once

#include <QString>
#include <optional>

#include "LoggerFirmware.h"

// A number 1..255 followed by "s" (seconds) or "m" (minutes).
std::optional<LoggerInterval> ParseIntervalText(const QString& text);
// major.minor read as a decimal number with the minor part in hundredths, so "2.0" is 2/0,
// "0.01" is 0/1 and "1.10" is 1/10; each part must fit one hexadecimal digit (0..15).
std::optional<FirmwareVersion> ParseFirmwareText(const QString& text);
// "YYYY-MM-DD hh:mm:ss" (a "T" may stand for the blank), a real calendar date; the day number.
std::optional<double> ParseDateTimeText(const QString& text);
// Four decimal temperatures "R5,R45,M5,M45" in 0.00..99.99: references and measured values of
// the 5 °C and 45 °C points.
std::optional<CorrectionValues> ParseCorrectionText(const QString& text);
