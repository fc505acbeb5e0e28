// The curve pass of a graph, checked against a plain sample-by-sample walk written here, and on the
// cases a user sees: gaps at marked samples, ranges beside the data, the curve entering and leaving
// the plot area, the line count of a long run and the statistics of the shown samples. With a range
// index the pass must draw exactly what it draws without one, and give the same figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <bit>
#include <cstdint>
#include <limits>

#include "dataview/ChannelStatistics.h"
#include "dataview/CurvePass.h"
#include "dataview/RangeIndex.h"

namespace {

struct Samples {
    std::vector<double> dates;
    std::vector<double> values;
    std::vector<int> marks;
};

struct View {
    double start = 0;
    double end = 0;
    double days_per_pixel = 0;
};

CurvePass::Input InputFor(const Samples& s, const View& v) {
    CurvePass::Input in;
    in.dates = &s.dates;
    in.values = &s.values;
    in.marks = &s.marks;
    in.shown_start = v.start;
    in.shown_end = v.end;
    in.days_per_pixel = v.days_per_pixel;
    in.centre = (v.start + v.end) / 2;
    return in;
}

// The pass written out as plainly as possible, sample numbers from 1, every step as it reads:
// nothing skipped, every line drawn (also those of no length). A missing value (NaN) is never
// taken as an extreme; a column after a missing value carries nothing over from before it; and
// a sample drawn with a missing value between it and the pen starts a new piece (a point).
CurvePass::Result Reference(const Samples& s, const View& v) {
    CurvePass::Result r;
    const std::size_t n = s.dates.size();
    const double centre = (v.start + v.end) / 2;
    auto date = [&](std::size_t k) { return s.dates[k - 1]; };
    auto value = [&](std::size_t k) { return s.values[k - 1]; };
    auto missing = [&](std::size_t k) { return std::isnan(value(k)); };
    auto mark = [&](std::size_t k) { return k - 1 < s.marks.size() ? s.marks[k - 1] : 0; };
    auto point = [&](std::size_t k) { return QPointF(date(k) - centre, value(k)); };
    // Whether a value strictly between samples a and b is missing.
    auto gap = [&](std::size_t a, std::size_t b) {
        for (std::size_t k = a + 1; k < b; ++k) {
            if (missing(k)) {
                return true;
            }
        }
        return false;
    };

    r.first_shown = n + 1;
    r.last_shown = 0;
    std::size_t start_index = 0;
    if (n != 0 && !(date(n) < v.start) && !(date(1) > v.end)) {
        std::size_t i = 1;
        while (date(i) < v.start) {
            ++i;
        }
        start_index = i == 1 ? 1 : i - 1;
    }
    if (start_index == 0) {
        return r;
    }

    // 0 stands for no sample: no pen yet, or no extreme yet.
    std::size_t prev = missing(start_index) ? 0 : start_index;
    std::size_t hi = prev, lo = prev;
    double boundary = v.start;
    QPointF pen;
    auto draw_to = [&](std::size_t k, bool joined) {
        if (mark(k) == 1 || !joined) {
            r.points.push_back(point(k));
        } else {
            r.lines.emplace_back(pen, point(k));
        }
        pen = point(k);
    };
    auto flush = [&] {
        if (hi == 0) {
            return;  // nothing with a value in this column
        }
        const std::size_t a = std::min(hi, lo);
        const std::size_t b = std::max(hi, lo);
        if (prev != 0) {
            pen = point(prev);
        }
        draw_to(a, prev != 0 && !gap(prev, a));
        draw_to(b, !gap(a, b));
        prev = hi = lo = b;
    };
    bool column_starts = true;
    for (std::size_t i = start_index; i <= n; ++i) {
        if (column_starts && hi != 0 && gap(prev, i)) {
            hi = lo = 0;
        }
        column_starts = false;
        if (v.start <= date(i) && date(i) <= v.end) {
            r.first_shown = std::min(r.first_shown, i);
            r.last_shown = std::max(r.last_shown, i);
        }
        if (!missing(i)) {
            if (hi == 0) {
                hi = lo = i;
            }
            if (value(i) >= value(hi)) {
                hi = i;
            }
            if (value(i) <= value(lo)) {
                lo = i;
            }
        }
        if (date(i) > v.end || i >= n) {
            flush();
            break;
        }
        if (date(i) >= boundary) {
            flush();
            boundary = date(i) + v.days_per_pixel;
            column_starts = true;
        }
    }

    if (r.last_shown != 0) {
        std::size_t smallest = 0, largest = 0, count = 0;
        double sum = 0;
        for (std::size_t k = r.first_shown; k <= r.last_shown; ++k) {
            if (missing(k)) {
                continue;
            }
            if (largest == 0 || value(k) > value(largest)) {
                largest = k;
            }
            if (smallest == 0 || value(k) < value(smallest)) {
                smallest = k;
            }
            sum += value(k);
            ++count;
        }
        r.smallest = smallest;
        r.largest = largest;
        r.average = count == 0 ? 0 : sum / static_cast<double>(count);
    }
    return r;
}

using Dot = std::pair<double, double>;
using Segment = std::tuple<double, double, double, double>;

bool IsDot(const QLineF& l) {
    return l.x1() == l.x2() && l.y1() == l.y2();
}

// What a drawing sets, compared exactly: the lines that have a length, in order; the marked
// points; and every single pixel position touched (points, ends of lines, lines of no length).
struct Drawn {
    std::vector<Segment> segments;
    std::set<Dot> points;
    std::set<Dot> dots;
    bool operator==(const Drawn&) const = default;
};

Drawn DrawnBy(const CurvePass::Result& r) {
    Drawn d;
    for (const QLineF& l : r.lines) {
        if (!IsDot(l)) {
            d.segments.emplace_back(l.x1(), l.y1(), l.x2(), l.y2());
        }
        d.dots.emplace(l.x1(), l.y1());
        d.dots.emplace(l.x2(), l.y2());
    }
    for (const QPointF& p : r.points) {
        d.points.emplace(p.x(), p.y());
        d.dots.emplace(p.x(), p.y());
    }
    return d;
}

// Everything a result holds, compared bit for bit.
using Exact = std::tuple<std::vector<Segment>, std::vector<Dot>, std::size_t, std::size_t,
                         std::size_t, std::size_t, std::uint64_t>;

Exact ExactlyOf(const CurvePass::Result& r) {
    Exact e;
    for (const QLineF& l : r.lines) {
        std::get<0>(e).emplace_back(l.x1(), l.y1(), l.x2(), l.y2());
    }
    for (const QPointF& p : r.points) {
        std::get<1>(e).emplace_back(p.x(), p.y());
    }
    std::get<2>(e) = r.first_shown;
    std::get<3>(e) = r.last_shown;
    std::get<4>(e) = r.smallest;
    std::get<5>(e) = r.largest;
    std::get<6>(e) = std::bit_cast<std::uint64_t>(r.average);
    return e;
}

// The pass with the index draws and reports exactly what the pass without one does; `reused` is a
// result left over from other drawings, as a graph keeps it between redraws.
void ExpectIndexChangesNothing(const Samples& s, const View& v, const RangeIndex& index,
                               CurvePass::Result& reused) {
    CurvePass::Result walked;
    CurvePass::Run(InputFor(s, v), walked);
    CurvePass::Input in = InputFor(s, v);
    in.index = &index;
    CurvePass::Run(in, reused);
    EXPECT_TRUE(ExactlyOf(reused) == ExactlyOf(walked));
}

void ExpectSameAsReference(const Samples& s, const View& v, const std::string& what) {
    SCOPED_TRACE(what);
    const CurvePass::Result want = Reference(s, v);
    CurvePass::Result got;
    CurvePass::Run(InputFor(s, v), got);
    EXPECT_TRUE(DrawnBy(got) == DrawnBy(want));
    // Lines of no length may be left out only where they set no new pixel.
    EXPECT_LE(got.lines.size(), want.lines.size());
    EXPECT_EQ(got.first_shown, want.first_shown);
    EXPECT_EQ(got.last_shown, want.last_shown);
    EXPECT_EQ(got.smallest, want.smallest);
    EXPECT_EQ(got.largest, want.largest);
    // Summed in another order, so equal up to rounding.
    EXPECT_NEAR(got.average, want.average, 1e-12 * std::max(1.0, std::abs(want.average)));

    RangeIndex index;
    index.Build(s.values);
    CurvePass::Result reused;
    ExpectIndexChangesNothing(s, v, index, reused);
}

TEST(CurvePass, MatchesPlainWalkOnRandomData) {
    std::mt19937 rng(20190111);
    for (int round = 0; round < 400; ++round) {
        Samples s;
        const int n = std::uniform_int_distribution<int>(1, 2000)(rng);
        // Few distinct values so that equal lows and highs are common; repeated dates too.
        std::uniform_int_distribution<int> value_level(0, round % 2 == 0 ? 4 : 1000);
        std::uniform_int_distribution<int> date_gap(0, 3);
        std::bernoulli_distribution marked(round % 3 == 0 ? 0.2 : 0.01);
        double date = 40000;
        // Missing values now and then: single ones, and runs of them.
        std::bernoulli_distribution missing(round % 3 == 1 ? 0.15 : 0.0);
        std::bernoulli_distribution run_of_missing(round % 6 == 1 ? 0.01 : 0.0);
        int missing_left = 0;
        for (int k = 0; k < n; ++k) {
            date += date_gap(rng) / 1440.0;
            s.dates.push_back(date);
            if (run_of_missing(rng)) {
                missing_left = std::uniform_int_distribution<int>(1, 60)(rng);
            }
            const bool gap = missing(rng) || missing_left-- > 0;
            s.values.push_back(gap ? std::numeric_limits<double>::quiet_NaN()
                                   : value_level(rng) / 10.0);
            s.marks.push_back(marked(rng) ? 1 : 0);
        }
        if (round % 5 == 0) {
            s.marks.resize(s.marks.size() / 2);  // missing marks count as 0
        }
        // Shown ranges across, inside, beside and around the data, often ending on a sample.
        const double first = s.dates.front(), last = s.dates.back(), span = last - first + 1;
        std::uniform_real_distribution<double> where(first - span / 4, last + span / 4);
        View v;
        v.start = where(rng);
        v.end = where(rng);
        if (v.end < v.start) {
            std::swap(v.start, v.end);
        }
        if (round % 4 == 1) {
            v.start = s.dates[s.dates.size() / 3];
            v.end = s.dates[s.dates.size() * 2 / 3];
        }
        const int columns = std::uniform_int_distribution<int>(5, 600)(rng);
        v.days_per_pixel = (v.end - v.start) / columns;
        ExpectSameAsReference(s, v, "round " + std::to_string(round));
    }
}

TEST(CurvePass, MatchesPlainWalkOnShapedData) {
    auto make = [](int n, auto value_of, auto mark_of) {
        Samples s;
        for (int k = 0; k < n; ++k) {
            s.dates.push_back(43000 + k / 1440.0);
            s.values.push_back(value_of(k));
            s.marks.push_back(mark_of(k));
        }
        return s;
    };
    auto none = [](int) { return 0; };
    const double minute = 1 / 1440.0;
    struct Case {
        const char* name;
        Samples samples;
        View view;
    };
    const Case cases[] = {
        {"one sample",
         make(
             1, [](int) { return 20.0; }, none),
         {42999, 43001, 0.01}},
        {"one marked sample",
         make(
             1, [](int) { return 20.0; }, [](int) { return 1; }),
         {42999, 43001, 0.01}},
        {"flat",
         make(
             500, [](int) { return 21.5; }, none),
         {43000, 43000 + 499 * minute, 0.01}},
        {"rising, columns of many samples",
         make(
             3000, [](int k) { return k * 0.01; }, none),
         {43000.3, 43001.5, 0.05}},
        {"falling, a sample per column",
         make(
             300, [](int k) { return -k * 0.5; }, none),
         {43000.01, 43000.1, minute / 2}},
        {"sawtooth",
         make(
             2000, [](int k) { return (k % 7) * 1.0; }, none),
         {43000.2, 43001.1, 0.013}},
        {"every sample marked",
         make(
             200, [](int k) { return (k % 3) * 1.0; }, [](int) { return 1; }),
         {43000, 43001, 0.004}},
        {"range ends on samples",
         make(
             100, [](int k) { return (k * 37 % 11) * 1.0; }, none),
         {43000 + 10 * minute, 43000 + 20 * minute, minute * 1.5}},
        {"range narrower than a column",
         make(
             100, [](int k) { return (k * 37 % 11) * 1.0; }, none),
         {43000 + 10.5 * minute, 43000 + 12.5 * minute, 1.0}},
        {"range between two samples",
         make(
             100, [](int k) { return k * 1.0; }, none),
         {43000 + 10.2 * minute, 43000 + 10.8 * minute, minute / 100}},
    };
    for (const Case& c : cases) {
        ExpectSameAsReference(c.samples, c.view, c.name);
    }
}

// A longer run seen at every zoom from a sample per column to thousands, at random places: the
// index built at once, and built sample by sample as a real-time run builds it, changes nothing.
TEST(CurvePass, IndexDrawsTheSameAtEveryZoom) {
    std::mt19937 rng(99);
    Samples s;
    constexpr int kSamples = 40'000;
    std::uniform_int_distribution<int> level(0, 30);
    std::uniform_int_distribution<int> date_gap(0, 2);
    std::bernoulli_distribution marked(0.002);
    double date = 43000;
    for (int k = 0; k < kSamples; ++k) {
        date += date_gap(rng) / 8640.0;
        s.dates.push_back(date);
        // A slow swing with coarse steps: equal extremes within a column are common.
        s.values.push_back(std::round(10 * std::sin(k / 3000.0)) + level(rng) / 10.0);
        s.marks.push_back(marked(rng) ? 1 : 0);
    }
    RangeIndex built;
    built.Build(s.values);
    RangeIndex appended;
    std::vector<double> grown;
    for (double x : s.values) {
        grown.push_back(x);
        appended.Extend(grown);
    }
    const double first = s.dates.front(), last = s.dates.back(), span = last - first;
    std::uniform_real_distribution<double> where(first - span / 10, last + span / 10);
    std::uniform_real_distribution<double> zoom(0, 4.5);  // 1 to 30,000 days per column share
    CurvePass::Result reused;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        View v{where(rng), where(rng), 0};
        if (v.end < v.start) {
            std::swap(v.start, v.end);
        }
        if (round % 3 == 0) {  // everything, as the fit shows it
            v = {first, last, 0};
        }
        const double samples_per_column = std::pow(10.0, zoom(rng));
        v.days_per_pixel = samples_per_column * span / kSamples;
        ExpectIndexChangesNothing(s, v, round % 2 == 0 ? built : appended, reused);
        // The same view again: the kept sum must be the one of these samples.
        ExpectIndexChangesNothing(s, v, built, reused);
    }
}

// The index stands aside where it cannot answer: a value that is not a number, samples appended
// after it was built, or values it was not built for; the sum kept from one column is not taken
// for another of the same size.
TEST(CurvePass, IndexThatCannotAnswerIsLeftAside) {
    Samples s;
    for (int k = 0; k < 300; ++k) {
        s.dates.push_back(43000 + k / 1440.0);
        s.values.push_back((k * 37 % 101) / 10.0);
        s.marks.push_back(k % 97 == 0 ? 1 : 0);
    }
    const View v{s.dates[10], s.dates[290], 2 / 1440.0};
    CurvePass::Result reused;

    RangeIndex index;
    index.Build(s.values);
    ExpectIndexChangesNothing(s, v, index, reused);

    Samples other = s;
    std::reverse(other.values.begin(), other.values.end());
    other.values[150] += 1000;
    RangeIndex other_index;
    other_index.Build(other.values);
    ExpectIndexChangesNothing(other, v, other_index, reused);

    Samples longer = s;
    longer.dates.push_back(s.dates.back() + 1 / 1440.0);
    longer.values.push_back(-500);
    longer.marks.push_back(0);
    ExpectIndexChangesNothing(longer, {s.dates[10], longer.dates.back(), 2 / 1440.0}, index,
                              reused);

    // A missing value used to make the index stand aside: it answers now, passing it over.
    Samples with_nan = s;
    with_nan.values[100] = std::numeric_limits<double>::quiet_NaN();
    RangeIndex nan_index;
    nan_index.Build(with_nan.values);
    ExpectIndexChangesNothing(with_nan, v, nan_index, reused);
    EXPECT_TRUE(std::isfinite(reused.average));
    EXPECT_TRUE(reused.HasStatistics());
}

// Sample k (from 1) at day 43000 + k - 1 with value k × 10, for small hand-checked cases.
Samples Daily(int n) {
    Samples s;
    for (int k = 1; k <= n; ++k) {
        s.dates.push_back(43000 + k - 1);
        s.values.push_back(k * 10.0);
        s.marks.push_back(0);
    }
    return s;
}

TEST(CurvePass, MarkedSampleIsAPointWithAGapBeforeIt) {
    Samples s = Daily(10);
    s.marks[5] = 1;  // sample 6
    const View v{43000, 43009, 0.5};
    CurvePass::Result r;
    CurvePass::Run(InputFor(s, v), r);
    const double centre = 43004.5;
    const QPointF sample5(43004 - centre, 50), sample6(43005 - centre, 60),
        sample7(43006 - centre, 70);

    ASSERT_EQ(r.points.size(), 1u);
    EXPECT_EQ(r.points[0], sample6);
    for (const QLineF& l : r.lines) {
        EXPECT_FALSE(l.p2() == sample6) << "a line runs into the marked sample";
        EXPECT_FALSE(l.p1() == sample5 && l.p2() != sample5) << "a line leaves the sample before";
    }
    // The next segment starts at the marked sample.
    EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), QLineF(sample6, sample7)), r.lines.end());
}

// A missing value used to be drawn as a dip to 0 (the reader made it 0): the curve breaks there,
// nothing is drawn to it, the sample after it starts a new piece, and the statistics leave it
// out; a view of nothing but missing values draws nothing and has no statistics.
TEST(CurvePass, MissingValueBreaksTheCurve) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Samples s = Daily(6);
    s.values = {10, 20, nan, nan, 50, 60};
    const View v{43000, 43005, 0.5};
    const double centre = 43002.5;
    const auto at = [&](int k) { return QPointF(43000 + k - 1 - centre, s.values[k - 1]); };
    for (const bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "with the index" : "walked");
        RangeIndex index;
        index.Build(s.values);
        CurvePass::Input in = InputFor(s, v);
        in.index = indexed ? &index : nullptr;
        CurvePass::Result r;
        CurvePass::Run(in, r);
        // Sample 1 to 2 joined; 5 a new piece; 5 to 6 joined; nothing else has a length.
        std::vector<QLineF> drawn;
        for (const QLineF& l : r.lines) {
            EXPECT_TRUE(std::isfinite(l.y1()) && std::isfinite(l.y2()));
            if (l.p1() != l.p2()) {
                drawn.push_back(l);
            }
        }
        EXPECT_EQ(drawn, (std::vector<QLineF>{QLineF(at(1), at(2)), QLineF(at(5), at(6))}));
        EXPECT_EQ(r.points, std::vector<QPointF>{at(5)});
        EXPECT_EQ(r.smallest, 1u);
        EXPECT_EQ(r.largest, 6u);
        EXPECT_DOUBLE_EQ(r.average, 140.0 / 4);

        const View gap_only{43001.5, 43003.5, 0.5};  // samples 3 and 4
        CurvePass::Input in_gap = InputFor(s, gap_only);
        in_gap.index = in.index;
        CurvePass::Run(in_gap, r);
        EXPECT_EQ(r.first_shown, 3u);
        EXPECT_EQ(r.last_shown, 4u);
        EXPECT_FALSE(r.HasStatistics());
        for (const QLineF& l : r.lines) {
            EXPECT_TRUE(std::isfinite(l.y1()) && std::isfinite(l.y2()));
        }
    }
}

TEST(CurvePass, ShownRangeBesideTheDataDrawsNothing) {
    const Samples s = Daily(50);
    const View views[] = {{42000, 42999.5, 0.01}, {43049.5, 44000, 0.01}};
    for (const View& v : views) {
        CurvePass::Result r;
        // A result left over from an earlier drawing must come back empty.
        CurvePass::Run(InputFor(s, {43000, 43049, 0.01}), r);
        ASSERT_FALSE(r.lines.empty());
        CurvePass::Run(InputFor(s, v), r);
        EXPECT_TRUE(r.lines.empty());
        EXPECT_TRUE(r.points.empty());
        EXPECT_EQ(r.first_shown, 51u);
        EXPECT_EQ(r.last_shown, 0u);
        EXPECT_FALSE(r.HasStatistics());
        EXPECT_EQ(r.average, 0.0);
    }
    CurvePass::Result r;
    const Samples none;
    CurvePass::Run(InputFor(none, {0, 1, 0.01}), r);
    EXPECT_EQ(r.first_shown, 1u);
    EXPECT_TRUE(r.lines.empty());
}

TEST(CurvePass, CurveEntersFromBeforeTheStartAndLeavesAfterTheEnd) {
    const Samples s = Daily(100);
    const View v{43010.5, 43020.5, 0.001};  // samples 12..21 shown
    const double centre = (v.start + v.end) / 2;
    CurvePass::Result r;
    CurvePass::Run(InputFor(s, v), r);
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.front().p1(), QPointF(43010 - centre, 110));  // sample 11
    EXPECT_EQ(r.lines.back().p2(), QPointF(43021 - centre, 220));   // sample 22
    for (const QLineF& l : r.lines) {
        EXPECT_GE(l.x1(), 43010 - centre);
        EXPECT_LE(l.x2(), 43021 - centre);
    }
    EXPECT_EQ(r.first_shown, 12u);
    EXPECT_EQ(r.last_shown, 21u);
}

TEST(CurvePass, LongRunDrawsAtMostTwoLinesPerPixelColumn) {
    constexpr int kSamples = 500'000;
    constexpr int kColumns = 1000;
    Samples s;
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0, 0.3);
    for (int k = 0; k < kSamples; ++k) {
        s.dates.push_back(43000 + k * 10 / 86400.0);
        s.values.push_back(20 + 5 * std::sin(k / 20000.0) + noise(rng));
    }
    s.marks.assign(kSamples, 0);
    View v{s.dates.front(), s.dates.back(), 0};
    v.days_per_pixel = (v.end - v.start) / kColumns;
    CurvePass::Result r;
    CurvePass::Run(InputFor(s, v), r);
    EXPECT_LE(r.lines.size(), 2u * kColumns + 4);
    EXPECT_GE(r.lines.size(), std::size_t{kColumns});
    EXPECT_EQ(r.first_shown, 1u);
    EXPECT_EQ(r.last_shown, std::size_t{kSamples});
}

TEST(CurvePass, StatisticsNameTheEarliestOfEqualExtremes) {
    Samples s = Daily(8);
    s.values = {-9, 5, 1, 9, 1, 9, 5, 99};  // sample 1 and 8 lie outside the shown range
    const View v{43000.5, 43006.5, 0.1};
    CurvePass::Result r;
    CurvePass::Run(InputFor(s, v), r);
    EXPECT_EQ(r.first_shown, 2u);
    EXPECT_EQ(r.last_shown, 7u);
    EXPECT_EQ(r.smallest, 3u);
    EXPECT_EQ(r.largest, 4u);
    EXPECT_DOUBLE_EQ(r.average, 30.0 / 6);
}

// A clock set back during a real-time run: the dates go back once and run on. Each stretch is
// drawn as the pass draws it alone, nothing joins the two, and the statistics take the shown
// samples of both (the later stretch's numbers follow the earlier's). With the index the same.
TEST(CurvePass, DatesThatGoBackAreDrawnStretchByStretch) {
    std::mt19937 rng(20261215);
    std::uniform_int_distribution<int> level(0, 40);
    Samples before;
    Samples after;
    for (int i = 0; i < 600; ++i) {
        before.dates.push_back(46000 + i / 1440.0);
        before.values.push_back(level(rng));
        before.marks.push_back(i == 0 ? 1 : 0);
    }
    // Set back by 200 minutes: the second stretch begins inside the first and ends past it.
    for (int i = 0; i < 400; ++i) {
        after.dates.push_back(46000 + (400 + i) / 1440.0 + 1e-4);
        after.values.push_back(level(rng));
        after.marks.push_back(i == 0 ? 1 : 0);
    }
    Samples both = before;
    both.dates.insert(both.dates.end(), after.dates.begin(), after.dates.end());
    both.values.insert(both.values.end(), after.values.begin(), after.values.end());
    both.marks.insert(both.marks.end(), after.marks.begin(), after.marks.end());
    const std::vector<std::size_t> descents = {600};
    RangeIndex index;
    index.Build(both.values);

    const double minute = 1 / 1440.0;
    const View views[] = {
        {46000, 46000 + 800 * minute, 2 * minute},                   // everything
        {46000 + 450 * minute, 46000 + 550 * minute, 0.3 * minute},  // where both overlap
        {46000 + 700 * minute, 46000 + 780 * minute, minute},        // the later stretch only
        {46000 + 10 * minute, 46000 + 300 * minute, 7 * minute},     // the earlier stretch only
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.start);
        CurvePass::Result alone_before;
        CurvePass::Result alone_after;
        CurvePass::Run(InputFor(before, v), alone_before);
        CurvePass::Run(InputFor(after, v), alone_after);
        const RangeIndex* indexes[] = {nullptr, &index};
        for (const RangeIndex* with : indexes) {
            CurvePass::Input in = InputFor(both, v);
            in.descents = &descents;
            in.index = with;
            CurvePass::Result r;
            CurvePass::Run(in, r);
            std::vector<QLineF> lines = alone_before.lines;
            lines.insert(lines.end(), alone_after.lines.begin(), alone_after.lines.end());
            std::vector<QPointF> points = alone_before.points;
            points.insert(points.end(), alone_after.points.begin(), alone_after.points.end());
            EXPECT_EQ(r.lines, lines);
            EXPECT_EQ(r.points, points);

            // The statistics by hand over the shown samples of both stretches.
            std::size_t smallest = 0, largest = 0, count = 0, first = 0, last = 0;
            double sum = 0;
            for (std::size_t k = 1; k <= both.dates.size(); ++k) {
                const double d = both.dates[k - 1];
                const double x = both.values[k - 1];
                if (d < v.start || d > v.end) {
                    continue;
                }
                first = first == 0 ? k : first;
                last = k;
                smallest = smallest == 0 || x < both.values[smallest - 1] ? k : smallest;
                largest = largest == 0 || x > both.values[largest - 1] ? k : largest;
                sum += x;
                ++count;
            }
            EXPECT_EQ(r.first_shown, first);
            EXPECT_EQ(r.last_shown, last);
            EXPECT_EQ(r.smallest, smallest);
            EXPECT_EQ(r.largest, largest);
            EXPECT_NEAR(r.average, sum / static_cast<double>(count), 1e-12);
        }
    }
}

// The view statistics are ChannelStatistics' over the shown samples, to the last bit, with the
// index or without, whatever the values (missing, infinite, near the largest double). With dates
// that go back, the shown samples of every stretch are taken together in sample order.
TEST(CurvePass, StatisticsAreThoseOfTheShownSamples) {
    std::mt19937 rng(7);
    const auto uniform = [&rng](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    const double inf = std::numeric_limits<double>::infinity();
    for (int round = 0; round < 300; ++round) {
        Samples s;
        std::vector<std::size_t> descents;
        double date = 43000;
        const int n = uniform(1, 600);
        for (int k = 0; k < n; ++k) {
            if (round % 3 == 0 && k > 0 && uniform(0, 49) == 0) {
                date -= 0.2;
                descents.push_back(static_cast<std::size_t>(k));
            } else {
                date += uniform(0, 2) / 1440.0;
            }
            const int odd = uniform(0, round % 2 == 0 ? 12 : 400);
            const double huge = round % 5 == 1 ? 1.7e308 : 1;
            s.dates.push_back(date);
            s.values.push_back(odd == 0   ? std::numeric_limits<double>::quiet_NaN()
                               : odd == 1 ? inf
                               : odd == 2 ? -inf
                                          : huge * uniform(-50, 50) / 10.0);
            s.marks.push_back(0);
        }
        const auto [low, high] = std::minmax_element(s.dates.begin(), s.dates.end());
        const double a = *low + (*high - *low) * uniform(-10, 100) / 100.0;
        const double b = *low + (*high - *low) * uniform(-10, 110) / 100.0;
        const View v{std::min(a, b), std::max(a, b), std::pow(10.0, uniform(-2, 2)) / 1440};

        // The shown samples, in sample order, and the statistics of their values.
        std::vector<std::size_t> shown;
        std::vector<double> shown_values;
        for (std::size_t k = 0; k < s.dates.size(); ++k) {
            if (s.dates[k] >= v.start && s.dates[k] <= v.end) {
                shown.push_back(k + 1);
                shown_values.push_back(s.values[k]);
            }
        }
        const ChannelStatistics want = shown.empty()
                                           ? ChannelStatistics{}
                                           : StatisticsOf(shown_values, 0, shown_values.size() - 1);

        RangeIndex index;
        index.Build(s.values);
        const RangeIndex* indexes[] = {nullptr, &index};
        for (const RangeIndex* with : indexes) {
            SCOPED_TRACE(testing::Message()
                         << "round " << round << (with ? " with" : " without") << " the index");
            CurvePass::Input in = InputFor(s, v);
            in.index = with;
            in.descents = descents.empty() ? nullptr : &descents;
            CurvePass::Result r;
            CurvePass::Run(in, r);
            ASSERT_EQ(r.HasStatistics(), want.found);
            if (want.found) {
                EXPECT_EQ(r.smallest, shown[want.smallest]);
                EXPECT_EQ(r.largest, shown[want.largest]);
                EXPECT_EQ(std::bit_cast<std::uint64_t>(r.average),
                          std::bit_cast<std::uint64_t>(want.average));
            }
        }
    }
}

}  // namespace
