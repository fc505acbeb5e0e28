// The curve pass of a graph: one walk over the samples that reach into the shown date range,
// keeping the lowest and the highest sample of each pixel column and drawing only the lines to
// those two, in time order. The view statistics follow from the first and the last shown sample.
#include "dataview/CurvePass.h"

#include <algorithm>
#include <cmath>

namespace CurvePass {
namespace {

// Collects what the pass draws. The pen is the end of the last thing drawn (or the sample it was
// moved to); a sample marked 1 is set as a single point and joined to nothing before it.
class CurveWriter {
  public:
    CurveWriter(const double* dates, const double* values, const int* marks, std::size_t mark_count,
                double centre, Result& out)
        : dates_(dates),
          values_(values),
          marks_(marks),
          mark_count_(mark_count),
          centre_(centre),
          out_(out) {}

    // k is 0-based here.
    void MoveTo(std::size_t k) { pen_ = PointOf(k); }

    void DrawTo(std::size_t k) {
        const QPointF p = PointOf(k);
        // After the first drawing the pen always stands on a pixel already set, so a line of no
        // length to where it stands, or the same point again, would change nothing.
        const bool at_pen = drawn_ && Same(p, pen_);
        if (k < mark_count_ && marks_[k] == 1) {
            if (!(at_pen && !out_.points.empty() && Same(out_.points.back(), p))) {
                out_.points.push_back(p);
            }
        } else if (!at_pen) {
            out_.lines.emplace_back(pen_, p);
        }
        pen_ = p;
        drawn_ = true;
    }

  private:
    // Exact, unlike QPointF's own comparison.
    static bool Same(const QPointF& a, const QPointF& b) {
        return a.x() == b.x() && a.y() == b.y();
    }
    QPointF PointOf(std::size_t k) const { return {dates_[k] - centre_, values_[k]}; }

    const double* dates_;
    const double* values_;
    const int* marks_;
    std::size_t mark_count_;
    double centre_;
    Result& out_;
    QPointF pen_;
    bool drawn_ = false;
};

// Whether a sample's date closes the pixel column: at or past its boundary, or past the shown
// end.
bool Closes(double date, double boundary, double end) {
    return date >= boundary || date > end;
}

// The sample that closes the column opened at i: the first from i on whose date closes it, or the
// last sample. Dates never decrease, so once one sample closes the column every later one would;
// the search gallops forward and then halves, touching only a few dates per column.
std::size_t ColumnEnd(const double* dates, std::size_t i, std::size_t last, double boundary,
                      double end) {
    if (i >= last || Closes(dates[i], boundary, end)) {
        return i;
    }
    std::size_t open = i;  // known not to close
    std::size_t closing = last;
    for (std::size_t step = 1;; step *= 2) {
        const std::size_t probe = open + step;
        if (probe >= last) {
            if (!Closes(dates[last], boundary, end)) {
                return last;
            }
            break;
        }
        if (Closes(dates[probe], boundary, end)) {
            closing = probe;
            break;
        }
        open = probe;
    }
    while (closing - open > 1) {
        const std::size_t mid = open + (closing - open) / 2;
        if (Closes(dates[mid], boundary, end)) {
            closing = mid;
        } else {
            open = mid;
        }
    }
    return closing;
}

// The extremes by the plain rule: a sample replaces an extreme only when strictly beyond it, so
// ties keep the earliest sample.
void PlainStatistics(const double* values, std::size_t first, std::size_t last, Result& out) {
    std::size_t smallest = first;
    std::size_t largest = first;
    double sum = 0;
    for (std::size_t k = first; k <= last; ++k) {
        const double v = values[k];
        sum += v;
        if (v > values[largest]) {
            largest = k;
        }
        if (v < values[smallest]) {
            smallest = k;
        }
    }
    out.smallest = smallest + 1;
    out.largest = largest + 1;
    out.average = sum / static_cast<double>(last - first + 1);
}

// The same result in less time over long ranges: the sum and the smallest and largest value are
// gathered in four independent lanes (no branch, no wait on a single running total), then the
// earliest sample holding each extreme is looked up. With a value that is not a number the lanes
// would not agree with the plain rule, so such ranges take the plain way.
void ComputeStatistics(const double* values, std::size_t first, std::size_t last, Result& out) {
    const double* v = values + first;
    const std::size_t count = last - first + 1;
    constexpr std::size_t kLanes = 4;
    double sum[kLanes] = {0, 0, 0, 0};
    double low[kLanes] = {v[0], v[0], v[0], v[0]};
    double high[kLanes] = {v[0], v[0], v[0], v[0]};
    std::size_t k = 0;
    for (; k + kLanes <= count; k += kLanes) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            const double x = v[k + lane];
            sum[lane] += x;
            low[lane] = std::min(low[lane], x);
            high[lane] = std::max(high[lane], x);
        }
    }
    for (; k < count; ++k) {
        sum[0] += v[k];
        low[0] = std::min(low[0], v[k]);
        high[0] = std::max(high[0], v[k]);
    }
    const double total = (sum[0] + sum[1]) + (sum[2] + sum[3]);
    if (std::isnan(total)) {
        PlainStatistics(values, first, last, out);
        return;
    }
    const double smallest_value = std::min(std::min(low[0], low[1]), std::min(low[2], low[3]));
    const double largest_value = std::max(std::max(high[0], high[1]), std::max(high[2], high[3]));
    std::size_t smallest = 0;
    while (v[smallest] != smallest_value) {
        ++smallest;
    }
    std::size_t largest = 0;
    while (v[largest] != largest_value) {
        ++largest;
    }
    out.smallest = first + smallest + 1;
    out.largest = first + largest + 1;
    out.average = total / static_cast<double>(count);
}

// The sample the curve starts at: the last one before the shown start, so that the curve enters
// the plot area from the left (or sample 1 when nothing lies before). Some sample lies at or after
// the start.
std::size_t CurveStart(const double* dates, double start) {
    std::size_t first_at_start = 0;
    while (dates[first_at_start] < start) {
        ++first_at_start;
    }
    return first_at_start == 0 ? 0 : first_at_start - 1;
}

// Walks the pixel columns from sample s on, drawing each column as it closes, until a column
// reaches past the shown end or the last sample. Returns the sample the walk stopped at.
std::size_t DrawColumns(const Input& in, const double* dates, const double* values, std::size_t n,
                        std::size_t s, Result& out) {
    CurveWriter writer(dates, values, in.marks ? in.marks->data() : nullptr,
                       in.marks ? in.marks->size() : 0, in.centre, out);
    std::size_t prev = s;
    std::size_t hi = s;
    std::size_t lo = s;
    double hi_value = values[s];
    double lo_value = values[s];
    double boundary = in.shown_start;
    const double end = in.shown_end;
    const double days_per_pixel = in.days_per_pixel;

    // Draws the column just closed: from the pen at prev to its lowest and highest sample in time
    // order; the later of the two carries on as prev, hi and lo of the next column.
    const auto flush = [&] {
        writer.MoveTo(prev);
        if (hi < lo) {
            writer.DrawTo(hi);
            writer.DrawTo(lo);
            prev = hi = lo;
            hi_value = lo_value;
        } else {
            writer.DrawTo(lo);
            writer.DrawTo(hi);
            prev = lo = hi;
            lo_value = hi_value;
        }
    };

    const std::size_t last_index = n - 1;
    std::size_t i = s;
    for (;;) {
        const std::size_t j = ColumnEnd(dates, i, last_index, boundary, end);
        // The lowest and the highest of the column; an equal value moves them to the later sample.
        std::size_t h = hi;
        std::size_t l = lo;
        double h_value = hi_value;
        double l_value = lo_value;
        for (std::size_t k = i; k <= j; ++k) {
            const double v = values[k];
            if (v >= h_value) {
                h = k;
                h_value = v;
            }
            if (v <= l_value) {
                l = k;
                l_value = v;
            }
        }
        hi = h;
        lo = l;
        hi_value = h_value;
        lo_value = l_value;
        flush();
        if (dates[j] > end || j >= last_index) {
            return j;
        }
        boundary = dates[j] + days_per_pixel;
        i = j + 1;
    }
}

}  // namespace

void Run(const Input& in, Result& out) {
    out.lines.clear();
    out.points.clear();
    out.smallest = 0;
    out.largest = 0;
    out.average = 0;
    const std::size_t n =
        in.dates && in.values ? std::min(in.dates->size(), in.values->size()) : std::size_t{0};
    out.first_shown = n + 1;
    out.last_shown = 0;

    const double start = in.shown_start;
    const double end = in.shown_end;
    if (n == 0) {
        return;
    }
    const double* dates = in.dates->data();
    const double* values = in.values->data();
    if (dates[n - 1] < start || dates[0] > end) {
        return;
    }

    const std::size_t s = CurveStart(dates, start);
    const std::size_t i = DrawColumns(in, dates, values, n, s, out);

    // Dates never decrease, so the shown samples of s..i are one run: it begins at s or at the
    // sample after it, and ends at i or at the sample before it.
    const std::size_t first = dates[s] >= start ? s : s + 1;
    if (first > i || dates[first] > end) {
        return;
    }
    const std::size_t last = dates[i] <= end ? i : i - 1;
    out.first_shown = first + 1;
    out.last_shown = last + 1;
    ComputeStatistics(values, first, last, out);
}

}  // namespace CurvePass
