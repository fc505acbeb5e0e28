// Option text readers of the simulator program.
#include "OptionText.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <cmath>

#include "common/DayNumber.h"

// Accepts one to three digits so "999s" still matches and is then rejected by the 1..255 range
// check, as is "0s"; surrounding blanks are trimmed first. For example, "5m" gives {minutes, 5},
// which is 300 seconds.
std::optional<LoggerInterval> ParseIntervalText(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,3})([sm])$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const int value = match.captured(1).toInt();
    if (value < 1 || value > 255) {
        return std::nullopt;
    }
    return LoggerInterval{match.captured(2) == u"m", value};
}

std::optional<FirmwareVersion> ParseFirmwareText(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})(?:\\.(\\d{1,2}))?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const int major = match.captured(1).toInt();
    // "2.1" is 2.10, as a decimal number.
    const QString fraction = match.captured(2).leftJustified(2, u'0');
    const int minor = fraction.toInt();
    if (major > 15 || minor > 15) {
        return std::nullopt;
    }
    return FirmwareVersion{major, minor};
}

// The pattern only checks the shape of the text.
std::optional<double> ParseDateTimeText(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})[ T](\\d{2}):(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    int v[6];
    for (int i = 0; i < 6; ++i) {
        v[i] = match.captured(i + 1).toInt();
    }
    // QDate and QTime reject what the pattern lets through, such as "2023-02-30" or hour 24.
    if (!QDate(v[0], v[1], v[2]).isValid() || !QTime(v[3], v[4], v[5]).isValid()) {
        return std::nullopt;
    }
    return DayNumberFromParts(v[0], v[1], v[2], v[3], v[4], v[5]);
}

// Returns nothing if there are not exactly four comma-separated parts or if any part is not a
// number.
std::optional<CorrectionValues> ParseCorrectionText(const QString& text) {
    const QStringList parts = text.split(u',');
    if (parts.size() != 4) {
        return std::nullopt;
    }
    int hundredths[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const double value = parts[i].trimmed().toDouble(&ok);
        // The negated comparison also rejects NaN. Each accepted value is rounded to hundredths,
        // so "5.004" becomes 500 and "99.99" becomes 9999.
        if (!ok || !(value >= 0.0) || value > 99.99) {
            return std::nullopt;
        }
        hundredths[i] = static_cast<int>(std::lround(value * 100));
    }
    // The text order is R5,R45,M5,M45 but the struct order is reference_low, measured_low,
    // reference_high, measured_high, so the indices are picked as 0, 2, 1, 3.
    return CorrectionValues{hundredths[0], hundredths[2], hundredths[1], hundredths[3]};
}
