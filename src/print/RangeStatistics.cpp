// Range statistics text.
#include "print/RangeStatistics.h"

#include "common/Format.h"
#include "dataview/DataSetInfo.h"
#include "text/LangageSet.h"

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
        const ChannelExtremes e = FindExtremes(channel.values, first, last);
        const double average = ChannelAverage(channel.values, first, last);
        text += crlf + crlf + ColumnTitle(channel.kind) + crlf;
        text += MessageText(1) + u' ' + FormatNumber(channel.values[e.largest], number_pattern) +
                QStringLiteral(" - ") + FormatDate(data.dates[e.largest], date_pattern) + u' ' +
                crlf;
        text += MessageText(2) + u' ' + FormatNumber(channel.values[e.smallest], number_pattern) +
                QStringLiteral(" - ") + FormatDate(data.dates[e.smallest], date_pattern) + u' ' +
                crlf;
        text += MessageText(3) + u' ' + FormatNumber(average, number_pattern);
    }
    return text;
}
