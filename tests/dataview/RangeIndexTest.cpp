// The range index against a plain walk over the samples: every extreme of every kind over random
// runs, with ties common, built at once or sample by sample as a real-time run appends them, and
// with missing values passed over.
#include "dataview/RangeIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The extremes of values[first..last] by a walk: for equal values the earliest and the latest.
RangeIndex::Extremes Walk(const std::vector<double>& v, std::size_t first, std::size_t last) {
    RangeIndex::Extremes e{first, first, first, first};
    for (std::size_t k = first; k <= last; ++k) {
        if (v[k] > v[e.largest_first]) {
            e.largest_first = k;
        }
        if (v[k] >= v[e.largest_last]) {
            e.largest_last = k;
        }
        if (v[k] < v[e.smallest_first]) {
            e.smallest_first = k;
        }
        if (v[k] <= v[e.smallest_last]) {
            e.smallest_last = k;
        }
    }
    return e;
}

void ExpectSame(const RangeIndex& index, const std::vector<double>& v, std::size_t first,
                std::size_t last) {
    SCOPED_TRACE(std::to_string(first) + ".." + std::to_string(last) + " of " +
                 std::to_string(v.size()));
    const RangeIndex::Extremes want = Walk(v, first, last);
    const RangeIndex::Extremes got = index.Query(v, first, last);
    EXPECT_EQ(got.largest_first, want.largest_first);
    EXPECT_EQ(got.largest_last, want.largest_last);
    EXPECT_EQ(got.smallest_first, want.smallest_first);
    EXPECT_EQ(got.smallest_last, want.smallest_last);
}

// Values from a few levels (many ties), with zeros of both signs and infinities mixed in.
std::vector<double> TiedValues(std::mt19937& rng, std::size_t n, int levels) {
    std::uniform_int_distribution<int> level(0, levels);
    std::uniform_int_distribution<int> odd(0, 200);
    std::vector<double> v;
    for (std::size_t k = 0; k < n; ++k) {
        const int o = odd(rng);
        if (o == 0) {
            v.push_back(-0.0);
        } else if (o == 1) {
            v.push_back(std::numeric_limits<double>::infinity());
        } else if (o == 2) {
            v.push_back(-std::numeric_limits<double>::infinity());
        } else {
            v.push_back((level(rng) - levels / 2) / 10.0);
        }
    }
    return v;
}

TEST(RangeIndex, MatchesWalkOverRandomRuns) {
    std::mt19937 rng(4711);
    // Sizes around the node edges of every level (8, 64, 512, 4096) and a few odd ones.
    for (const std::size_t n : {1u, 2u, 7u, 8u, 9u, 63u, 64u, 65u, 513u, 4095u, 4097u, 33000u}) {
        for (const int levels : {2, 40}) {
            const std::vector<double> v = TiedValues(rng, n, levels);
            RangeIndex index;
            index.Build(v);
            ASSERT_EQ(index.Size(), n);
            ASSERT_TRUE(index.Answers(v));
            std::uniform_int_distribution<std::size_t> at(0, n - 1);
            for (int q = 0; q < 300; ++q) {
                std::size_t first = at(rng);
                std::size_t last = at(rng);
                if (last < first) {
                    std::swap(first, last);
                }
                ExpectSame(index, v, first, last);
            }
            ExpectSame(index, v, 0, n - 1);
            ExpectSame(index, v, n - 1, n - 1);
        }
    }
}

TEST(RangeIndex, AppendedSampleBySampleAnswersAsBuiltAtOnce) {
    std::mt19937 rng(12);
    const std::vector<double> all = TiedValues(rng, 5000, 6);
    std::vector<double> v;
    v.reserve(all.size());
    RangeIndex index;
    const std::uint64_t stamp = [&] {
        index.Build(v);
        return index.Stamp();
    }();
    std::uniform_int_distribution<int> chunk(1, 70);
    while (v.size() < all.size()) {
        // One sample at a time mostly, now and then a few at once.
        const std::size_t more = chunk(rng) > 60 ? static_cast<std::size_t>(chunk(rng)) : 1;
        for (std::size_t k = 0; k < more && v.size() < all.size(); ++k) {
            v.push_back(all[v.size()]);
        }
        index.Extend(v);
        ASSERT_TRUE(index.Answers(v));
        std::uniform_int_distribution<std::size_t> at(0, v.size() - 1);
        const std::size_t first = at(rng);
        ExpectSame(index, v, first, v.size() - 1);
        ExpectSame(index, v, 0, v.size() - 1);
    }
    EXPECT_EQ(index.Stamp(), stamp) << "appending must keep what was worked out before";

    // A shorter column is a new one: indexed again, under a new stamp.
    v.resize(100);
    v[0] = 1e9;
    index.Extend(v);
    EXPECT_NE(index.Stamp(), stamp);
    ExpectSame(index, v, 0, 99);
}

// The extremes of the values of v[first..last] that are not missing, by a walk; all NaN (and the
// indices `first`) when every one is missing.
RangeIndex::Extremes WalkSkippingMissing(const std::vector<double>& v, std::size_t first,
                                         std::size_t last) {
    std::size_t k = first;
    while (k <= last && std::isnan(v[k])) {
        ++k;
    }
    if (k > last) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {first, first, first, first, nan, nan};
    }
    RangeIndex::Extremes e = Walk(v, k, k);
    for (; k <= last; ++k) {
        if (std::isnan(v[k])) {
            continue;
        }
        if (v[k] > v[e.largest_first]) {
            e.largest_first = k;
        }
        if (v[k] >= v[e.largest_last]) {
            e.largest_last = k;
        }
        if (v[k] < v[e.smallest_first]) {
            e.smallest_first = k;
        }
        if (v[k] <= v[e.smallest_last]) {
            e.smallest_last = k;
        }
    }
    e.largest = v[e.largest_first];
    e.smallest = v[e.smallest_first];
    return e;
}

// A missing value (NaN) used to make the index stand aside, so every redraw of a file with one
// empty cell walked all its samples: the index now answers, passing missing values over.
TEST(RangeIndex, MissingValuesTakeNoPart) {
    std::mt19937 rng(31);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const std::size_t n : {1u, 5u, 16u, 17u, 300u, 5000u}) {
        // Scattered missing values, and long runs of them that cover whole nodes.
        std::vector<double> v = TiedValues(rng, n, 6);
        std::bernoulli_distribution scattered(0.2);
        for (double& x : v) {
            if (scattered(rng)) {
                x = nan;
            }
        }
        for (std::size_t k = n / 3; k < n / 2 + 40 && k < n; ++k) {
            v[k] = nan;
        }
        for (const bool appended : {false, true}) {
            RangeIndex index;
            if (appended) {
                std::vector<double> grown;
                for (const double x : v) {
                    grown.push_back(x);
                    index.Extend(grown);
                }
            } else {
                index.Build(v);
            }
            ASSERT_TRUE(index.Answers(v));
            std::uniform_int_distribution<std::size_t> at(0, n - 1);
            for (int q = 0; q < 300; ++q) {
                std::size_t first = at(rng);
                std::size_t last = at(rng);
                if (last < first) {
                    std::swap(first, last);
                }
                SCOPED_TRACE(std::to_string(first) + ".." + std::to_string(last) + " of " +
                             std::to_string(n));
                const RangeIndex::Extremes want = WalkSkippingMissing(v, first, last);
                const RangeIndex::Extremes got = index.Query(v, first, last);
                ASSERT_EQ(got.HasValue(), want.HasValue());
                bool missing = false;
                for (std::size_t k = first; k <= last; ++k) {
                    missing = missing || std::isnan(v[k]);
                }
                EXPECT_EQ(index.MissingIn(first, last), missing);
                if (!want.HasValue()) {
                    continue;
                }
                EXPECT_EQ(got.largest_first, want.largest_first);
                EXPECT_EQ(got.largest_last, want.largest_last);
                EXPECT_EQ(got.smallest_first, want.smallest_first);
                EXPECT_EQ(got.smallest_last, want.smallest_last);
            }
        }
    }
    std::vector<double> v = {1, nan, 3};
    RangeIndex index;
    index.Build(v);
    EXPECT_TRUE(index.HasNaN());
    EXPECT_EQ(index.Missing(), std::vector<std::size_t>{1});
    EXPECT_FALSE(index.MissingIn(2, 1));
    index.Build({4, 5});
    EXPECT_FALSE(index.HasNaN());
}

}  // namespace
