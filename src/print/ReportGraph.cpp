// A channel's graph on a report page.
#include "print/ReportGraph.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/DayNumber.h"
#include "common/Format.h"
#include "dataview/CurvePass.h"
#include "dataview/DateSteps.h"
#include "dataview/DateStretches.h"
#include "print/ReportSheet.h"
#include "print/ReportTexts.h"
#include "text/LangageSet.h"

namespace ReportGraph {

namespace {

// Room for the value labels on the left and the two lines of date labels below, in mm.
constexpr double kLeftRoom = 16.0;
constexpr double kRightRoom = 2.0;
constexpr double kBottomRoom = 9.0;
// The curve's columns: four to the millimetre, finer than the eye tells apart on paper.
constexpr double kColumnsPerMm = 4.0;
// An excursion shorter than this is still drawn this wide.
constexpr double kNarrowestBandMm = 0.3;
// Label texts, in points.
constexpr double kLabelPoints = 7.0;
constexpr double kNamePoints = 9.0;
// Catalogue keys of the limit labels.
constexpr int kUpperLimit = 364;
constexpr int kLowerLimit = 365;

const QColor kBand(0xD8, 0xD8, 0xD8);
const QColor kGrid(0xB0, 0xB0, 0xB0);

// Maps dates and values onto the plot area in device pixels.
struct Map {
    QRectF plot;  // device pixels
    double first_date = 0;
    double days = 1;
    ValueRange range;
    const std::vector<std::size_t>* descents = nullptr;  // where the dates go back

    double X(double date) const { return plot.left() + (date - first_date) / days * plot.width(); }
    double Y(double value) const {
        return plot.bottom() - (value - range.bottom) / (range.top - range.bottom) * plot.height();
    }
};

void DrawBands(QPainter& p, const Map& m, const ChannelAnalysis& a, double narrowest_px) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBand);
    // Bands that touch are merged, so that many short excursions cost few rectangles.
    double left = 0;
    double right = -1;
    const auto flush = [&] {
        if (right >= left) {
            p.drawRect(QRectF(left, m.plot.top(), right - left, m.plot.height()));
        }
    };
    for (const Excursion& e : a.excursions) {
        // An excursion at the last sample ends past the plot's right edge; a short one at the
        // edge still shows, inside it.
        double x1 = std::clamp(m.X(e.start_date), m.plot.left(), m.plot.right() - narrowest_px);
        const double x2 =
            std::clamp(std::max(m.X(e.end_date), x1 + narrowest_px), x1, m.plot.right());
        if (x1 <= right) {
            right = std::max(right, x2);
            continue;
        }
        flush();
        left = x1;
        right = x2;
    }
    flush();
    p.setBrush(Qt::NoBrush);
}

// The number pattern of the value labels for a grid step: as many decimals as the step needs.
QString LabelPattern(double step) {
    if (step >= 1) {
        return QStringLiteral("0");
    }
    const int decimals = std::min(6, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    return QStringLiteral("0.") + QString(decimals, u'0');
}

void DrawValueGrid(ReportSheet& sheet, const Map& m, double step) {
    QPainter& p = sheet.Painter();
    const double k = sheet.DotsPerMm();
    p.setPen(QPen(kGrid, 0.1 * k, Qt::DotLine));
    const QString pattern = LabelPattern(step);
    const double first = std::ceil(m.range.bottom / step - 1e-9);
    sheet.SetFontPoints(kLabelPoints);
    const double half_line = sheet.LineHeight() / 2;
    for (double n = first; n * step <= m.range.top + step * 1e-9; n += 1) {
        const double v = n * step;
        const double y = m.Y(v);
        p.setPen(QPen(kGrid, 0.1 * k, Qt::DotLine));
        p.drawLine(QPointF(m.plot.left(), y), QPointF(m.plot.right(), y));
        sheet.TextRight(m.plot.left() / k - 1.0, y / k - half_line, FormatNumber(v, pattern));
    }
}

void DrawDateGrid(ReportSheet& sheet, const Map& m) {
    QPainter& p = sheet.Painter();
    const double k = sheet.DotsPerMm();
    sheet.SetFontPoints(kLabelPoints);
    const QString day_pattern = QStringLiteral("yyyy/mm/dd");
    const QString time_pattern = QStringLiteral("hh:nn:ss");
    // A label takes its own width and as much again for room between labels.
    const double label_mm = 2 * sheet.Width(QStringLiteral("0000/00/00"));
    const double days_per_mm = m.days / (m.plot.width() / k);
    const DateStep step = DateSteps::ChooseStep(label_mm * days_per_mm);
    const double last_date = m.first_date + m.days;
    const double line = sheet.LineHeight();
    for (const double d : DateSteps::Ticks(m.first_date, last_date, step)) {
        const double x = m.X(d);
        p.setPen(QPen(kGrid, 0.1 * k, Qt::DotLine));
        p.drawLine(QPointF(x, m.plot.top()), QPointF(x, m.plot.bottom()));
        const double y = m.plot.bottom() / k + 0.8;
        sheet.TextCentred(x / k, y, FormatDate(d, day_pattern));
        sheet.TextCentred(x / k, y + line, FormatDate(d, time_pattern));
    }
}

void DrawLimit(ReportSheet& sheet, const Map& m, double value, const QString& label) {
    QPainter& p = sheet.Painter();
    const double k = sheet.DotsPerMm();
    const double y = m.Y(value);
    QPen pen(Qt::black, 0.3 * k, Qt::CustomDashLine, Qt::FlatCap);
    pen.setDashPattern({6, 3});
    p.setPen(pen);
    p.drawLine(QPointF(m.plot.left(), y), QPointF(m.plot.right(), y));
    // The label above the line's right end, on white so that the curve does not hide it.
    sheet.SetFontPoints(kLabelPoints);
    const QString text = label + u' ' + ReportTexts::LimitFigure(value);
    const double width = sheet.Width(text);
    const double top = y / k - sheet.LineHeight() - 0.3;
    const double right = m.plot.right() / k - 1.0;
    p.fillRect(sheet.Area(right - width - 0.5, top, width + 1.0, sheet.LineHeight()), Qt::white);
    sheet.TextRight(right, top, text);
}

bool Finite(const QLineF& l) {
    return std::isfinite(l.x1()) && std::isfinite(l.y1()) && std::isfinite(l.x2()) &&
           std::isfinite(l.y2());
}

void DrawCurve(QPainter& p, const Map& m, const DataSet& data, const std::vector<double>& values,
               double dots_per_mm) {
    CurvePass::Input pass;
    pass.dates = &data.dates;
    pass.values = &values;
    pass.marks = &data.marks;
    pass.descents = m.descents;
    pass.shown_start = m.first_date;
    pass.shown_end = m.first_date + m.days;
    pass.centre = m.first_date;
    const double columns = std::max(1.0, m.plot.width() / dots_per_mm * kColumnsPerMm);
    pass.days_per_pixel = m.days / columns;
    CurvePass::Result curve;
    CurvePass::Run(pass, curve);

    std::vector<QLineF> lines;
    lines.reserve(curve.lines.size());
    for (const QLineF& l : curve.lines) {
        const QLineF mapped(m.X(l.x1() + m.first_date), m.Y(l.y1()), m.X(l.x2() + m.first_date),
                            m.Y(l.y2()));
        if (Finite(mapped)) {
            lines.push_back(mapped);
        }
    }
    p.setPen(QPen(Qt::black, 0.2 * dots_per_mm, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (!lines.empty()) {
        p.drawLines(lines.data(), static_cast<int>(lines.size()));
    }
    for (const QPointF& pt : curve.points) {
        const QPointF mapped(m.X(pt.x() + m.first_date), m.Y(pt.y()));
        if (std::isfinite(mapped.x()) && std::isfinite(mapped.y())) {
            p.drawPoint(mapped);
        }
    }
}

}  // namespace

ValueRange RangeOf(const ChannelAnalysis& a, const ChannelLimits& limits) {
    std::vector<double> shown;
    if (a.sample_count > 0) {
        shown = {a.minimum, a.maximum};
    }
    for (const auto& limit : {limits.upper, limits.lower}) {
        if (limit && std::isfinite(*limit)) {
            shown.push_back(*limit);
        }
    }
    const auto [low, high] = shown.empty()
                                 ? std::pair(0.0, 0.0)
                                 : std::pair(*std::min_element(shown.begin(), shown.end()),
                                             *std::max_element(shown.begin(), shown.end()));
    if (!(high > low)) {
        return {low - 1, high + 1};
    }
    const double margin = (high - low) * 0.08;
    return {low - margin, high + margin};
}

double GridStep(const ValueRange& range) {
    const double raw = (range.top - range.bottom) / 6;
    if (!(raw > 0) || !std::isfinite(raw)) {
        return 1;
    }
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double f : {1.0, 2.0, 5.0}) {
        if (f * power >= raw) {
            return f * power;
        }
    }
    return 10 * power;
}

void Draw(ReportSheet& sheet, const QRectF& area_mm, const Input& in) {
    const DataSet& data = *in.data;
    const DataChannel& channel = data.channels[in.channel];
    const ChannelAnalysis& a = *in.analysis;
    QPainter& p = sheet.Painter();
    const double k = sheet.DotsPerMm();

    sheet.SetFontPoints(kNamePoints);
    sheet.Text(area_mm.left(), area_mm.top(), ColumnTitle(in.language, channel.kind));
    const double name_room = sheet.LineHeight() + 1.0;

    Map m;
    m.plot = sheet.Area(area_mm.left() + kLeftRoom, area_mm.top() + name_room,
                        area_mm.width() - kLeftRoom - kRightRoom,
                        area_mm.height() - name_room - kBottomRoom);
    // A real-time run whose clock was set back has dates that go back: the graph spans them all
    // and draws each stretch on its own.
    const std::vector<std::size_t> descents = DateStretches::DescentsOf(data.dates);
    const DateStretches::Span span = DateStretches::SpanOf(data.dates, descents);
    m.first_date = span.earliest;
    m.days = span.latest - span.earliest;
    m.descents = &descents;
    if (!(m.days > 0)) {
        m.days = 1.0 / kSecondsPerDay;
    }
    m.range = RangeOf(a, in.limits);

    p.save();
    p.setClipRect(m.plot);
    DrawBands(p, m, a, kNarrowestBandMm * k);
    p.restore();
    DrawValueGrid(sheet, m, GridStep(m.range));
    DrawDateGrid(sheet, m);
    if (in.limits.upper) {
        DrawLimit(sheet, m, *in.limits.upper, ReportTexts::Text(in.language, kUpperLimit));
    }
    if (in.limits.lower) {
        DrawLimit(sheet, m, *in.limits.lower, ReportTexts::Text(in.language, kLowerLimit));
    }

    p.save();
    p.setClipRect(m.plot);
    if (channel.values.size() >= data.dates.size()) {
        DrawCurve(p, m, data, channel.values, k);
    } else {
        // A column shorter than the dates: the samples without a value are left out.
        std::vector<double> values = channel.values;
        values.resize(data.dates.size(), std::nan(""));
        DrawCurve(p, m, data, values, k);
    }
    p.restore();

    p.setPen(QPen(Qt::black, 0.25 * k));
    p.setBrush(Qt::NoBrush);
    p.drawRect(m.plot);
}

}  // namespace ReportGraph
