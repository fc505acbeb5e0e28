// DataSet: the samples a data window holds, as the download, the real-time measurement and the
// file reader hand them over. Every per-sample vector is 0-based: index i is sample i + 1, the
// sample number users see.
#pragma once

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "common/HardStatus.h"

// Value kinds, which are also the column codes and ColumnTitle keys.
enum ValueKind : int {
    kKindNumber = 0,
    kKindDate = 1,
    kKindTemperatureC = 11,
    kKindTemperatureF = 12,
    kKindHumidity = 13,
    kKindDewPointC = 14,
    kKindDewPointF = 15,
};

// Whether a value kind is a temperature (in Celsius or Fahrenheit), not a dew point.
inline bool IsTemperature(int kind) {
    return kind == kKindTemperatureC || kind == kKindTemperatureF;
}

// DataFormType: what kind of data a window holds.
enum DataFormType : int { kDownloadedData = 0, kRealTimeData = 1, kFileData = 2 };

// The date domain of a data window: 1899-12-30 (day 0) to 2100-01-01 00:00.
inline constexpr double kDateDomainEnd = 73051.0;

// A value that is missing: a data file's cell without a number. It is never a reading: the list
// shows it blank, the graph's curve breaks there, statistics leave it out (and count it), and a
// data file is written with the cell empty.
inline constexpr double kMissingValue = std::numeric_limits<double>::quiet_NaN();
inline bool IsMissing(double value) {
    return std::isnan(value);
}

struct DataChannel {
    int kind = 0;                // value kind (11..15)
    std::vector<double> values;  // one value per sample; kMissingValue where there is none
};

// A run of consecutive samples whose dates a data window forces into order: each lay before the
// date of a sample above it (or outside the date domain) and is shown at the nearest date that
// keeps the dates in the domain and never decreasing. Samples are 0-based here; lines are the
// data file's (1 for its first line), 0 when the samples came from no file.
struct ForcedDateRun {
    std::size_t first = 0;
    std::size_t last = 0;
    qsizetype first_line = 0;
    qsizetype last_line = 0;

    friend bool operator==(const ForcedDateRun&, const ForcedDateRun&) = default;
};

struct DataSet {
    std::vector<DataChannel> channels;  // the value columns, in order
    QString date_title;                 // title text of the date column (files only)
    std::vector<double> dates;          // day numbers, one per sample
    std::vector<int> marks;             // 1 = first sample of a segment; missing entries are 0
    int data_form_type = kDownloadedData;
    HardStatus hard_stat;
    // The samples whose dates were forced into order, in sample order (the reader of a data file
    // finds them with their lines; a data window keeps them).
    std::vector<ForcedDateRun> forced_dates;

    std::size_t SampleCount() const { return dates.size(); }
};

// The number of samples in the runs.
inline std::size_t ForcedDateCount(const std::vector<ForcedDateRun>& runs) {
    std::size_t count = 0;
    for (const ForcedDateRun& run : runs) {
        count += run.last - run.first + 1;
    }
    return count;
}

// The runs of samples whose dates a data window changes when it keeps them in the date domain
// and never decreasing (see ClampDates): each date below 0 becomes 0, above kDateDomainEnd
// becomes kDateDomainEnd, and one below the largest date before it becomes that date. A date
// that is not a number counts as forced. The runs carry no lines.
inline std::vector<ForcedDateRun> FindForcedDates(const std::vector<double>& dates) {
    std::vector<ForcedDateRun> runs;
    double largest = 0.0;
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const double d = dates[i];
        const double kept =
            std::max(largest, std::isnan(d) ? 0.0 : std::clamp(d, 0.0, kDateDomainEnd));
        largest = kept;
        if (kept == d) {
            continue;
        }
        if (!runs.empty() && runs.back().last + 1 == i) {
            runs.back().last = i;
        } else {
            runs.push_back({i, i, 0, 0});
        }
    }
    return runs;
}
