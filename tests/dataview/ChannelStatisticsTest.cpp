// The statistics of a run of one channel's samples: readings only, the earliest of equal values,
// no statistics without a reading, one order of adding, huge values that do not overflow; and the
// fast way over runs of readings giving exactly what the value-by-value way gives.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "dataview/ChannelStatistics.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// The rule written out plainly: every sample in turn, readings only, strictly beyond to replace an
// extreme, sample k of the run into sum k mod 4 (the overflow case is left to its own test).
ChannelStatistics Plainly(const std::vector<double>& v, std::size_t first, std::size_t last) {
    ChannelStatistics s;
    double sums[4] = {0, 0, 0, 0};
    for (std::size_t i = first; i <= last && i < v.size(); ++i) {
        if (!std::isfinite(v[i])) {
            continue;
        }
        if (!s.found) {
            s.largest = s.smallest = i;
            s.found = true;
        }
        if (v[i] > v[s.largest]) {
            s.largest = i;
        }
        if (v[i] < v[s.smallest]) {
            s.smallest = i;
        }
        sums[(i - first) % 4] += v[i];
        ++s.count;
    }
    if (s.count > 0) {
        s.average = ((sums[0] + sums[1]) + (sums[2] + sums[3])) / static_cast<double>(s.count);
    }
    return s;
}

void ExpectSame(const ChannelStatistics& got, const ChannelStatistics& want) {
    EXPECT_EQ(got.found, want.found);
    EXPECT_EQ(got.largest, want.largest);
    EXPECT_EQ(got.smallest, want.smallest);
    EXPECT_EQ(got.count, want.count);
    EXPECT_EQ(Bits(got.average), Bits(want.average)) << got.average << " " << want.average;
}

TEST(ChannelStatistics, ExtremesKeepTheEarliestOfEqualValues) {
    const std::vector<double> values = {3, 7, 1, 7, 1, 5};
    const ChannelStatistics all = StatisticsOf(values, 0, 5);
    EXPECT_EQ(all.largest, 1u);
    EXPECT_EQ(all.smallest, 2u);
    const ChannelStatistics tail = StatisticsOf(values, 3, 5);
    EXPECT_EQ(tail.largest, 3u);
    EXPECT_EQ(tail.smallest, 4u);
    // -0 and 0 are equal: the earlier one is named, whichever its sign.
    const ChannelStatistics zeros = StatisticsOf({1, -0.0, 0.0, -0.0, 1, 1, 1, 1, 0.0}, 0, 8);
    EXPECT_EQ(zeros.smallest, 1u);
    EXPECT_EQ(zeros.largest, 0u);
}

// The average of a run is added up in one fixed order, so that every place shows the same digits:
// sample k of the run (left-out samples counted) into sum k mod 4, then (s0 + s1) + (s2 + s3).
// Each case below comes out differently in sample order or in any other order of adding.
TEST(ChannelStatistics, AverageAddedUpInOneOrder) {
    struct Case {
        std::vector<double> values;
        std::size_t first;
        std::size_t last;
        double average;
    };
    const std::vector<Case> cases = {
        {{20.5, 22.25, 22.25}, 0, 2, 65.0 / 3},
        {{1, 2, 3, 4, 100}, 1, 3, 3},  // both ends counted, the rest left out
        {{-3.5}, 0, 0, -3.5},
        // 1e16 + 1 rounds back to 1e16 in either sum (sample order would keep the last 1: 0.25).
        {{1e16, 1, -1e16, 1}, 0, 3, 0},
        // The fifth and sixth samples go into sums 0 and 1, where each 1 is lost against 0 or 1e16
        // (both in sum 0 they would make 2, and 1e16 + 2 does not round back).
        {{0, 1e16, 0, 0, 1, 1}, 0, 5, 1e16 / 6},
        // The sums count from the run's first sample.
        {{7, 0, 1e16, 0, 0, 1, 1}, 1, 6, 1e16 / 6},
        // A missing value keeps its place: the last 1 joins 1e16 in sum 0 and is lost (with the
        // missing value taken out first it would have made the average 0.5).
        {{1e16, kNaN, -1e16, 1, 1}, 0, 4, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatisticsOf(c.values, c.first, c.last).average, c.average)
            << c.first << ".." << c.last;
        EXPECT_EQ(AverageOf(c.values, c.first, c.last), c.average) << c.first << ".." << c.last;
    }
}

// A missing value used to be a 0.00 reading: the smallest value, and in the average. Infinite
// values are no readings either. A run without a reading has no statistics.
TEST(ChannelStatistics, OnlyReadingsTakePart) {
    const std::vector<double> values = {kNaN, 5, kInf, -2, 7, -kInf, kNaN, kNaN, kInf};
    const ChannelStatistics all = StatisticsOf(values, 0, 8);
    EXPECT_TRUE(all.found);
    EXPECT_EQ(all.largest, 4u);
    EXPECT_EQ(all.smallest, 3u);
    EXPECT_EQ(all.count, 3u);
    EXPECT_EQ(all.average, 10.0 / 3);
    EXPECT_EQ(AverageOf(values, 0, 8), 10.0 / 3);

    const struct {
        std::vector<double> values;
        std::size_t first;
        std::size_t last;
    } none[] = {
        {values, 5, 8},                  // missing and infinite values only
        {values, 6, 7},                  // missing values only
        {{}, 0, 0},     {{1, 2}, 2, 5},  // past the last value
        {{1, 2}, 1, 0},                  // first after last
    };
    for (const auto& c : none) {
        const ChannelStatistics s = StatisticsOf(c.values, c.first, c.last);
        EXPECT_FALSE(s.found) << c.first << ".." << c.last;
        EXPECT_EQ(s.count, 0u);
        EXPECT_TRUE(std::isnan(s.average));
        EXPECT_TRUE(std::isnan(AverageOf(c.values, c.first, c.last)));
    }
    // Samples past the last value hold none: a short channel's run ends at its last value.
    const ChannelStatistics short_run = StatisticsOf({4, 2}, 0, 7);
    EXPECT_EQ(short_run.count, 2u);
    EXPECT_EQ(short_run.smallest, 1u);
    EXPECT_EQ(short_run.average, 3);
}

// Values near the largest double used to average to infinity (their sum overflowed).
TEST(ChannelStatistics, AverageOfHugeValuesDoesNotOverflow) {
    const std::vector<double> values = {1.5e308, 1.7e308, kNaN, 1.6e308};
    EXPECT_DOUBLE_EQ(StatisticsOf(values, 0, 3).average, 1.6e308);
    const std::vector<double> mixed = {-1.7e308, -1.7e308, 1e308};
    EXPECT_DOUBLE_EQ(StatisticsOf(mixed, 0, 2).average, -0.8e308);
    // One sum overflowing upwards and another downwards.
    const std::vector<double> both = {1.7e308, -1.7e308, 0, 0, 1.7e308, -1.7e308, 0, 0, 1e308};
    EXPECT_DOUBLE_EQ(StatisticsOf(both, 0, 8).average, 1e308 / 9);
    for (const auto& v : {values, mixed, both}) {
        EXPECT_EQ(Bits(AverageOf(v, 0, v.size() - 1)),
                  Bits(StatisticsOf(v, 0, v.size() - 1).average));
    }
}

// Runs of every length and mix: the statistics are the plain rule's to the last bit, the average
// alone is the same, and a run of readings gives what it gives with a missing value after it
// (the fast way and the value-by-value way agree).
TEST(ChannelStatistics, EveryWayGivesTheSameFigures) {
    std::mt19937 rng(20190111);
    for (int round = 0; round < 3000; ++round) {
        const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 70)(rng);
        // Few distinct levels so that ties are common; some rounds with values that are no
        // readings.
        std::uniform_int_distribution<int> level(-3, round % 3 == 0 ? 3 : 2000);
        std::uniform_int_distribution<int> odd(0, round % 4 == 0 ? 6 : 1000);
        std::vector<double> v;
        for (std::size_t k = 0; k < n; ++k) {
            const int o = odd(rng);
            v.push_back(o == 0 ? kNaN : o == 1 ? kInf : o == 2 ? -kInf : level(rng) * 0.01 + 20);
        }
        const std::size_t first = std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
        const std::size_t last = std::uniform_int_distribution<std::size_t>(first, n - 1)(rng);
        SCOPED_TRACE(round);
        const ChannelStatistics s = StatisticsOf(v, first, last);
        ExpectSame(s, Plainly(v, first, last));
        EXPECT_EQ(Bits(AverageOf(v, first, last)), Bits(s.average));

        std::vector<double> with_missing(v.begin(),
                                         v.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        with_missing.push_back(kNaN);
        ExpectSame(StatisticsOf(with_missing, first, last + 1), s);
    }
}

// Extremes taken in a sample at a time, as a real-time run grows, are those of the whole run.
TEST(ChannelStatistics, ExtremesTakenInOneByOneAreThoseOfTheRun) {
    const std::vector<double> values = {kNaN, kInf, 3, 3, -kInf, 1, 5, kNaN, 1, 5, 4};
    ChannelExtremes e;
    for (std::size_t i = 0; i < values.size(); ++i) {
        TakeIn(e, values, i);
        const ChannelStatistics s = StatisticsOf(values, 0, i);
        EXPECT_EQ(e.found, s.found) << i;
        EXPECT_EQ(e.largest, s.largest) << i;
        EXPECT_EQ(e.smallest, s.smallest) << i;
    }
}

}  // namespace
