// The scales of one graph: date margins and step, value margins and step, and the values of the
// horizontal grid lines.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <limits>
#include <thread>
#include <vector>

#include "dataview/GraphScale.h"

namespace {

using GraphScale::ComputeDateScale;
using GraphScale::ComputeValueScale;
using GraphScale::FirstGridValue;
using GraphScale::GridValues;

// Runs f on a thread of its own and gives it a few seconds. A call still running then is a loop
// that no longer stops: the failure is reported and the test program ends at once (the thread
// cannot be stopped), rather than spinning until CTest's time-out.
template <class F>
auto ComesBackInTime(const char* what, F f) {
    constexpr std::chrono::seconds kLimit(5);
    std::packaged_task<decltype(f())()> task(std::move(f));
    auto result = task.get_future();
    std::thread(std::move(task)).detach();
    if (result.wait_for(kLimit) != std::future_status::ready) {
        ADD_FAILURE() << what << " did not come back within " << kLimit.count() << " s";
        std::fflush(stdout);
        std::_Exit(EXIT_FAILURE);
    }
    return result.get();
}

TEST(GraphScale, DateScaleMarginsAreSixLetterWidthsEachSide) {
    // 1000 px, "A" 10 px: margins 6 % each side, the plot 88 % of the width.
    const GraphScale::DateScale s = ComputeDateScale(45000, 45088, 1000, 10, 100);
    EXPECT_DOUBLE_EQ(s.centre, 45044);
    EXPECT_NEAR(s.scale_left, 44994, 1e-9);
    EXPECT_NEAR(s.scale_right, 45094, 1e-9);
    EXPECT_NEAR(s.days_per_pixel, 0.1, 1e-12);
    // One label takes 100 / 1000 of 100 days: 10 days, so the step is a month.
    EXPECT_EQ(s.step.index, 40);
}

TEST(GraphScale, DateStepFollowsTheLabelWidth) {
    struct Case {
        const char* name;
        double start;
        double end;
        int width_px;
        int step_index;
    };
    const std::vector<Case> cases = {
        {"one minute across a wide graph: 5 seconds", 45000.5, 45000.5 + 1.0 / 1440, 2000, 2},
        {"one day: 3 hours", 45000, 45001, 1000, 21},
        {"the whole domain on a narrow graph: 100 years", 0, 73051, 300, 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComputeDateScale(c.start, c.end, c.width_px, 7, 80).step.index, c.step_index);
    }
}

TEST(GraphScale, ValueScaleMarginsAreTwoLetterHeightsEachSide) {
    // 400 px, "A" 10 px: margins 5 % each side, the plot 90 % of the height.
    const GraphScale::ValueScale s = ComputeValueScale(30, 10, 400, 10, 12);
    EXPECT_NEAR(s.top_edge, 30 + 20.0 / 18, 1e-9);
    EXPECT_NEAR(s.bottom_edge, 10 - 20.0 / 18, 1e-9);
    EXPECT_NEAR(s.value_per_pixel, 20.0 / 360, 1e-12);
}

TEST(GraphScale, ValueStepGrowsTenfoldWhileLabelsWouldCrowd) {
    struct Case {
        double top;
        double bottom;
        double step;
    };
    const std::vector<Case> cases = {
        {20.3, 20.0, 0.1},
        {30, 10, 1},
        {3000, -273.15, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        EXPECT_DOUBLE_EQ(ComputeValueScale(c.top, c.bottom, 400, 10, 12).step, c.step);
    }
}

TEST(GraphScale, ValueStepStopsGrowingWhenNoLongerFinite) {
    const GraphScale::ValueScale s =
        ComesBackInTime("ComputeValueScale over an infinite range",
                        [] { return ComputeValueScale(1e308, -1e308, 400, 10, 12); });
    EXPECT_TRUE(std::isinf(s.step));
    EXPECT_TRUE(GridValues(1e308, -1e308, s.step).empty());
}

TEST(GraphScale, ZeroSizedGraphGivesFiniteScales) {
    const GraphScale::DateScale d = ComputeDateScale(45000, 45010, 0, 7, 80);
    EXPECT_EQ(d.scale_left, 45000);
    EXPECT_EQ(d.scale_right, 45010);
    EXPECT_TRUE(std::isfinite(d.days_per_pixel));
    EXPECT_GT(d.step.Days(), 10);

    const GraphScale::ValueScale v = ComputeValueScale(30, 10, 0, 10, 12);
    EXPECT_EQ(v.top_edge, 30);
    EXPECT_EQ(v.bottom_edge, 10);
    EXPECT_TRUE(std::isfinite(v.value_per_pixel));
    EXPECT_DOUBLE_EQ(v.step, 100);
}

TEST(GraphScale, FirstGridValue) {
    struct Case {
        double bottom;
        double step;
        double first;
    };
    const std::vector<Case> cases = {
        {-2.34, 1, -2.0}, {-2.34, 0.1, -2.3}, {2.34, 1, 3},
        {0.3, 0.1, 0.3},  {20, 10, 20},       {-0.05, 0.1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bottom << " step " << c.step);
        EXPECT_NEAR(FirstGridValue(c.bottom, c.step), c.first, 1e-9);
    }
}

TEST(GraphScale, GridValuesRunFromTheFirstUpToTheTopRoundedToOneDecimal) {
    struct Case {
        double top;
        double bottom;
        double step;
        std::vector<double> values;
    };
    const std::vector<Case> cases = {
        {1, -2.34, 1, {-2, -1, 0, 1}},
        {-1.95, -2.34, 0.1, {-2.3, -2.2, -2.1, -2.0}},
        {0.65, 0.3, 0.1, {0.3, 0.4, 0.5, 0.6}},
        {35, 12, 10, {20, 30}},
        {20.05, 20.01, 0.1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bottom << ".." << c.top << " step " << c.step);
        EXPECT_EQ(GridValues(c.top, c.bottom, c.step), c.values);
    }
}

TEST(GraphScale, GridWalkStopsWhenTheStepDoesNotMoveTheValue) {
    EXPECT_EQ(GridValues(2e20, 1e20, 0.1).size(), 1u)
        << "a step too small to move the value must end the walk, not fill it to its bound";
    EXPECT_TRUE(GridValues(10, 0, std::numeric_limits<double>::quiet_NaN()).empty());
    // A walk longer than any picture ends at the bound.
    EXPECT_EQ(GridValues(15'000, 0, 0.1).size(), GraphScale::kMostGridValues);
}

}  // namespace

// A value label too wide for the room left of the plot is shortened visibly, never cut to its
// last digits ("0000000" for 1E+20).
TEST(GraphScale, ValueLabelsThatDoNotFitTakeTheExponentForm) {
    // One unit per character, and the space drawn after each label.
    const auto width = [](const QString& label) { return static_cast<double>(label.size()) + 1.0; };
    struct Case {
        double value;
        const char* pattern;
        double room;
        const char* label;
    } const cases[] = {
        {25, "0", 10, "25"},
        {-3.4, "0.0", 10, "-3.4"},
        {1e20, "0", 8, "1E+20"},
        {-1e20, "0", 8, "-1E+20"},
        {1.23456e20, "0", 8, "1.2E+20"},
        {1e20, "0", 100, "100000000000000000000"},
        {123456, "0", 4, "1E+05"},  // nothing fits: the shortest form
        {1e-20, "0.0", 10, "0.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            GraphScale::FittedValueLabel(c.value, QString::fromUtf8(c.pattern), c.room, width),
            QString::fromUtf8(c.label))
            << c.value << " in " << c.room;
    }
}
