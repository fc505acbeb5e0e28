// The statistics text of a range of samples, as the print dialog appends it to the information
// text: per value column the maximum and minimum with their dates, and the average.
#pragma once

#include <QString>
#include <cstddef>

#include "common/DataSet.h"

// Over samples first..last (0-based, inclusive), by the rule of ChannelStatistics.h: readings
// only, ties to the earliest sample. A channel without a reading in the range (also one that
// holds no value for its samples) shows "—" for each figure.
QString RangeStatisticsText(const DataSet& data, std::size_t first, std::size_t last);
