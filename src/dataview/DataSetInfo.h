// What a data window makes of its data set, without the window: dates kept in the date domain
// and non-decreasing, the information copy's first/last dates and count, the caption, the
// default file name and the extremes of each channel.
#pragma once

#include <QString>
#include <cstddef>
#include <vector>

#include "common/DataSet.h"

// The date domain of a data window: 1899-12-30 to 2100-01-01 00:00.
inline constexpr double kDateDomainEnd = 73051.0;

// Each date below 0 becomes 0 and above the domain end the domain end; then a date smaller than
// the largest before it becomes that date.
void ClampDates(std::vector<double>& dates);

// The data set as a data window holds it: dates clamped, the information copy's first and last
// record time and record count taken from the samples.
DataSet WindowDataSet(DataSet data);

// "ダウンロードデータ - 識別番号:0012 先頭記録日時:2019/01/11 10:00:00" for downloaded and
// real-time data; "ファイルデータ - "name.csv"" for file data.
QString DataCaption(int data_form_type, const HardStatus& info);

// The name proposed for saving: recognition name, "_", first sample date as yymmdd_hhnnss.
QString DefaultFileName(const HardStatus& info);

// 0-based indices of the largest and the smallest value of a column; ties keep the earliest.
struct ChannelExtremes {
    std::size_t largest = 0;
    std::size_t smallest = 0;
};
ChannelExtremes FindExtremes(const std::vector<double>& values, std::size_t first,
                             std::size_t last);

// The average of values[first..last] (0-based, first <= last < size), summed in sample order so
// that every place that shows an average shows the same digits.
double ChannelAverage(const std::vector<double>& values, std::size_t first, std::size_t last);
