// The smallest, the largest and the average value of a run of one channel's samples. Every place
// that shows them works them out here (the graph's statistics line, the statistics of the list
// print and of inspect, inspect --json and the temperature-record report), so that all of them
// show the same figures for the same samples. The rule:
//
// - Only readings take part. A missing value (NaN: a data file's empty cell) is no reading, nor
//   is an infinite value, nor a sample the channel holds no value for.
// - Of equal values the earliest sample is named (-0 and 0 are equal).
// - A run without a reading has no statistics.
// - The average is the sum of the readings divided by their count, added up in one fixed order:
//   the k-th sample of the run (k from 0, samples without a reading counted too) goes into
//   running sum k mod 4, and the sum is (s0 + s1) + (s2 + s3). Four independent sums let a long
//   run be added up several values at a time; any other order could round the last digit
//   differently, and two places could show different averages. When the sum overflows (readings
//   near the largest double), every reading is scaled by the same power of two to below 1, added
//   up in the same order, and the average scaled back, so that it is finite whenever the readings
//   are.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

// Whether a value takes part in statistics: a finite number.
inline bool IsReading(double value) {
    return std::isfinite(value);
}

// The extremes of a run as 0-based sample indices; `found` is false (and the indices 0) when the
// run holds no reading.
struct ChannelExtremes {
    std::size_t largest = 0;
    std::size_t smallest = 0;
    bool found = false;
};

struct ChannelStatistics : ChannelExtremes {
    std::size_t count = 0;                                      // the readings taken in
    double average = std::numeric_limits<double>::quiet_NaN();  // NaN without a reading
};

// The statistics of values[first..last] (0-based, inclusive). Samples past the end of `values`
// hold no value; a run that starts past it, or with first > last, has no statistics.
ChannelStatistics StatisticsOf(const std::vector<double>& values, std::size_t first,
                               std::size_t last);

// StatisticsOf(values, first, last).average, for a caller that has the extremes from elsewhere
// (a graph's range index): it does not look for them.
double AverageOf(const std::vector<double>& values, std::size_t first, std::size_t last);

// Takes sample i into the extremes of the samples before it, by the same rule: for a channel that
// grows a sample at a time.
void TakeIn(ChannelExtremes& extremes, const std::vector<double>& values, std::size_t i);
