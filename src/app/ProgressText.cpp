// Percent text, bar fill and message lines of the progress window.
#include "app/ProgressText.h"

#include <algorithm>
#include <cmath>

#include "common/Format.h"
#include "text/LangageSet.h"

QString ProgressPercentText(double rate) {
    // MessageText 11 is the whole-number pattern "0".
    return FormatNumber(rate, MessageText(11)) + u'%';
}

double ProgressBarFill(double rate) {
    if (!(rate >= 1.0)) {
        return 0.0;
    }
    return std::min(rate, 100.0) / 100.0;
}

QString ProgressMessageLines(const QString& message) {
    return QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
