// Range statistics text.
#include "print/RangeStatistics.h"

#include "common/Format.h"
#include "dataview/ChannelStatistics.h"
#include "text/LangageSet.h"

namespace {

// What stands for a figure the range does not have (no value of it is a reading).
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
        // Only readings take part; a range without one has no figures.
        const ChannelStatistics s = StatisticsOf(channel.values, first, last);
        const auto extreme = [&](std::size_t i) {
            return s.found ? FormatNumber(channel.values[i], number_pattern) +
                                 QStringLiteral(" - ") + FormatDate(data.dates[i], date_pattern)
                           : kNoFigure;
        };
        text += crlf + crlf + ColumnTitle(channel.kind) + crlf;
        text += MessageText(1) + u' ' + extreme(s.largest) + u' ' + crlf;
        text += MessageText(2) + u' ' + extreme(s.smallest) + u' ' + crlf;
        text +=
            MessageText(3) + u' ' + (s.found ? FormatNumber(s.average, number_pattern) : kNoFigure);
    }
    return text;
}
