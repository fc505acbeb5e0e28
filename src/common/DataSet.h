// DataSet: the samples a data window holds, as the download, the real-time measurement and the
// file reader hand them over. Every per-sample vector is 0-based: index i is sample i + 1, the
// sample number users see.
#pragma once

#include <QString>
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

// DataFormType: what kind of data a window holds.
enum DataFormType : int { kDownloadedData = 0, kRealTimeData = 1, kFileData = 2 };

struct DataChannel {
    int kind = 0;                // value kind (11..15)
    std::vector<double> values;  // one value per sample
};

struct DataSet {
    std::vector<DataChannel> channels;  // the value columns, in order
    QString date_title;                 // title text of the date column (files only)
    std::vector<double> dates;          // day numbers, one per sample
    std::vector<int> marks;             // 1 = first sample of a segment; missing entries are 0
    int data_form_type = kDownloadedData;
    HardStatus hard_stat;

    std::size_t SampleCount() const { return dates.size(); }
};
