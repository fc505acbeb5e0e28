// Small readers for reply texts: the data field, 1-based substrings and hexadecimal numbers.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// The data field of a reply: blanks trimmed from both ends (the CR stays), then the second piece
// when split at blanks, or the whole text when it holds no blank.
QString DataField(const QString& reply);

// The reading of a measurement reply: the hexadecimal digits of its second blank-separated
// piece, before the CR; none when there is no such piece or it is not a number.
std::optional<std::uint32_t> MeasurementReading(const QString& reply);

// n characters from 1-based position p (fewer at the end of the text, none past it).
QString Mid(const QString& text, qsizetype p, qsizetype n);

// The value of a text of hexadecimal digits (either case); no value when the text is empty,
// holds any other character, or has more than eight digits.
std::optional<std::uint32_t> HexValue(QStringView text);

// Digits of a number as upper-case hexadecimal, padded with "0" to width.
QString Hex(std::uint32_t value, int width);

// True when the text is a plain decimal number: optional sign, digits with an optional point,
// optional exponent; blanks around it allowed.
bool IsDecimalNumber(const QString& text);
