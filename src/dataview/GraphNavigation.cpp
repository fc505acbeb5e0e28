// Zoom, scroll and fit of the shown ranges, the drag box, and the sample under the mouse.
#include "dataview/GraphNavigation.h"

#include <algorithm>
#include <cmath>

#include "dataview/DataSetInfo.h"
#include "dataview/DateSteps.h"
#include "dataview/DateStretches.h"

namespace GraphNavigation {

namespace {

constexpr double kZoomFactor = 1.05;
constexpr double kMoveShare = 0.05;
constexpr double kFitMargin = 2.5;
constexpr double kMinBoxHeight = 0.5;

double Centre(const Range& r) {
    return (r.low + r.high) / 2;
}

double Span(const Range& r) {
    return r.high - r.low;
}

}  // namespace

Axis DateAxis() {
    return Axis{0, kDateDomainEnd, DateSteps::kMinute};
}

Axis ValueAxis(double kind_lower_limit, double kind_upper_limit) {
    return Axis{kind_lower_limit, kind_upper_limit, 0.5};
}

Axis ValueAxisForKind(int kind) {
    switch (kind) {
        case 11:  // temperature, Celsius
        case 14:  // dew point, Celsius
            return ValueAxis(-273.15, 3000);
        case 12:  // temperature, Fahrenheit
        case 15:  // dew point, Fahrenheit
            return ValueAxis(-459.67, 5432);
        case 13:  // relative humidity
            return ValueAxis(0, 100);
        default:
            return ValueAxis(0, 0);
    }
}

Range ZoomIn(const Range& r, const Axis& axis) {
    const double span = Span(r);
    if (span <= axis.min_span) {
        return r;
    }
    const double centre = Centre(r);
    const double new_span = std::max(span / kZoomFactor, axis.min_span);
    return Range{centre - new_span / 2, centre + new_span / 2};
}

Range ZoomOut(const Range& r, const Axis& axis) {
    const double span = Span(r);
    const double centre = Centre(r);
    const double new_span = span * kZoomFactor;
    const double domain = axis.upper_limit - axis.lower_limit;
    if (domain <= span) {
        return r;
    }
    if (domain <= new_span) {
        return Range{axis.lower_limit, axis.upper_limit};
    }
    if (centre + new_span / 2 >= axis.upper_limit) {
        return Range{axis.upper_limit - new_span, axis.upper_limit};
    }
    if (centre - new_span / 2 <= axis.lower_limit) {
        return Range{axis.lower_limit, axis.lower_limit + new_span};
    }
    return Range{centre - new_span / 2, centre + new_span / 2};
}

Range MoveUp(const Range& r, const Axis& axis) {
    if (r.high >= axis.upper_limit) {
        return r;
    }
    const double span = Span(r);
    const double shift = kMoveShare * span;
    if (r.high + shift < axis.upper_limit) {
        return Range{r.low + shift, r.high + shift};
    }
    return Range{axis.upper_limit - span, axis.upper_limit};
}

Range MoveDown(const Range& r, const Axis& axis) {
    if (r.low <= axis.lower_limit) {
        return r;
    }
    const double span = Span(r);
    const double shift = kMoveShare * span;
    if (r.low - shift > axis.lower_limit) {
        return Range{r.low - shift, r.high - shift};
    }
    return Range{axis.lower_limit, axis.lower_limit + span};
}

Range FitDates(double first_date, double last_date) {
    if (last_date > first_date) {
        return Range{first_date, last_date};
    }
    // A single date (one sample, or every sample on the same date) is shown in the middle of a
    // span around it, pushed inside the domain: the axis reads that date, not the decades up to
    // the domain's end.
    const double span = 2 * kSingleDateHalfSpan;
    if (first_date - kSingleDateHalfSpan < 0) {
        return Range{0, span};
    }
    if (first_date + kSingleDateHalfSpan > kDateDomainEnd) {
        return Range{kDateDomainEnd - span, kDateDomainEnd};
    }
    return Range{first_date - kSingleDateHalfSpan, first_date + kSingleDateHalfSpan};
}

Range FitValues(double smallest, double largest) {
    return Range{smallest - kFitMargin, largest + kFitMargin};
}

Point ClampToPlot(const Point& p, double centre, const Range& dates, const Range& values) {
    return Point{std::max(std::min(p.x, dates.high - centre), dates.low - centre),
                 std::max(std::min(p.y, values.high), values.low)};
}

bool BoxIsValid(const Point& pressed, const Point& released) {
    return std::fabs(released.x - pressed.x) >= DateSteps::kMinute &&
           std::fabs(released.y - pressed.y) >= kMinBoxHeight;
}

BoxRanges BoxSelection(const Point& pressed, const Point& released, double centre) {
    return BoxRanges{
        Range{centre + std::min(pressed.x, released.x), centre + std::max(pressed.x, released.x)},
        Range{std::min(pressed.y, released.y), std::max(pressed.y, released.y)}};
}

namespace {

// NearestSampleIndex within the stretch lo..hi (0-based, dates never decreasing): a sample number
// of the whole data set, or 0.
std::size_t NearestInStretch(const std::vector<double>& dates, std::size_t lo, std::size_t hi,
                             double t, const Range& shown_dates) {
    // Sample numbers are 1-based; here they run from lo + 1 to n.
    const std::size_t n = hi + 1;
    const auto date = [&dates](std::size_t i) { return dates[i - 1]; };
    if (date(n) < shown_dates.low || date(lo + 1) > shown_dates.high ||
        !(t >= shown_dates.low && t <= shown_dates.high)) {
        return 0;
    }
    if (t >= date(n)) {
        return n;
    }
    if (t <= date(lo + 1)) {
        return lo + 1;
    }
    // The first sample at or past t, found by halving. Here date(lo + 1) < t < date(n), so it
    // lies in lo + 2..n; of samples on the same date it is the first.
    const auto begin = dates.begin() + static_cast<std::ptrdiff_t>(lo);
    const auto stop = dates.begin() + static_cast<std::ptrdiff_t>(n);
    const std::size_t i =
        static_cast<std::size_t>(std::lower_bound(begin, stop, t) - dates.begin()) + 1;
    if (date(i - 1) < shown_dates.low) {
        return i;
    }
    if (date(i) > shown_dates.high) {
        return i - 1;
    }
    // The later sample only when it is strictly nearer; an equal distance keeps the earlier.
    return t - date(i - 1) > date(i) - t ? i : i - 1;
}

}  // namespace

std::size_t NearestSampleIndex(const std::vector<double>& dates, double centre, double x,
                               const Range& shown_dates, const std::vector<std::size_t>* descents) {
    const double t = centre + x;
    std::size_t best = 0;
    double best_distance = 0;
    // Each stretch gives its nearest sample; the nearest of those wins, the earliest on a tie.
    DateStretches::ForEachStretch(dates.size(), descents, [&](std::size_t lo, std::size_t hi) {
        const std::size_t k = NearestInStretch(dates, lo, hi, t, shown_dates);
        if (k == 0) {
            return;
        }
        const double distance = std::fabs(dates[k - 1] - t);
        if (best == 0 || distance < best_distance) {
            best = k;
            best_distance = distance;
        }
    });
    return best;
}

}  // namespace GraphNavigation
