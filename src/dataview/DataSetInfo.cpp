// Data window rules that need no window.
#include "dataview/DataSetInfo.h"
#include "text/InfoTexts.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "common/Format.h"
#include "text/LangageSet.h"

// Each date is first forced into 0..kDateDomainEnd (NaN becomes 0) and then raised to the largest
// date before it, so the result never decreases. Example: {5, 3, NaN, 7} clamps to {5, 3, 0, 7}
// and then becomes {5, 5, 5, 7}. `largest` starts at 0, the lowest clamped value, so the first
// date only goes through the clamp.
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
    // The forced dates must be found on the dates as they came in, before ClampDates below; after
    // the clamp, the out-of-order dates can no longer be told apart.
    if (data.forced_dates.empty()) {
        data.forced_dates = FindForcedDates(data.dates);
    }
    ClampDates(data.dates);
    // An empty data set keeps whatever first and last record times it had; the record count is
    // still set, to 0.
    if (!data.dates.empty()) {
        data.hard_stat[HardStatusField::FirstRecordTime] = FieldValue::DateTime(data.dates.front());
        data.hard_stat[HardStatusField::LastRecordTime] = FieldValue::DateTime(data.dates.back());
    }
    data.hard_stat[HardStatusField::RecordCount] =
        FieldValue::Integer(static_cast<std::int64_t>(data.dates.size()));
    return data;
}

// File data is named by its file name in quotes; every other form is named by the first two
// information texts with their labels.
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
    // With no first record time, the name is just the first information text followed by "_".
    return InfoTexts(info, 0)[0] + u'_' +
           (first.IsEmpty() ? QString() : FormatDate(first.ToReal(), u"yymmdd_hhnnss"));
}

namespace {

// Catalogue keys of the forced dates' texts.
enum ForcedKey : int {
    kForcedRunWithLines = 223,
    kForcedSampleWithLine = 224,
    kForcedRun = 225,
    kForcedSample = 226,
    kForcedMore = 227,
    kForcedSentence = 228,
};

}  // namespace

// Sample numbers are shown counted from 1, and lines only when both the first and the last line
// are positive. A run of one sample uses the single-sample texts. Runs past `listed` are not named
// but counted in one trailing part, so with 5 runs and `listed` 3 the result has three named parts
// and one part saying 2 more. With `listed` 0, only that count part is left.
QString ForcedDateRunsText(const std::vector<ForcedDateRun>& runs, int language,
                           std::size_t listed) {
    QStringList parts;
    for (std::size_t k = 0; k < runs.size() && k < listed; ++k) {
        const ForcedDateRun& r = runs[k];
        const auto first = static_cast<qulonglong>(r.first + 1);
        const auto last = static_cast<qulonglong>(r.last + 1);
        const bool lines = r.first_line > 0 && r.last_line > 0;
        if (r.first == r.last) {
            parts << (lines ? MessageText(language, kForcedSampleWithLine)
                                  .arg(first)
                                  .arg(static_cast<qlonglong>(r.first_line))
                            : MessageText(language, kForcedSample).arg(first));
        } else {
            parts << (lines ? MessageText(language, kForcedRunWithLines)
                                  .arg(first)
                                  .arg(last)
                                  .arg(static_cast<qlonglong>(r.first_line))
                                  .arg(static_cast<qlonglong>(r.last_line))
                            : MessageText(language, kForcedRun).arg(first).arg(last));
        }
    }
    if (runs.size() > listed) {
        parts << MessageText(language, kForcedMore)
                     .arg(static_cast<qulonglong>(runs.size() - listed));
    }
    return parts.join(QStringLiteral(", "));
}

// The sentence takes the total number of forced samples over all runs (ForcedDateCount), not the
// number of runs, followed by the run list.
QString ForcedDatesText(const std::vector<ForcedDateRun>& runs, int language, std::size_t listed) {
    if (runs.empty()) {
        return QString();
    }
    return MessageText(language, kForcedSentence)
        .arg(static_cast<qulonglong>(ForcedDateCount(runs)))
        .arg(ForcedDateRunsText(runs, language, listed));
}
