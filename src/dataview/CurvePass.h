// The curve of one graph without a window: one pass over the pixel columns from just before the
// shown start to just after the shown end, drawing at most the line to the lowest and to the
// highest sample of each column, in time order; and the statistics of the shown samples. With a
// range index of the values each column's extremes come from the index instead of a walk. A
// missing value (NaN) breaks the curve: nothing is joined across it. Dates that go back (a clock
// set back during a run) split the samples into stretches, each drawn by a pass of its own.
#pragma once

#include <QLineF>
#include <QPointF>
#include <cstddef>
#include <cstdint>
#include <vector>

class RangeIndex;

namespace CurvePass {

struct Input {
    const std::vector<double>* dates = nullptr;   // one per sample, non-decreasing per stretch
    const std::vector<double>* values = nullptr;  // one per sample; NaN where one is missing
    const std::vector<int>* marks = nullptr;      // 1 = first sample of a segment; may be shorter
    double shown_start = 0;
    double shown_end = 0;
    double days_per_pixel = 0;
    double centre = 0;  // x of a sample is its date minus the centre
    // The index of the values, or none. It is used only while it answers for every value
    // (RangeIndex::Answers); otherwise the pass walks the samples, with the same result.
    const RangeIndex* index = nullptr;
    // The samples whose date lies before the one before them (DateStretches), or none: each
    // starts a stretch of dates that never decrease, drawn on its own and joined to nothing.
    const std::vector<std::size_t>* descents = nullptr;
};

// Sample numbers here count from 1, as users see them: sample k is element k - 1.
struct Result {
    // The lines of the curve, in drawing order, in graph coordinates (x: date − centre, y: value).
    std::vector<QLineF> lines;
    // Samples marked as the first of a segment, and samples that follow a missing value: drawn as
    // a single point, joined to nothing before.
    std::vector<QPointF> points;
    std::size_t first_shown = 0;  // first sample with its date in the shown range; N + 1 if none
    std::size_t last_shown = 0;   // last such sample; 0 if none
    // With stretches, samples between the two may lie outside the shown range; the statistics
    // take only the shown ones.
    // The view statistics of the shown samples, by the rule of ChannelStatistics.h (readings only,
    // ties to the earliest sample, one order of adding); all 0 when no sample is shown, or no
    // shown value is a reading.
    std::size_t smallest = 0;  // sample number of the smallest value
    std::size_t largest = 0;   // sample number of the largest value
    double average = 0;

    bool HasStatistics() const { return smallest != 0; }

    // The sum behind the last average: the index stamp and the samples it was taken over. Kept so
    // that a redraw of the same shown samples does not add them up again.
    std::uint64_t sum_stamp = 0;
    std::size_t sum_first = 0;
    std::size_t sum_last = 0;
    double sum_average = 0;
};

// Runs the pass. The result's vectors are cleared first, so one Result can be reused between
// redraws without allocating.
void Run(const Input& in, Result& out);

}  // namespace CurvePass
