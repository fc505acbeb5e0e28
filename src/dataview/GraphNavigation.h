// How the shown ranges of the graphs change, without a window: zoom and scroll of the date axis
// and of a value axis at their limits, the fit, the drag box and the sample nearest a date.
#pragma once

#include <cstddef>
#include <vector>

namespace GraphNavigation {

// A shown range of one axis: low is the start (dates) or the bottom (values), high the end or the
// top.
struct Range {
    double low = 0;
    double high = 0;
    bool operator==(const Range&) const = default;
};

// The limits and the smallest span of one axis.
struct Axis {
    double lower_limit = 0;
    double upper_limit = 0;
    double min_span = 0;  // one minute for dates, 0.5 for values
};

// The date axis: 1899-12-30 to 2100-01-01, at least one minute shown.
Axis DateAxis();
// A value axis between the kind's limits, at least 0.5 shown.
Axis ValueAxis(double kind_lower_limit, double kind_upper_limit);
// The limits of a value kind (11..15).
Axis ValueAxisForKind(int kind);

// Each returns the new range; an unchanged range when the command does nothing at this limit.
Range ZoomIn(const Range& r, const Axis& axis);    // span / 1.05, at least the smallest span
Range ZoomOut(const Range& r, const Axis& axis);   // span × 1.05, pushed inside the limits
Range MoveUp(const Range& r, const Axis& axis);    // right for dates: 5 % of the span
Range MoveDown(const Range& r, const Axis& axis);  // left for dates: 5 % of the span

// The fit: dates from the first to the last sample; when they are equal, the span of
// kSingleDateHalfSpan either side of that date (inside the domain). Values from 2.5 below the
// smallest to 2.5 above the largest.
inline constexpr double kSingleDateHalfSpan = 1.0 / 24;  // one hour
Range FitDates(double first_date, double last_date);
Range FitValues(double smallest, double largest);

// A point of a graph: x is a date minus the graph's centre, y a value.
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

// The point clamped into the plot area: x into the shown dates, y into the shown values.
Point ClampToPlot(const Point& p, double centre, const Range& dates, const Range& values);

// A box is valid when it is at least one minute wide and 0.5 high.
bool BoxIsValid(const Point& pressed, const Point& released);

// The ranges a valid box selects: dates centre + smaller x .. centre + larger x, values smaller y
// .. larger y.
struct BoxRanges {
    Range dates;
    Range values;
};
BoxRanges BoxSelection(const Point& pressed, const Point& released, double centre);

// The sample nearest the date centre + x within the shown dates, as a sample number 1..N; 0 when
// the samples lie outside the shown dates or the date does. Before the first sample: 1; after the
// last: N; halfway between two samples: the earlier. With descents (DateStretches) each stretch
// is searched on its own and the nearest of their samples is taken, the earliest on a tie.
std::size_t NearestSampleIndex(const std::vector<double>& dates, double centre, double x,
                               const Range& shown_dates,
                               const std::vector<std::size_t>* descents = nullptr);

}  // namespace GraphNavigation
