// Zoom, scroll and fit of the shown ranges at their limits, the drag box, and the sample nearest
// the mouse.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "dataview/DataSetInfo.h"
#include "dataview/DateSteps.h"
#include "dataview/GraphNavigation.h"

namespace {

using GraphNavigation::Axis;
using GraphNavigation::Point;
using GraphNavigation::Range;

// The same unit as dates, a fraction of one day, so the box thresholds below compare directly
// against date spans.
constexpr double kMinute = DateSteps::kMinute;

// A tolerance of 1e-9 allows for the rounding in scaled and shifted ranges, which are not exact in
// binary.
void ExpectRangeNear(const Range& actual, const Range& expected) {
    EXPECT_NEAR(actual.low, expected.low, 1e-9);
    EXPECT_NEAR(actual.high, expected.high, 1e-9);
}

// The range starts 61 seconds wide around noon of day 45000. One zoom in brings it to one minute
// about the same centre. A second zoom in must return that range unchanged, since a minute is the
// smallest date span.
TEST(GraphNavigation, DateZoomInStopsAtOneMinute) {
    const Axis dates = GraphNavigation::DateAxis();
    const double centre = 45000.5;
    const Range from{centre - 30.5 / 86400, centre + 30.5 / 86400};
    const Range once = GraphNavigation::ZoomIn(from, dates);
    // A minute apart to the resolution of dates around the present day.
    EXPECT_NEAR(once.high - once.low, kMinute, 1e-10);
    EXPECT_NEAR((once.low + once.high) / 2, centre, 1e-10);
    EXPECT_EQ(GraphNavigation::ZoomIn(once, dates), once);
}

// Taking the four commands through one pointer type lets a single table cover zoom and move on
// either kind of axis.
TEST(GraphNavigation, ZoomAndMoveAtTheLimits) {
    using Command = Range (*)(const Range&, const Axis&);
    const Command zoom_in = GraphNavigation::ZoomIn;
    const Command zoom_out = GraphNavigation::ZoomOut;
    const Command up = GraphNavigation::MoveUp;
    const Command down = GraphNavigation::MoveDown;
    struct Case {
        const char* name;
        Command command;
        Axis axis;
        Range from;
        Range expected;
    };
    const Axis dates = GraphNavigation::DateAxis();
    // The kinds are used only by their numbers. The limits the cases rely on are -273.15 to 3000
    // for kind 11, 0 to 100 for kind 13, -459.67 at the bottom for kind 15, and none for kind 99.
    const Axis celsius = GraphNavigation::ValueAxisForKind(11);
    const Axis humidity = GraphNavigation::ValueAxisForKind(13);
    // Zooming scales the span by 1.05 about its centre: 100–200 goes to 97.5–202.5. Zooming in
    // divides by it: 100–205 goes to 102.5–202.5. Moving shifts by a twentieth of the span:
    // 100–200 goes to 105–205, and 10–30 goes to 11–31. A range pushed past a limit is shifted
    // back so it ends on that limit. Near the celsius top, 2995–2999.9 grows to a span of 5.145
    // and so becomes 2994.855–3000. A range wider than the allowed span is replaced by the whole
    // domain. A celsius zoom in stops at a span of 0.5: 20–20.52 becomes 20.01–20.51 about its
    // centre of 20.26.
    const std::vector<Case> cases = {
        {"dates: zoom in about the centre", zoom_in, dates, {100, 205}, {102.5, 202.5}},
        {"dates: zoom out about the centre", zoom_out, dates, {100, 200}, {97.5, 202.5}},
        {"dates: zoom out over the whole domain does nothing",
         zoom_out,
         dates,
         {0, kDateDomainEnd},
         {0, kDateDomainEnd}},
        {"dates: zoom out past the whole domain takes the whole domain",
         zoom_out,
         dates,
         {1000, 71000},
         {0, kDateDomainEnd}},
        {"dates: zoom out near the lower limit starts at it", zoom_out, dates, {1, 41}, {0, 42}},
        {"dates: zoom out near the upper limit ends at it",
         zoom_out,
         dates,
         {73010, 73050},
         {73009, kDateDomainEnd}},
        {"dates: right", up, dates, {100, 200}, {105, 205}},
        {"dates: right at the upper limit does nothing",
         up,
         dates,
         {73000, kDateDomainEnd},
         {73000, kDateDomainEnd}},
        {"dates: right past the upper limit ends at it, span kept",
         up,
         dates,
         {72900, 73050},
         {72901, kDateDomainEnd}},
        {"dates: left", down, dates, {100, 200}, {95, 195}},
        {"dates: left at the lower limit does nothing", down, dates, {0, 100}, {0, 100}},
        {"dates: left past the lower limit starts at it, span kept",
         down,
         dates,
         {1, 101},
         {0, 100}},
        {"values: zoom in at 0.5 does nothing", zoom_in, celsius, {20, 20.5}, {20, 20.5}},
        {"values: zoom in to no less than 0.5", zoom_in, celsius, {20, 20.52}, {20.01, 20.51}},
        {"values: zoom out near the top limit ends at it",
         zoom_out,
         celsius,
         {2995, 2999.9},
         {2994.855, 3000}},
        {"values: zoom out past the whole humidity range takes it",
         zoom_out,
         humidity,
         {1, 99},
         {0, 100}},
        {"values: zoom out of a kind without limits does nothing",
         zoom_out,
         GraphNavigation::ValueAxisForKind(99),
         {10, 20},
         {10, 20}},
        {"values: up", up, celsius, {10, 30}, {11, 31}},
        {"values: up at the top limit does nothing", up, celsius, {2990, 3000}, {2990, 3000}},
        {"values: up past the top limit ends at it, span kept",
         up,
         celsius,
         {2980, 2999.9},
         {2980.1, 3000}},
        {"values: down at the bottom limit does nothing",
         down,
         celsius,
         {-273.15, -200},
         {-273.15, -200}},
        {"values: down past the bottom limit starts at it, span kept",
         down,
         celsius,
         {-273, -253},
         {-273.15, -253.15}},
        {"values: Fahrenheit bottom limit",
         down,
         GraphNavigation::ValueAxisForKind(15),
         {-459, -439},
         {-459.67, -439.67}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRangeNear(c.command(c.from, c.axis), c.expected);
    }
}

// One sample (or every sample on one date) used to be shown from its date to the domain's end,
// an axis reading 2031–2096: it is shown in the middle of an hour either side, inside the domain.
TEST(GraphNavigation, FitWithOneSample) {
    // An hour in day units. A lone sample is fitted one hour either side of it, and the range is
    // shifted to stay inside 0 to kDateDomainEnd. A last date before the first date is treated as
    // a lone sample at the first.
    const double hour = 1.0 / 24;
    const struct {
        double first;
        double last;
        Range fitted;
    } cases[] = {
        {45000.25, 45000.25, {45000.25 - hour, 45000.25 + hour}},
        {45000.25, 45001, {45000.25, 45001}},
        {45000.25, 45000, {45000.25 - hour, 45000.25 + hour}},  // out of order
        {0, 0, {0, 2 * hour}},
        {kDateDomainEnd, kDateDomainEnd, {kDateDomainEnd - 2 * hour, kDateDomainEnd}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GraphNavigation::FitDates(c.first, c.last), c.fitted) << c.first;
    }
    // Equal values are widened to 19–24 around 21.5.
    EXPECT_EQ(GraphNavigation::FitValues(21.5, 21.5), (Range{19, 24}));
}

TEST(GraphNavigation, BoxValidityAtItsThresholds) {
    struct Case {
        double dx;
        double dy;
        bool valid;
    };
    // A drag box is expected to be valid only when it spans at least a minute across and at least
    // 0.5 up or down. The direction of the drag does not matter, and falling short on either side
    // makes the box invalid.
    const std::vector<Case> cases = {
        {kMinute, 0.5, true},
        {-kMinute, -0.5, true},
        {kMinute * 0.99, 0.5, false},
        {kMinute, 0.49, false},
    };
    const Point pressed{0, 10};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        EXPECT_EQ(GraphNavigation::BoxIsValid(pressed, Point{c.dx, 10 + c.dy}), c.valid);
    }
}

// Point x is an offset in days from the centre, so with centre 45000 the shown dates
// 44999.5–45000.5 allow x from -0.5 to 0.5. Each coordinate is clamped separately, so -0.7 becomes
// -0.5 and y is left as it is.
TEST(GraphNavigation, PointsAreClampedIntoThePlot) {
    const double centre = 45000;
    const Range dates{44999.5, 45000.5};
    const Range values{10, 30};
    struct Case {
        const char* name;
        Point p;
        Point clamped;
    };
    const std::vector<Case> cases = {
        {"left margin: the shown start", {-0.7, 20}, {-0.5, 20}},
        {"inside: unchanged", {0.2, 25}, {0.2, 25}},
        {"above and right: the top right corner", {0.9, 35}, {0.5, 30}},
        {"below: the bottom", {0.1, 2}, {0.1, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GraphNavigation::ClampToPlot(c.p, centre, dates, values), c.clamped);
    }
}

TEST(GraphNavigation, BoxSelectsTheRangesBetweenItsCorners) {
    const GraphNavigation::BoxRanges r =
        GraphNavigation::BoxSelection(Point{0.25, 25}, Point{-0.5, 20}, 45000);
    EXPECT_EQ(r.dates, (Range{44999.5, 45000.25}));
    EXPECT_EQ(r.values, (Range{20, 25}));
}

// The result is a sample number counted from 1, with 0 meaning none. The time is passed as an
// offset from the centre. On an exact tie the earlier sample wins. Samples outside the shown range
// are never chosen, so a time past the shown end gives 0, and so does an empty list. When the
// nearer sample lies outside the shown range, its neighbour inside is chosen instead.
TEST(GraphNavigation, NearestSampleIndex) {
    // 250 samples, one a day from day 1000: sample k lies on day 999 + k.
    std::vector<double> dates;
    for (int k = 1; k <= 250; ++k) {
        dates.push_back(999 + k);
    }
    const double centre = 1125;
    struct Case {
        const char* name;
        Range shown;
        double t;
        std::size_t expected;
    };
    const Range all{990, 1260};
    const std::vector<Case> cases = {
        {"halfway between two samples: the earlier", all, 1150.5, 151},
        {"nearer the later", all, 1150.625, 152},
        {"nearer the earlier", all, 1150.375, 151},
        {"on the start of a block of 100", all, 1100, 101},
        {"just past the start of a block of 100", all, 1100.375, 101},
        {"just before the start of a block of 100", all, 1099.75, 101},
        {"halfway in the last block", all, 1248.5, 249},
        {"before the first sample", all, 995, 1},
        {"after the last sample", all, 1255, 250},
        {"outside the shown range", all, 1265, 0},
        {"samples all after the shown range", {800, 900}, 850, 0},
        {"samples all before the shown range", {1300, 1400}, 1350, 0},
        {"earlier sample before the shown start: the later", {1100.25, 1260}, 1100.375, 102},
        {"later sample past the shown end: the earlier", {990, 1100.75}, 1100.625, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GraphNavigation::NearestSampleIndex(dates, centre, c.t - centre, c.shown),
                  c.expected);
    }
    EXPECT_EQ(GraphNavigation::NearestSampleIndex({}, centre, 0, all), 0u);
}

// Dates that go back once (a clock set back during a run): samples 1–10 on days 100–109, samples
// 11–20 on days 104.25–113.25. The nearest sample of either stretch is found, the earliest on a
// tie; without the descents the halving would miss the second stretch.
TEST(GraphNavigation, NearestSampleAcrossDatesThatGoBack) {
    std::vector<double> dates;
    for (int k = 0; k < 10; ++k) {
        dates.push_back(100 + k);
    }
    for (int k = 0; k < 10; ++k) {
        dates.push_back(104.25 + k);
    }
    // Index 10, counted from 0, is where the dates go back, from 109 down to 104.25. In the tie
    // case, 106.125 is 0.125 from sample 7 at day 106 and from sample 13 at day 106.25, so the
    // earlier, sample 7, is expected. A centre of 0 with an offset of 150 puts the time outside
    // the shown range, so 0 is expected.
    const std::vector<std::size_t> descents = {10};
    const Range all{90, 120};
    struct Case {
        const char* name;
        double t;
        std::size_t expected;
    };
    const Case cases[] = {
        {"before both: the first sample", 95, 1},
        {"only the first stretch near", 101.1, 2},
        {"the second stretch nearer", 105.2, 12},
        {"the first stretch nearer", 105.1, 6},
        {"equally near both: the earlier sample", 106.125, 7},
        {"past the first stretch: the second's", 112.3, 19},
        {"after both: the last sample", 119, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GraphNavigation::NearestSampleIndex(dates, 100, c.t - 100, all, &descents),
                  c.expected);
    }
    EXPECT_EQ(GraphNavigation::NearestSampleIndex(dates, 0, 150, all, &descents), 0u);
}

// Many samples on equal dates (runs of them across every hundredth sample too): a date on a run
// names its first sample; a date between two runs names the last of the earlier run, or the first
// of the later one when that is strictly nearer.
TEST(GraphNavigation, NearestSampleAmongEqualDates) {
    // A fixed seed keeps the dates the same on every run. Each sample steps 0.5 days on with
    // chance one in four, otherwise repeating the date before it, so long runs of equal dates
    // appear.
    std::mt19937 rng(3);
    std::vector<double> dates;
    double date = 2000;
    for (int k = 0; k < 1000; ++k) {
        date += std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? 0.5 : 0;
        dates.push_back(date);
    }
    const Range shown{dates.front(), dates.back()};
    // Dates are multiples of 0.5 and times step by 0.125, all exact in binary, so the == test
    // below is exact. Times lie strictly between the first and last dates, so whenever no date
    // equals t, both a sample before and a sample after it exist.
    for (double t = shown.low + 0.125; t < shown.high; t += 0.125) {
        std::size_t on = 0, before = 0, after = 0;  // sample numbers; 0 for none
        for (std::size_t k = 1; k <= dates.size(); ++k) {
            const double d = dates[k - 1];
            if (d == t && on == 0) {
                on = k;
            }
            if (d < t) {
                before = k;
            }
            if (d > t && after == 0) {
                after = k;
            }
        }
        // This is the brute-force answer the search is checked against. A run's first sample is
        // chosen when t is on it. Otherwise the later sample is chosen only when it is strictly
        // nearer, so a tie goes to the last sample of the earlier run.
        const std::size_t want =
            on != 0 ? on : (t - dates[before - 1] > dates[after - 1] - t ? after : before);
        EXPECT_EQ(GraphNavigation::NearestSampleIndex(dates, 0, t, shown), want) << t;
    }
}

}  // namespace
