// The curve pass of a graph: one walk over the pixel columns that reach into the shown date range,
// finding the lowest and the highest sample of each column and drawing only the lines to those
// two, in time order. The view statistics are those of the shown samples (ChannelStatistics.h).
// With a range index the extremes of a column or of the shown samples are looked up, not walked. A
// missing value (NaN) is never drawn: the curve breaks across it, and the sample after it starts a
// new piece, drawn as a single point like the first sample of a segment.
#include "dataview/CurvePass.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "common/DataSet.h"
#include "dataview/ChannelStatistics.h"
#include "dataview/DateStretches.h"
#include "dataview/RangeIndex.h"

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

    // Draws from the pen to sample k; with `joined` false (a missing value lies between them)
    // sample k starts a new piece instead.
    void DrawTo(std::size_t k, bool joined = true) {
        const QPointF p = PointOf(k);
        // After the first drawing the pen always stands on a pixel already set, so a line of no
        // length to where it stands, or the same point again, would change nothing.
        const bool at_pen = drawn_ && Same(p, pen_);
        if (!joined || (k < mark_count_ && marks_[k] == 1)) {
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

// From i (known not to close the column) forward in doubling steps: returns the last sample
// known not to close it, with `closing` set to the first probed sample that does; or the last
// sample when none does.
std::size_t Gallop(const double* dates, std::size_t i, std::size_t last, double boundary,
                   double end, std::size_t& closing) {
    std::size_t open = i;
    closing = last;
    for (std::size_t step = 1;; step *= 2) {
        const std::size_t probe = open + step;
        if (probe >= last) {
            return Closes(dates[last], boundary, end) ? open : last;
        }
        if (Closes(dates[probe], boundary, end)) {
            closing = probe;
            return open;
        }
        open = probe;
    }
}

// The sample that closes the column opened at i: the first from i on whose date closes it, or the
// last sample. Dates never decrease, so once one sample closes the column every later one would;
// the search gallops forward and then halves, touching only a few dates per column. Columns are
// mostly as wide as the one before (`width` samples): the closing sample is first looked for
// among the few samples where that width would put it.
std::size_t ColumnEnd(const double* dates, std::size_t i, std::size_t last, double boundary,
                      double end, std::size_t width) {
    if (i >= last || Closes(dates[i], boundary, end)) {
        return i;
    }
    std::size_t open = i;  // known not to close
    std::size_t closing = last;
    constexpr std::size_t kNear = 4;
    if (width > 2 * kNear && i + width - 1 + kNear <= last &&
        !Closes(dates[i + width - 1 - kNear], boundary, end) &&
        Closes(dates[i + width - 1 + kNear], boundary, end)) {
        open = i + width - 1 - kNear;
        closing = i + width - 1 + kNear;
    } else {
        open = Gallop(dates, i, last, boundary, end, closing);
        if (open == last) {
            return last;
        }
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

// The statistics of the shown samples into the result, sample numbers from 1; none when no shown
// value is a reading.
void SetStatistics(const ChannelStatistics& s, Result& out) {
    if (!s.found) {
        return;
    }
    out.smallest = s.smallest + 1;
    out.largest = s.largest + 1;
    out.average = s.average;
}

// The sample the curve of the stretch lo..hi starts at: the last one before the shown start, so
// that the curve enters the plot area from the left (or the stretch's first sample when nothing
// lies before). Some sample lies at or after the start; dates never decrease within a stretch, so
// the first one is found by halving.
std::size_t CurveStart(const double* dates, std::size_t lo, std::size_t hi, double start) {
    const std::size_t first_at_start =
        static_cast<std::size_t>(std::lower_bound(dates + lo, dates + hi + 1, start) - dates);
    return first_at_start == lo ? lo : first_at_start - 1;
}

// The statistics with the index: the extremes looked up, the average added up as without it
// (no order of adding that skips samples gives the same rounding), or kept from the last drawing
// when it covered the same samples of the same indexed values. The index passes over missing
// values but takes infinities as values; when one is among the shown samples its extremes are not
// the figures, and the samples are taken as without the index.
void IndexedStatistics(const RangeIndex& index, const std::vector<double>& values,
                       std::size_t first, std::size_t last, Result& out) {
    const RangeIndex::Extremes e = index.Query(values, first, last);
    if (!e.HasValue()) {
        return;  // every shown value is missing: no statistics
    }
    if (std::isinf(e.largest) || std::isinf(e.smallest)) {
        SetStatistics(StatisticsOf(values, first, last), out);
        return;
    }
    if (out.sum_stamp != index.Stamp() || out.sum_first != first || out.sum_last != last) {
        out.sum_stamp = index.Stamp();
        out.sum_first = first;
        out.sum_last = last;
        out.sum_average = AverageOf(values, first, last);
    }
    out.smallest = e.smallest_first + 1;
    out.largest = e.largest_first + 1;
    out.average = out.sum_average;
}

// Columns of fewer samples than this are walked even with an index: a few compares cost less than a
// look-up.
constexpr std::size_t kWalkedColumn = 16;

// How many columns ahead the memory an indexed column reads is asked for.
constexpr std::size_t kPrefetchColumns = 1;

// No sample: the pen before the first value, and extremes not yet found.
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// The lowest and the highest sample of a column with their values; kNone when the column (with
// what it carries over) holds no value.
struct ColumnExtremes {
    std::size_t hi = kNone;
    std::size_t lo = kNone;
    double hi_value = 0;
    double lo_value = 0;

    bool Found() const { return hi != kNone; }
};

// Takes samples i..j into the extremes carried over from the column before: an equal value moves
// them to the later sample. With the index, a wide column picks the same samples as the walk: the
// latest of its equal extremes, unless the sample carried over is beyond them. Missing values are
// passed over.
inline void TakeColumn(const Input& in, const RangeIndex* index, const double* values,
                       std::size_t i, std::size_t j, ColumnExtremes& c) {
    if (index != nullptr && j - i >= kWalkedColumn) {
        const RangeIndex::Extremes e = index->Query(*in.values, i, j);
        if (!e.HasValue()) {
            return;
        }
        if (!c.Found()) {
            c = {e.largest_last, e.smallest_last, e.largest, e.smallest};
            return;
        }
        if (e.largest >= c.hi_value) {
            c.hi = e.largest_last;
            c.hi_value = e.largest;
        }
        if (e.smallest <= c.lo_value) {
            c.lo = e.smallest_last;
            c.lo_value = e.smallest;
        }
        return;
    }
    std::size_t k = i;
    for (; !c.Found() && k <= j; ++k) {
        if (!IsMissing(values[k])) {
            c = {k, k, values[k], values[k]};
        }
    }
    for (; k <= j; ++k) {
        // A missing value compares false: it moves neither extreme.
        const double v = values[k];
        if (v >= c.hi_value) {
            c.hi = k;
            c.hi_value = v;
        }
        if (v <= c.lo_value) {
            c.lo = k;
            c.lo_value = v;
        }
    }
}

// Whether a value between two samples (both ends left out) is missing: from the index's list of
// missing values, or else by looking at them. The curve's pieces walk forward, so without an
// index the values looked at add up to about the samples the pass walks anyway.
class Gaps {
  public:
    Gaps(const RangeIndex* index, const double* values) : index_(index), values_(values) {}

    bool Between(std::size_t a, std::size_t b) const {
        if (b <= a + 1) {
            return false;
        }
        if (index_ != nullptr) {
            return index_->MissingIn(a + 1, b - 1);
        }
        for (std::size_t k = a + 1; k < b; ++k) {
            if (IsMissing(values_[k])) {
                return true;
            }
        }
        return false;
    }

  private:
    const RangeIndex* index_;
    const double* values_;
};

// With the index a column touches only the dates, values and nodes around its ends. Those around
// sample `ahead`, where a later column is likely to end, are asked for now, so that they have
// arrived when it is reached.
inline void PrefetchAround(const RangeIndex* index, const double* dates, const double* values,
                           std::size_t ahead, std::size_t last_index) {
    if (index != nullptr && ahead >= 8 && ahead + 8 <= last_index) {
        __builtin_prefetch(dates + ahead - 4);
        __builtin_prefetch(dates + ahead + 4);
        __builtin_prefetch(values + ahead - 8);
        __builtin_prefetch(values + ahead + 8);
        index->Prefetch(ahead);
    }
}

// Walks the pixel columns from sample s on, drawing each column as it closes, until a column
// reaches past the shown end or sample last_index, the end of the stretch. Returns the sample the
// walk stopped at.
std::size_t DrawColumns(const Input& in, const RangeIndex* index, const double* dates,
                        const double* values, std::size_t last_index, std::size_t s, Result& out) {
    CurveWriter writer(dates, values, in.marks ? in.marks->data() : nullptr,
                       in.marks ? in.marks->size() : 0, in.centre, out);
    const Gaps gaps(index, values);
    // The pen's sample: the last one drawn, whose extremes the next column carries over.
    std::size_t prev = kNone;
    ColumnExtremes c;
    if (!IsMissing(values[s])) {
        prev = s;
        c = {s, s, values[s], values[s]};
    }
    double boundary = in.shown_start;
    const double end = in.shown_end;
    std::size_t i = s;
    std::size_t width = 0;
    for (;;) {
        const std::size_t j = ColumnEnd(dates, i, last_index, boundary, end, width);
        width = j - i + 1;
        PrefetchAround(index, dates, values, j + kPrefetchColumns * width, last_index);
        // After a missing value nothing is carried over: the column starts a piece of its own.
        if (c.Found() && gaps.Between(prev, i)) {
            c = ColumnExtremes{};
        }
        TakeColumn(in, index, values, i, j, c);
        if (c.Found()) {
            // The column drawn from the pen at prev to its lowest and highest sample in time
            // order, joined unless a missing value lies between; the later of the two carries on
            // as prev, hi and lo of the next column.
            const std::size_t a = std::min(c.hi, c.lo);
            const std::size_t b = std::max(c.hi, c.lo);
            if (prev != kNone) {
                writer.MoveTo(prev);
            }
            writer.DrawTo(a, prev != kNone && !gaps.Between(prev, a));
            writer.DrawTo(b, !gaps.Between(a, b));
            prev = b;
            if (c.hi < c.lo) {
                c.hi = c.lo;
                c.hi_value = c.lo_value;
            } else {
                c.lo = c.hi;
                c.lo_value = c.hi_value;
            }
        }
        if (dates[j] > end || j >= last_index) {
            return j;
        }
        boundary = dates[j] + in.days_per_pixel;
        i = j + 1;
    }
}

// The shown samples of one stretch: first..last, 0-based.
struct Shown {
    std::size_t first = 0;
    std::size_t last = 0;
};

// Draws the stretch lo..hi and tells which of its samples are shown, if any.
std::optional<Shown> DrawStretch(const Input& in, const RangeIndex* index, const double* dates,
                                 const double* values, std::size_t lo, std::size_t hi,
                                 Result& out) {
    const double start = in.shown_start;
    const double end = in.shown_end;
    if (dates[hi] < start || dates[lo] > end) {
        return std::nullopt;
    }
    const std::size_t s = CurveStart(dates, lo, hi, start);
    const std::size_t i = DrawColumns(in, index, dates, values, hi, s, out);
    // Dates never decrease within the stretch, so its shown samples of s..i are one run: it
    // begins at s or at the sample after it, and ends at i or at the sample before it.
    const std::size_t first = dates[s] >= start ? s : s + 1;
    if (first > i || dates[first] > end) {
        return std::nullopt;
    }
    return Shown{first, dates[i] <= end ? i : i - 1};
}

// The statistics over the shown samples of several stretches: they are put side by side and
// taken as one run, in sample order.
void StretchStatistics(const std::vector<double>& values, const std::vector<Shown>& shown,
                       Result& out) {
    thread_local std::vector<double> joined;
    joined.clear();
    for (const Shown& r : shown) {
        joined.insert(joined.end(), values.begin() + static_cast<std::ptrdiff_t>(r.first),
                      values.begin() + static_cast<std::ptrdiff_t>(r.last) + 1);
    }
    const ChannelStatistics s = StatisticsOf(joined, 0, joined.size() - 1);
    if (!s.found) {
        return;
    }
    const auto sample_of = [&shown](std::size_t k) {
        for (const Shown& r : shown) {
            const std::size_t count = r.last - r.first + 1;
            if (k < count) {
                return r.first + k + 1;
            }
            k -= count;
        }
        return std::size_t{0};
    };
    out.smallest = sample_of(s.smallest);
    out.largest = sample_of(s.largest);
    out.average = s.average;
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
    if (n == 0) {
        return;
    }
    const double* dates = in.dates->data();
    const double* values = in.values->data();
    const RangeIndex* index =
        in.index != nullptr && in.index->Answers(*in.values) && in.values->size() == n ? in.index
                                                                                       : nullptr;
    if (in.descents == nullptr || in.descents->empty()) {
        const std::optional<Shown> shown = DrawStretch(in, index, dates, values, 0, n - 1, out);
        if (!shown) {
            return;
        }
        out.first_shown = shown->first + 1;
        out.last_shown = shown->last + 1;
        if (index != nullptr) {
            IndexedStatistics(*index, *in.values, shown->first, shown->last, out);
        } else {
            SetStatistics(StatisticsOf(*in.values, shown->first, shown->last), out);
        }
        return;
    }
    thread_local std::vector<Shown> shown;
    shown.clear();
    DateStretches::ForEachStretch(n, in.descents, [&](std::size_t lo, std::size_t hi) {
        if (const std::optional<Shown> r = DrawStretch(in, index, dates, values, lo, hi, out)) {
            shown.push_back(*r);
        }
    });
    if (shown.empty()) {
        return;
    }
    // The stretches come in sample order.
    out.first_shown = shown.front().first + 1;
    out.last_shown = shown.back().last + 1;
    StretchStatistics(*in.values, shown, out);
}

}  // namespace CurvePass
