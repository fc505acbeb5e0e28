// The statistics text of a range of samples, as the print dialog appends it to the information
// text: per value column the maximum and minimum with their dates, and the average.
#pragma once

#include <QString>
#include <cstddef>

#include "common/DataSet.h"

// Over samples first..last (0-based, inclusive). Ties name the earliest sample. Missing values
// are left out; a channel none of whose values in the range is there shows "—" for each figure.
QString RangeStatisticsText(const DataSet& data, std::size_t first, std::size_t last);
