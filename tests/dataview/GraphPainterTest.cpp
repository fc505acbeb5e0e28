// One graph drawn into an image, looked at pixel by pixel: the exclusive-or grid, the curve kept
// inside the plot area, a shown range beside the data, the statistics line and the pixel mapping.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cmath>

#include "common/DayNumber.h"
#include "dataview/DateSteps.h"
#include "dataview/GraphPainter.h"
#include "dataview/GraphScale.h"

namespace {

const QSize kSize(800, 250);
const double kStart = DayNumberFromParts(2019, 1, 11, 9, 0, 0);

// A day of samples every minute: 21.5 °C swinging by 8 degrees.
DataSet DayOfSamples() {
    DataSet data;
    data.channels = {{kKindTemperatureC, {}}};
    for (int k = 0; k < 1440; ++k) {
        data.dates.push_back(kStart + k / 1440.0);
        data.channels[0].values.push_back(21.5 + 8 * std::sin(k / 100.0));
    }
    data.marks.assign(data.dates.size(), 0);
    data.marks[0] = 1;
    return data;
}

GraphDrawInput InputFor(const DataSet& data, GraphNavigation::Range dates,
                        GraphNavigation::Range values) {
    GraphDrawInput in;
    in.data = &data;
    in.dates = dates;
    in.values = values;
    in.size = kSize;
    return in;
}

QColor At(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

bool IsCyan(QColor c) {
    return c == GraphColours::kCurve;
}

// Label text is smoothed, so any clearly light pixel counts as text.
bool IsText(QColor c) {
    return c.red() > 160 && c.green() > 160 && c.blue() > 160;
}

int CountIn(const QImage& image, QRect area, bool (*test)(QColor)) {
    int count = 0;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += test(At(image, x, y)) ? 1 : 0;
        }
    }
    return count;
}

int PixelOf(double coordinate) {
    return static_cast<int>(std::floor(coordinate));
}

// The plot area: the shown ranges and one pixel around them.
QRect PlotArea(const GraphDrawing& g) {
    const double centre = g.date_scale.centre;
    const QPointF top_left = g.ToPixel(g.dates.low - centre, g.values.high);
    const QPointF bottom_right = g.ToPixel(g.dates.high - centre, g.values.low);
    return QRect(QPoint(PixelOf(top_left.x()) - 1, PixelOf(top_left.y()) - 1),
                 QPoint(PixelOf(bottom_right.x()) + 1, PixelOf(bottom_right.y()) + 1));
}

TEST(GraphPainter, GridIsGreyAndCrossingsComeBackToBlack) {
    const DataSet data = DayOfSamples();
    // Dates after the data, so no curve lies over the grid.
    const double shown_start = kStart + 2;
    GraphDrawing g;
    DrawChannelGraph(InputFor(data, {shown_start, shown_start + 0.5}, {10, 30}), g);
    ASSERT_TRUE(g.IsDrawn());

    const std::vector<double> values = GraphScale::GridValues(30, 10, g.value_scale.step);
    const std::vector<double> ticks =
        DateSteps::Ticks(shown_start, shown_start + 0.5, g.date_scale.step);
    ASSERT_GE(values.size(), 2u);
    ASSERT_GE(ticks.size(), 2u);
    const double centre = g.date_scale.centre;
    const int row0 = PixelOf(g.ToPixel(0, values[0]).y());
    const int row1 = PixelOf(g.ToPixel(0, values[1]).y());
    const int col0 = PixelOf(g.ToPixel(ticks[0] - centre, 0).x());
    const int col1 = PixelOf(g.ToPixel(ticks[1] - centre, 0).x());
    const int mid_row = (row0 + row1) / 2;
    const int mid_col = (col0 + col1) / 2;

    EXPECT_EQ(At(g.image, col0, row0), GraphColours::kBackground);  // crossing
    EXPECT_EQ(At(g.image, col1, row1), GraphColours::kBackground);
    EXPECT_EQ(At(g.image, mid_col, row0), GraphColours::kGrid);  // horizontal line
    EXPECT_EQ(At(g.image, col0, mid_row), GraphColours::kGrid);  // vertical line
    EXPECT_EQ(At(g.image, mid_col, mid_row), GraphColours::kBackground);
}

TEST(GraphPainter, ShownRangeBesideTheDataHasGridAndLabelsButNoCurve) {
    const DataSet data = DayOfSamples();
    const GraphNavigation::Range beside[] = {{kStart - 3, kStart - 2}, {kStart + 2, kStart + 3}};
    for (const GraphNavigation::Range& dates : beside) {
        GraphDrawing g;
        DrawChannelGraph(InputFor(data, dates, {10, 30}), g);
        ASSERT_TRUE(g.IsDrawn());
        const QRect all = g.image.rect();
        EXPECT_EQ(CountIn(g.image, all, IsCyan), 0);
        EXPECT_GT(CountIn(g.image, all, [](QColor c) { return c == GraphColours::kGrid; }), 0);
        const QRect plot = PlotArea(g);
        EXPECT_GT(CountIn(g.image, QRect(0, 0, plot.left(), kSize.height()), IsText), 0)
            << "value labels";
        EXPECT_GT(
            CountIn(g.image, QRect(0, plot.bottom() + 1, kSize.width(), kSize.height()), IsText), 0)
            << "date labels";
        EXPECT_FALSE(g.curve.HasStatistics());
        EXPECT_EQ(CountIn(g.image, QRect(kSize.width() / 2, 0, kSize.width(), plot.top()), IsText),
                  0)
            << "no statistics line";
    }
}

TEST(GraphPainter, CurveStaysInsideThePlotAreaWithStatisticsAbove) {
    const DataSet data = DayOfSamples();
    // Part of the day, and a value range the swing overshoots on both sides.
    GraphDrawing g;
    DrawChannelGraph(InputFor(data, {kStart + 0.25, kStart + 0.75}, {18, 25}), g);
    ASSERT_TRUE(g.IsDrawn());
    g.image.save(QStringLiteral("graph-painter.png"));

    const QRect plot = PlotArea(g);
    const int inside = CountIn(g.image, plot, IsCyan);
    EXPECT_GT(inside, kSize.width() / 2);
    EXPECT_EQ(CountIn(g.image, g.image.rect(), IsCyan), inside) << "curve in the margins";
    ASSERT_TRUE(g.curve.HasStatistics());
    EXPECT_GT(CountIn(g.image, QRect(kSize.width() / 2, 0, kSize.width(), plot.top()), IsText), 0)
        << "statistics line";
}

TEST(GraphPainter, SamplesLandOnThePixelsTheMappingNames) {
    DataSet data;
    data.channels = {{kKindHumidity, {40, 55, 70}}};
    data.dates = {kStart, kStart + 0.5, kStart + 1};
    data.marks = {0, 1, 0};  // the middle sample stands alone as a point
    GraphDrawing g;
    DrawChannelGraph(InputFor(data, {kStart - 0.2, kStart + 1.2}, {30, 80}), g);
    ASSERT_TRUE(g.IsDrawn());
    const double centre = g.date_scale.centre;
    for (std::size_t k = 0; k < 3; ++k) {
        const QPointF p = g.ToPixel(data.dates[k] - centre, data.channels[0].values[k]);
        EXPECT_TRUE(IsCyan(At(g.image, PixelOf(p.x()), PixelOf(p.y())))) << "sample " << k + 1;
        const GraphNavigation::Point back = g.FromPixel(p);
        EXPECT_NEAR(back.x, data.dates[k] - centre, 1e-9);
        EXPECT_NEAR(back.y, data.channels[0].values[k], 1e-9);
    }
    // The picture's edges are the scale's edges.
    EXPECT_EQ(g.ToPixel(g.date_scale.scale_left - centre, g.value_scale.top_edge), QPointF(0, 0));
    const GraphNavigation::Point corner = g.FromPixel(QPointF(kSize.width(), kSize.height()));
    EXPECT_NEAR(corner.x, g.date_scale.scale_right - centre, 1e-9);
    EXPECT_NEAR(corner.y, g.value_scale.bottom_edge, 1e-9);

    // Redrawn at the same size into the same memory; emptied when there is no sample.
    const uchar* bits = g.image.constBits();
    DrawChannelGraph(InputFor(data, {kStart, kStart + 1}, {30, 80}), g);
    EXPECT_EQ(g.image.constBits(), bits);
    const DataSet empty;
    DrawChannelGraph(InputFor(empty, {kStart, kStart + 1}, {30, 80}), g);
    EXPECT_FALSE(g.IsDrawn());
}

}  // namespace
