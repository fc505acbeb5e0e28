// ReportGraph: one channel's graph in a report, drawn straight onto the page in black on white:
// the frame, the value and date grid with their labels, the limits as dashed lines, each
// excursion as a grey band over its dates, and the curve drawn as the data window draws it, one
// line to the lowest and one to the highest sample of each narrow column (CurvePass), so that a
// graph of 500,000 samples is a few thousand lines.
#pragma once

#include <QRectF>
#include <cstddef>

#include "common/DataSet.h"
#include "dataview/RecordAnalysis.h"

class ReportSheet;

namespace ReportGraph {

struct Input {
    const DataSet* data = nullptr;
    std::size_t channel = 0;
    const ChannelAnalysis* analysis = nullptr;
    ChannelLimits limits;
    int language = 0;
};

// The value range a graph shows: the extremes and the limits, with a margin; never empty.
struct ValueRange {
    double bottom = 0;
    double top = 1;
};
ValueRange RangeOf(const ChannelAnalysis& analysis, const ChannelLimits& limits);

// The grid step for about six lines over the range: 1, 2 or 5 times a power of ten.
double GridStep(const ValueRange& range);

// Draws the graph with its name above it into `area_mm` (x, y, width, height in mm).
void Draw(ReportSheet& sheet, const QRectF& area_mm, const Input& in);

}  // namespace ReportGraph
