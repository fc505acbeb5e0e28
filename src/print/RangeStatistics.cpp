// Range statistics text.
#include "print/RangeStatistics.h"

#include <cmath>

#include "common/Format.h"
#include "dataview/DataSetInfo.h"
#include "text/LangageSet.h"

namespace {

// What stands for a figure the range does not have (every value missing).
const QString kNoFigure = QStringLiteral("—");

}  // namespace

QString RangeStatisticsText(const DataSet& data, std::size_t first, std::size_t last) {
    QString text;
    if (data.dates.empty() || first > last) {
        return text;
    }
    last = std::min(last, data.dates.size() - 1);
    const QString crlf = QStringLiteral("\r\n");
    const QString date_pattern = MessageText(25);
    const QString number_pattern = MessageText(13);
    for (const DataChannel& channel : data.channels) {
        if (channel.values.size() <= last) {
            continue;
        }
        // Missing values take no part; a range without a value has no figures.
        const ChannelExtremes e = FindExtremes(channel.values, first, last);
        const double average = ChannelAverage(channel.values, first, last);
        const auto extreme = [&](std::size_t i) {
            return e.found ? FormatNumber(channel.values[i], number_pattern) +
                                 QStringLiteral(" - ") + FormatDate(data.dates[i], date_pattern)
                           : kNoFigure;
        };
        text += crlf + crlf + ColumnTitle(channel.kind) + crlf;
        text += MessageText(1) + u' ' + extreme(e.largest) + u' ' + crlf;
        text += MessageText(2) + u' ' + extreme(e.smallest) + u' ' + crlf;
        text += MessageText(3) + u' ' +
                (std::isfinite(average) ? FormatNumber(average, number_pattern) : kNoFigure);
    }
    return text;
}
