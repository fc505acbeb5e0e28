// The report's figures and words, one set of rules for the PDF and for inspect --json.
#include "print/ReportTexts.h"

#include <cmath>
#include <limits>

#include "common/Format.h"
#include "text/LangageSet.h"

namespace ReportTexts {

namespace {

// Catalogue keys of the report's words.
constexpr int kNone = 366;
// Keys of the verdict words and of the word for no limits, read through Text in the report's
// language.
constexpr int kWithin = 380;
constexpr int kOut = 381;
constexpr int kNoLimits = 382;
// KindName adds the data form type to this key.
constexpr int kFirstKindName = 353;  // download, real time and file follow in that order
// The program's date-time pattern, "yyyy/mm/dd hh:nn:ss".
constexpr int kDatePattern = 25;

const QString& FigurePattern() {
    // Two decimals; LimitFigure grows a copy of this pattern one zero at a time.
    static const QString pattern = QStringLiteral("0.00");
    return pattern;
}

}  // namespace

QString Text(int language, int key) {
    return MessageText(language, key);
}

QString NoFigure() {
    return QStringLiteral("—");
}

QString Figure(double value) {
    // A non-finite value prints as the dash, so NaN or infinity never reaches FormatNumber.
    return std::isfinite(value) ? FormatNumber(value, FigurePattern()) : NoFigure();
}

double RoundedFigure(double value) {
    // The formatted text is parsed back, so the JSON number carries exactly the digits the PDF
    // prints.
    return std::isfinite(value) ? FormatNumber(value, FigurePattern()).toDouble()
                                : std::numeric_limits<double>::quiet_NaN();
}

QString LimitFigure(double value) {
    if (!std::isfinite(value)) {
        return NoFigure();
    }
    // The fewest decimals, from two on, whose text reads back as the value does to 15 digits.
    const double wanted = QString::number(value, 'g', 15).toDouble();
    QString pattern = FigurePattern();
    for (int decimals = 2; decimals <= 20; ++decimals) {
        const QString text = FormatNumber(value, pattern);
        if (text.toDouble() == wanted) {
            return text;
        }
        pattern += u'0';
    }
    // Reached only when no pattern of up to 20 decimals reads back as the value.
    return QString::number(value, 'g', 15);
}

QString Duration(double seconds) {
    // Negative or non-finite times count as zero; adding 0.5 before flooring rounds halves up, so
    // 3725.6 s becomes 3726 s, "01:02:06".
    const auto whole = std::isfinite(seconds) && seconds > 0
                           ? static_cast<long long>(std::floor(seconds + 0.5))
                           : 0LL;
    // A width of 2 is a minimum, so the hours field widens past 99.
    return QStringLiteral("%1:%2:%3")
        .arg(whole / 3600, 2, 10, QLatin1Char('0'))
        .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

double RoundedSeconds(double seconds) {
    // Three decimals give the millisecond.
    return std::isfinite(seconds) ? FormatNumber(seconds, u"0.000").toDouble()
                                  : std::numeric_limits<double>::quiet_NaN();
}

QString Percent(double share) {
    // A share of 0.1234 becomes 12.34 and prints as "12.34%".
    return Figure(share * 100.0) + u'%';
}

double RoundedPercent(double share) {
    return RoundedFigure(share * 100.0);
}

QString DateText(double day_number) {
    return FormatDate(day_number, MessageText(kDatePattern));
}

QString LimitText(int language, const std::optional<double>& limit) {
    // An empty optional prints the catalogue word for none instead of a figure.
    return limit ? LimitFigure(*limit) : Text(language, kNone);
}

QString VerdictText(int language, LimitVerdict verdict) {
    switch (verdict) {
        case LimitVerdict::kWithinLimits:
            return Text(language, kWithin);
        case LimitVerdict::kOutOfLimits:
            return Text(language, kOut);
        case LimitVerdict::kNoLimits:
            break;
    }
    // kNoLimits, and any value outside the three named verdicts, falls through to the no-limits
    // word.
    return Text(language, kNoLimits);
}

QString VerdictKey(LimitVerdict verdict) {
    switch (verdict) {
        case LimitVerdict::kWithinLimits:
            return QStringLiteral("within");
        case LimitVerdict::kOutOfLimits:
            return QStringLiteral("out");
        case LimitVerdict::kNoLimits:
            break;
    }
    // As in VerdictText, anything but the two other verdicts gives "none".
    return QStringLiteral("none");
}

QString KindName(int language, int data_form_type) {
    if (data_form_type < kDownloadedData || data_form_type > kFileData) {
        // An unknown data form type gives an empty name instead of an unrelated catalogue text.
        return QString();
    }
    return Text(language, kFirstKindName + data_form_type);
}

}  // namespace ReportTexts
