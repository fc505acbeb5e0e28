// Draws one graph of a data window into an image: scales and margins, the value and date grids
// with the exclusive-or pen, the curve (at most two lines per pixel column), margin masks, value
// and date labels, the channel's name and the statistics line over the shown range. The image is
// what the window shows, and what the mouse read-out and the drag box restore; printing uses it
// too. The rules come from GraphScale, DateSteps and CurvePass.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QSize>

#include "common/DataSet.h"
#include "dataview/CurvePass.h"
#include "dataview/GraphNavigation.h"
#include "dataview/GraphScale.h"

namespace GraphColours {
inline const QColor kBackground(0, 0, 0);
inline const QColor kText(255, 255, 255);
inline const QColor kCurve(0, 255, 255);
inline const QColor kGrid(80, 80, 80);
inline const QColor kRefused(255, 0, 0);
// The report's limit lines: a colour that neither the curves, the texts nor the grid flipped
// over them ever make, so a limit is never mistaken for a grid line.
inline const QColor kLimit(255, 200, 0);
}  // namespace GraphColours

struct GraphDrawInput {
    const DataSet* data = nullptr;
    std::size_t channel = 0;
    GraphNavigation::Range dates;   // the shown date range
    GraphNavigation::Range values;  // the channel's shown value range
    QSize size;                     // the picture's size in pixels
    QFont font;                     // the face of the graph's texts; sizes are set here
    // The index of the channel's values, or none (see CurvePass::Input).
    const RangeIndex* index = nullptr;
    // The samples that start a stretch of dates, or none (see CurvePass::Input).
    const std::vector<std::size_t>* descents = nullptr;
};

// Everything one drawing worked out, kept with the image for the mouse and for printing.
struct GraphDrawing {
    QImage image;  // the finished picture (empty until drawn)
    GraphNavigation::Range dates;
    GraphNavigation::Range values;
    GraphScale::DateScale date_scale;
    GraphScale::ValueScale value_scale;
    CurvePass::Result curve;  // the statistics and the shown samples; reused between drawings

    bool IsDrawn() const { return !image.isNull(); }
    // Graph coordinates (x: date − centre, y: value) to the picture's pixels, and back.
    QPointF ToPixel(double x, double value) const;
    GraphNavigation::Point FromPixel(QPointF pixel) const;
};

// Draws the graph into out.image (reusing its memory when the size is unchanged). Nothing is
// drawn, and the image is emptied, when the data set holds no sample.
void DrawChannelGraph(const GraphDrawInput& in, GraphDrawing& out);

// The draw of the curve alone, as a simple polyline through every shown sample: the yardstick the
// benchmark measures the per-column pass against.
void DrawNaivePolyline(const GraphDrawInput& in, GraphDrawing& out);
