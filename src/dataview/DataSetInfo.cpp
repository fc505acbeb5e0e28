// Data window rules that need no window.
#include "dataview/DataSetInfo.h"
#include "text/InfoTexts.h"

#include <algorithm>
#include <cmath>

#include "common/Format.h"
#include "text/LangageSet.h"

void ClampDates(std::vector<double>& dates) {
    double largest = 0.0;
    for (double& d : dates) {
        // A date that is not a number is taken as the lowest possible one.
        d = std::isnan(d) ? 0.0 : std::clamp(d, 0.0, kDateDomainEnd);
        largest = std::max(largest, d);
        d = largest;
    }
}

DataSet WindowDataSet(DataSet data) {
    ClampDates(data.dates);
    if (!data.dates.empty()) {
        data.hard_stat[HardStatusField::FirstRecordTime] = FieldValue::DateTime(data.dates.front());
        data.hard_stat[HardStatusField::LastRecordTime] = FieldValue::DateTime(data.dates.back());
    }
    data.hard_stat[HardStatusField::RecordCount] =
        FieldValue::Integer(static_cast<std::int64_t>(data.dates.size()));
    return data;
}

QString DataCaption(int data_form_type, const HardStatus& info) {
    if (data_form_type == kFileData) {
        return DataKindName(kFileData) + QStringLiteral(" - \"") +
               info[HardStatusField::DataFileName].ToText() + u'"';
    }
    const auto texts = InfoTexts(info, 0);
    return DataKindName(data_form_type) + QStringLiteral(" - ") + InfoFieldLabel(0) + u':' +
           texts[0] + u' ' + InfoFieldLabel(1) + u':' + texts[1];
}

QString DefaultFileName(const HardStatus& info) {
    const FieldValue& first = info[HardStatusField::FirstRecordTime];
    return InfoTexts(info, 0)[0] + u'_' +
           (first.IsEmpty() ? QString() : FormatDate(first.ToReal(), u"yymmdd_hhnnss"));
}

ChannelExtremes FindExtremes(const std::vector<double>& values, std::size_t first,
                             std::size_t last) {
    ChannelExtremes e{first, first};
    for (std::size_t i = first + 1; i <= last && i < values.size(); ++i) {
        if (values[i] > values[e.largest]) {
            e.largest = i;
        }
        if (values[i] < values[e.smallest]) {
            e.smallest = i;
        }
    }
    return e;
}

double ChannelAverage(const std::vector<double>& values, std::size_t first, std::size_t last) {
    double sum = 0.0;
    for (std::size_t i = first; i <= last; ++i) {
        sum += values[i];
    }
    return sum / static_cast<double>(last - first + 1);
}
