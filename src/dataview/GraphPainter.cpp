// Draws one graph of a data window into an image. The picture's edges stand for the scale left
// and right (dates less the centre) and for the value scale's top and bottom edges; everything is
// worked out in those graph coordinates and turned into whole pixels just before drawing, so that
// the masks, the grid and the curve agree on which pixel a value falls in (the pixel whose square
// holds the point).
#include "dataview/GraphPainter.h"

#include <QFontMetricsF>
#include <QLine>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QPolygonF>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/Format.h"
#include "dataview/DateSteps.h"
#include "text/LangageSet.h"

namespace {

constexpr double kLabelPointSize = 8;
constexpr double kNamePointSize = 9.5;

// Graph coordinates to pixel coordinates of a picture of the drawing's size.
struct PixelMap {
    double x_origin = 0;  // scale left less the centre: the x at the picture's left edge
    double x_scale = 0;   // pixels per day
    double top_edge = 0;  // the value at the picture's top edge
    double y_scale = 0;   // pixels per value

    double X(double x) const { return (x - x_origin) * x_scale; }
    double Y(double value) const { return (top_edge - value) * y_scale; }
};

PixelMap MapOf(const GraphDrawing& g, QSize size) {
    const GraphScale::DateScale& d = g.date_scale;
    const GraphScale::ValueScale& v = g.value_scale;
    PixelMap m;
    m.x_origin = d.scale_left - d.centre;
    m.x_scale = size.width() / (d.scale_right - d.scale_left);
    m.top_edge = v.top_edge;
    m.y_scale = size.height() / (v.top_edge - v.bottom_edge);
    return m;
}

// The pixel a coordinate falls in, kept within a range an int holds comfortably.
int PixelOf(double coordinate) {
    return static_cast<int>(std::floor(std::clamp(coordinate, -1e6, 1e6)));
}

// Cuts the line to the box; false when no part of it lies inside (or it is not finite).
bool ClipLine(double& x1, double& y1, double& x2, double& y2, double left, double top, double right,
              double bottom) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
        return false;
    }
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double t0 = 0;
    double t1 = 1;
    // Keeps the part of the line where p × t ≤ q.
    const auto keep = [&](double p, double q) {
        if (p == 0) {
            return q >= 0;
        }
        const double t = q / p;
        if (p < 0) {
            if (t > t1) {
                return false;
            }
            t0 = std::max(t0, t);
        } else {
            if (t < t0) {
                return false;
            }
            t1 = std::min(t1, t);
        }
        return true;
    };
    if (!keep(-dx, x1 - left) || !keep(dx, right - x1) || !keep(-dy, y1 - top) ||
        !keep(dy, bottom - y1)) {
        return false;
    }
    if (t1 < 1) {
        x2 = x1 + t1 * dx;
        y2 = y1 + t1 * dy;
    }
    if (t0 > 0) {
        x1 += t0 * dx;
        y1 += t0 * dy;
    }
    return true;
}

// Flips the pixels of a grid line (ends included) by the colour, within the image.
void XorHorizontalLine(QImage& image, int row, int x1, int x2, QRgb colour) {
    if (row < 0 || row >= image.height()) {
        return;
    }
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(row));
    for (int x = std::max(x1, 0); x <= std::min(x2, image.width() - 1); ++x) {
        line[x] ^= colour;
    }
}

void XorVerticalLine(QImage& image, int column, int y1, int y2, QRgb colour) {
    if (column < 0 || column >= image.width()) {
        return;
    }
    for (int y = std::max(y1, 0); y <= std::min(y2, image.height() - 1); ++y) {
        reinterpret_cast<QRgb*>(image.scanLine(y))[column] ^= colour;
    }
}

struct Fonts {
    QFont label;
    QFont name;
};

Fonts FontsOf(const QFont& face) {
    Fonts f{face, face};
    f.label.setPointSizeF(kLabelPointSize);
    f.name.setPointSizeF(kNamePointSize);
    return f;
}

// Works out both scales for the picture's size (text measured at label size, in the image's
// resolution), keeps them in the drawing, makes the image ready and clears it.
// False when there is nothing to draw: the image is then emptied.
bool Prepare(const GraphDrawInput& in, const Fonts& fonts, GraphDrawing& out) {
    if (in.data == nullptr || in.data->SampleCount() == 0 || in.size.isEmpty() ||
        in.channel >= in.data->channels.size()) {
        out.image = QImage();
        out.curve.lines.clear();
        out.curve.points.clear();
        out.curve.first_shown = in.data ? in.data->SampleCount() + 1 : 1;
        out.curve.last_shown = 0;
        out.curve.smallest = out.curve.largest = 0;
        out.curve.average = 0;
        return false;
    }
    if (out.image.size() != in.size || out.image.format() != QImage::Format_RGB32) {
        out.image = QImage(in.size, QImage::Format_RGB32);
    }
    out.image.fill(GraphColours::kBackground);

    const QFontMetricsF fm(fonts.label, &out.image);
    const double a_width = fm.horizontalAdvance(QStringLiteral("A"));
    const double a_height = fm.height();
    const double label_width = fm.horizontalAdvance(MessageText(4));
    // One line of text is as high as any other: the digits take the height of "A".
    const double digits_height = fm.size(Qt::TextSingleLine, MessageText(14)).height();

    out.dates = in.dates;
    out.values = in.values;
    out.date_scale = GraphScale::ComputeDateScale(in.dates.low, in.dates.high, in.size.width(),
                                                  a_width, label_width);
    out.value_scale = GraphScale::ComputeValueScale(in.values.high, in.values.low, in.size.height(),
                                                    a_height, digits_height);
    return true;
}

// Text placed by its edges in pixel coordinates.
void DrawTextAt(QPainter& p, const QFontMetricsF& fm, double left, double top,
                const QString& text) {
    p.drawText(QPointF(left, top + fm.ascent()), text);
}

// The shown ranges' edges in pixel coordinates, and the pixel columns and rows they fall in.
struct ShownEdges {
    double left_px = 0;
    double right_px = 0;
    double top_px = 0;
    double bottom_px = 0;
    int left_col = 0;
    int right_col = 0;
    int top_row = 0;
    int bottom_row = 0;
};

ShownEdges EdgesOf(const GraphDrawInput& in, const PixelMap& m, double centre) {
    ShownEdges e;
    e.left_px = m.X(in.dates.low - centre);
    e.right_px = m.X(in.dates.high - centre);
    e.top_px = m.Y(in.values.high);
    e.bottom_px = m.Y(in.values.low);
    e.left_col = PixelOf(e.left_px);
    e.right_col = PixelOf(e.right_px);
    e.top_row = PixelOf(e.top_px);
    e.bottom_row = PixelOf(e.bottom_px);
    return e;
}

// Grids: exclusive-or, so a crossing of two grid lines comes back to the background. The pixels
// are flipped straight in the image, as QPainter::RasterOp_SourceXorDestination would flip them,
// because the painter's raster operations take a few milliseconds per graph here.
void XorGrids(QImage& image, const PixelMap& m, const ShownEdges& e, double centre,
              const std::vector<double>& grid_values, const std::vector<double>& ticks) {
    const QRgb grid = GraphColours::kGrid.rgb() & 0x00ffffffu;
    for (double v : grid_values) {
        XorHorizontalLine(image, PixelOf(m.Y(v)), e.left_col, e.right_col, grid);
    }
    for (double d : ticks) {
        XorVerticalLine(image, PixelOf(m.X(d - centre)), e.top_row, e.bottom_row, grid);
    }
}

// Curve: the pass gives at most two lines per pixel column; they are cut to a box a little larger
// than the picture (samples far outside the shown range would give coordinates too large to draw)
// and drawn in one call. The pass's result stays in the drawing for the statistics and the mouse.
void DrawCurve(QPainter& p, const GraphDrawInput& in, const PixelMap& m, GraphDrawing& out) {
    CurvePass::Input pass;
    pass.dates = &in.data->dates;
    pass.values = &in.data->channels[in.channel].values;
    pass.marks = &in.data->marks;
    pass.shown_start = in.dates.low;
    pass.shown_end = in.dates.high;
    pass.days_per_pixel = out.date_scale.days_per_pixel;
    pass.centre = out.date_scale.centre;
    pass.index = in.index;
    pass.descents = in.descents;
    CurvePass::Run(pass, out.curve);

    thread_local std::vector<QLine> pixel_lines;
    thread_local std::vector<QPoint> pixel_points;
    pixel_lines.clear();
    pixel_points.clear();
    const int width = in.size.width();
    const int height = in.size.height();
    const double box_left = -2;
    const double box_top = -2;
    const double box_right = width + 2;
    const double box_bottom = height + 2;
    for (const QLineF& l : out.curve.lines) {
        double x1 = m.X(l.x1());
        double y1 = m.Y(l.y1());
        double x2 = m.X(l.x2());
        double y2 = m.Y(l.y2());
        if (ClipLine(x1, y1, x2, y2, box_left, box_top, box_right, box_bottom)) {
            pixel_lines.emplace_back(PixelOf(x1), PixelOf(y1), PixelOf(x2), PixelOf(y2));
        }
    }
    for (const QPointF& pt : out.curve.points) {
        const double x = m.X(pt.x());
        const double y = m.Y(pt.y());
        if (x >= 0 && x < width && y >= 0 && y < height) {
            pixel_points.emplace_back(PixelOf(x), PixelOf(y));
        }
    }
    p.setPen(QPen(GraphColours::kCurve, 0, Qt::SolidLine, Qt::SquareCap));
    if (!pixel_lines.empty()) {
        p.drawLines(pixel_lines.data(), static_cast<int>(pixel_lines.size()));
    }
    if (!pixel_points.empty()) {
        p.drawPoints(pixel_points.data(), static_cast<int>(pixel_points.size()));
    }
}

// Margins: only the shown ranges and one pixel around them keep curve and grid.
void MaskMargins(QPainter& p, const ShownEdges& e, QSize size) {
    const int width = size.width();
    const int height = size.height();
    const int plot_left = std::clamp(e.left_col - 1, 0, width);
    const int plot_right = std::clamp(e.right_col + 1, -1, width - 1);
    const int plot_top = std::clamp(e.top_row - 1, 0, height);
    const int plot_bottom = std::clamp(e.bottom_row + 1, -1, height - 1);
    p.fillRect(QRect(0, 0, width, plot_top), GraphColours::kBackground);
    p.fillRect(QRect(0, plot_bottom + 1, width, height - plot_bottom - 1),
               GraphColours::kBackground);
    p.fillRect(QRect(0, 0, plot_left, height), GraphColours::kBackground);
    p.fillRect(QRect(plot_right + 1, 0, width - plot_right - 1, height), GraphColours::kBackground);
}

// Value labels: right-aligned to the shown start, centred on their grid line.
void DrawValueLabels(QPainter& p, const QFontMetricsF& fm, const PixelMap& m, const ShownEdges& e,
                     const std::vector<double>& grid_values, double step) {
    const double line_height = fm.height();
    const QString value_pattern = step < 1 ? MessageText(12) : MessageText(11);
    const auto label_width = [&fm](const QString& label) {
        return fm.horizontalAdvance(label + QLatin1Char(' '));
    };
    for (double v : grid_values) {
        const QString text =
            GraphScale::FittedValueLabel(v, value_pattern, e.left_px, label_width) +
            QLatin1Char(' ');
        DrawTextAt(p, fm, e.left_px - fm.horizontalAdvance(text), m.Y(v) - line_height / 2, text);
    }
}

// Date labels: date above time, centred on the tick, below the shown bottom.
void DrawDateLabels(QPainter& p, const QFontMetricsF& fm, const PixelMap& m, const ShownEdges& e,
                    double centre, const std::vector<double>& ticks) {
    const double line_height = fm.height();
    for (double d : ticks) {
        const double x = m.X(d - centre);
        const QString day = FormatDate(d, u"yyyy/mm/dd");
        const QString time = FormatDate(d, u"hh:nn:ss");
        DrawTextAt(p, fm, x - fm.horizontalAdvance(day) / 2, e.bottom_px + 0.2 * line_height, day);
        DrawTextAt(p, fm, x - fm.horizontalAdvance(time) / 2, e.bottom_px + 1.2 * line_height,
                   time);
    }
}

// The channel's name at the top left, one label-size "A" in; the label font is set again after.
void DrawName(QPainter& p, const QFontMetricsF& fm, const Fonts& fonts, const QImage& image,
              const QString& name) {
    const double a_width = fm.horizontalAdvance(QStringLiteral("A"));
    p.setFont(fonts.name);
    const QFontMetricsF name_fm(fonts.name, &image);
    DrawTextAt(p, name_fm, a_width, 0, name);
    p.setFont(fonts.label);
}

// Statistics of the shown samples, right-aligned to the shown end, along the top.
void DrawStatistics(QPainter& p, const QFontMetricsF& fm, const ShownEdges& e,
                    const std::vector<double>& values, const CurvePass::Result& curve) {
    const QString gap = QStringLiteral("    ");
    const QString text = MessageText(88) + QLatin1Char(' ') +
                         FormatNumber(values[curve.smallest - 1], u"0.00") + gap + MessageText(90) +
                         QLatin1Char(' ') + FormatNumber(values[curve.largest - 1], u"0.00") + gap +
                         MessageText(114) + QLatin1Char(' ') + FormatNumber(curve.average, u"0.00");
    DrawTextAt(p, fm, e.right_px - fm.horizontalAdvance(text), 0, text);
}

}  // namespace

QPointF GraphDrawing::ToPixel(double x, double value) const {
    const PixelMap m = MapOf(*this, image.size());
    return {m.X(x), m.Y(value)};
}

GraphNavigation::Point GraphDrawing::FromPixel(QPointF pixel) const {
    const PixelMap m = MapOf(*this, image.size());
    return {pixel.x() / m.x_scale + m.x_origin, m.top_edge - pixel.y() / m.y_scale};
}

void DrawChannelGraph(const GraphDrawInput& in, GraphDrawing& out) {
    const Fonts fonts = FontsOf(in.font);
    if (!Prepare(in, fonts, out)) {
        return;
    }
    const PixelMap m = MapOf(out, in.size);
    const double centre = out.date_scale.centre;
    const ShownEdges edges = EdgesOf(in, m, centre);
    const std::vector<double> grid_values =
        GraphScale::GridValues(in.values.high, in.values.low, out.value_scale.step);
    const std::vector<double> ticks =
        DateSteps::Ticks(in.dates.low, in.dates.high, out.date_scale.step);

    XorGrids(out.image, m, edges, centre, grid_values, ticks);

    QPainter p(&out.image);
    p.setRenderHint(QPainter::Antialiasing, false);
    DrawCurve(p, in, m, out);
    MaskMargins(p, edges, in.size);

    p.setPen(GraphColours::kText);
    p.setFont(fonts.label);
    const QFontMetricsF fm(fonts.label, &out.image);
    DrawValueLabels(p, fm, m, edges, grid_values, out.value_scale.step);
    DrawDateLabels(p, fm, m, edges, centre, ticks);
    DrawName(p, fm, fonts, out.image, ColumnTitle(in.data->channels[in.channel].kind));
    if (out.curve.HasStatistics()) {
        DrawStatistics(p, fm, edges, in.data->channels[in.channel].values, out.curve);
    }
}

void DrawNaivePolyline(const GraphDrawInput& in, GraphDrawing& out) {
    const Fonts fonts = FontsOf(in.font);
    if (!Prepare(in, fonts, out)) {
        return;
    }
    const std::vector<double>& dates = in.data->dates;
    const std::vector<double>& values = in.data->channels[in.channel].values;
    const PixelMap m = MapOf(out, in.size);
    const double centre = out.date_scale.centre;
    const auto first = std::lower_bound(dates.begin(), dates.end(), in.dates.low);
    const auto last = std::upper_bound(first, dates.end(), in.dates.high);
    QPolygonF polyline;
    polyline.reserve(last - first);
    for (auto it = first; it != last; ++it) {
        const std::size_t k = static_cast<std::size_t>(it - dates.begin());
        polyline.append(QPointF(m.X(*it - centre), m.Y(values[k])));
    }
    QPainter p(&out.image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(GraphColours::kCurve, 0));
    p.drawPolyline(polyline);
}
