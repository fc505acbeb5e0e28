// Channel statistics. A run whose values are all readings, and whose sum does not overflow, is
// taken the fast way: the four running sums and four running smallest and largest values are
// gathered without a branch, then the earliest sample holding each extreme is looked up. Any value
// that is no reading makes the sum infinite or NaN, and so does an overflow; such a run is taken
// again value by value. Both ways add the same values into the same sums in the same order, so
// they give the same average to the last bit.
#include "dataview/ChannelStatistics.h"

#include <algorithm>

namespace {

constexpr std::size_t kSums = 4;

double Total(const double (&sums)[kSums]) {
    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

// Takes p[k] into the extremes of p[0..k), which are indices into p.
inline void TakeInAt(ChannelExtremes& e, const double* p, std::size_t k) {
    const double v = p[k];
    if (!IsReading(v)) {
        return;
    }
    if (!e.found) {
        e = {k, k, true};
        return;
    }
    // Only a value strictly beyond an extreme replaces it: ties keep the earliest sample.
    if (v > p[e.largest]) {
        e.largest = k;
    }
    if (v < p[e.smallest]) {
        e.smallest = k;
    }
}

// The run p[0..n) value by value: the readings' count and sum (scaled where it overflows) and,
// when asked for, their extremes (indices into p).
template <bool kExtremes>
ChannelStatistics Careful(const double* p, std::size_t n) {
    ChannelStatistics s;
    double sums[kSums] = {0, 0, 0, 0};
    double largest_magnitude = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double v = p[k];
        if (!IsReading(v)) {
            continue;
        }
        sums[k % kSums] += v;
        largest_magnitude = std::max(largest_magnitude, std::fabs(v));
        ++s.count;
        if constexpr (kExtremes) {
            TakeInAt(s, p, k);
        }
    }
    if (s.count == 0) {
        return s;
    }
    const auto count = static_cast<double>(s.count);
    const double total = Total(sums);
    if (std::isfinite(total)) {
        s.average = total / count;
        return s;
    }
    // Every reading is finite but the sum is not: each scaled by the same power of two to below
    // 1, so that no sum can exceed the count, and the average scaled back.
    int exponent = 0;
    std::frexp(largest_magnitude, &exponent);
    double scaled[kSums] = {0, 0, 0, 0};
    for (std::size_t k = 0; k < n; ++k) {
        if (IsReading(p[k])) {
            scaled[k % kSums] += std::ldexp(p[k], -exponent);
        }
    }
    s.average = std::ldexp(Total(scaled) / count, exponent);
    return s;
}

// The run values[first..last] with `last` kept inside the values; nullptr when it is empty.
const double* RunOf(const std::vector<double>& values, std::size_t first, std::size_t& last) {
    if (values.empty() || first > last || first >= values.size()) {
        return nullptr;
    }
    last = std::min(last, values.size() - 1);
    return values.data() + first;
}

ChannelStatistics Offset(ChannelStatistics s, std::size_t first) {
    if (s.found) {
        s.largest += first;
        s.smallest += first;
    }
    return s;
}

}  // namespace

ChannelStatistics StatisticsOf(const std::vector<double>& values, std::size_t first,
                               std::size_t last) {
    const double* v = RunOf(values, first, last);
    if (v == nullptr) {
        return {};
    }
    const std::size_t n = last - first + 1;
    double sums[kSums] = {0, 0, 0, 0};
    double low[kSums] = {v[0], v[0], v[0], v[0]};
    double high[kSums] = {v[0], v[0], v[0], v[0]};
    std::size_t k = 0;
    for (; k + kSums <= n; k += kSums) {
        for (std::size_t lane = 0; lane < kSums; ++lane) {
            const double x = v[k + lane];
            sums[lane] += x;
            low[lane] = std::min(low[lane], x);
            high[lane] = std::max(high[lane], x);
        }
    }
    for (; k < n; ++k) {
        sums[k % kSums] += v[k];
        low[0] = std::min(low[0], v[k]);
        high[0] = std::max(high[0], v[k]);
    }
    const double total = Total(sums);
    if (!std::isfinite(total)) {
        return Offset(Careful<true>(v, n), first);
    }
    // Every value is a reading. The first sample equal to each extreme is the earliest of them.
    const double smallest = std::min(std::min(low[0], low[1]), std::min(low[2], low[3]));
    const double largest = std::max(std::max(high[0], high[1]), std::max(high[2], high[3]));
    ChannelStatistics s;
    while (v[s.smallest] != smallest) {
        ++s.smallest;
    }
    while (v[s.largest] != largest) {
        ++s.largest;
    }
    s.found = true;
    s.count = n;
    s.average = total / static_cast<double>(n);
    return Offset(s, first);
}

double AverageOf(const std::vector<double>& values, std::size_t first, std::size_t last) {
    const double* v = RunOf(values, first, last);
    if (v == nullptr) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const std::size_t n = last - first + 1;
    double sums[kSums] = {0, 0, 0, 0};
    std::size_t k = 0;
    for (; k + kSums <= n; k += kSums) {
        for (std::size_t lane = 0; lane < kSums; ++lane) {
            sums[lane] += v[k + lane];
        }
    }
    for (; k < n; ++k) {
        sums[k % kSums] += v[k];
    }
    const double total = Total(sums);
    return std::isfinite(total) ? total / static_cast<double>(n) : Careful<false>(v, n).average;
}

void TakeIn(ChannelExtremes& extremes, const std::vector<double>& values, std::size_t i) {
    TakeInAt(extremes, values.data(), i);
}
