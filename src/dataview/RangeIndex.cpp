// The range index of a column: see RangeIndex.h. Pieces are merged by value and, for equal values,
// by sample index, so the order they are taken in does not matter.
#include "dataview/RangeIndex.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

constexpr std::size_t kShift = 4;  // sixteen children to a node
constexpr std::size_t kFanOut = std::size_t{1} << kShift;
constexpr std::size_t kLow = kFanOut - 1;

std::atomic<std::uint64_t> next_stamp{1};

// The running extremes of a query or of a node being worked out: indices and their values.
// While every value taken in is missing, both values are NaN (and the indices those of the first
// sample); the first value that is a number then takes both places.
struct Best {
    std::size_t largest_first;
    std::size_t largest_last;
    std::size_t smallest_first;
    std::size_t smallest_last;
    double largest;   // the value at largest_first (equal to the one at largest_last)
    double smallest;  // the value at smallest_first (equal to the one at smallest_last)

    static Best Of(const double* values, std::size_t k) {
        return {k, k, k, k, values[k], values[k]};
    }

    // Takes in one sample.
    void Take(double v, std::size_t k) {
        if (largest != largest) {
            if (v == v) {
                *this = {k, k, k, k, v, v};
            }
            return;
        }
        // A missing value compares false with everything, so it changes nothing below.
        if (v > largest) {
            largest = v;
            largest_first = largest_last = k;
        } else if (v == largest) {
            largest_first = std::min(largest_first, k);
            largest_last = std::max(largest_last, k);
        }
        if (v < smallest) {
            smallest = v;
            smallest_first = smallest_last = k;
        } else if (v == smallest) {
            smallest_first = std::min(smallest_first, k);
            smallest_last = std::max(smallest_last, k);
        }
    }

    // Takes in a run summed up by its extremes.
    void Take(double high, double low, std::size_t lf, std::size_t ll, std::size_t sf,
              std::size_t sl) {
        if (largest != largest) {
            if (high == high) {
                *this = {lf, ll, sf, sl, high, low};
            }
            return;
        }
        if (high > largest) {
            largest = high;
            largest_first = lf;
            largest_last = ll;
        } else if (high == largest) {
            largest_first = std::min(largest_first, lf);
            largest_last = std::max(largest_last, ll);
        }
        if (low < smallest) {
            smallest = low;
            smallest_first = sf;
            smallest_last = sl;
        } else if (low == smallest) {
            smallest_first = std::min(smallest_first, sf);
            smallest_last = std::max(smallest_last, sl);
        }
    }
};

}  // namespace

void RangeIndex::Build(const std::vector<double>& values) {
    levels_.clear();
    size_ = 0;
    missing_.clear();
    stamp_ = next_stamp.fetch_add(1, std::memory_order_relaxed);
    Extend(values);
}

RangeIndex::Node RangeIndex::NodeOf(const double* values, std::size_t level,
                                    std::size_t node) const {
    const std::size_t from = node << kShift;
    Best best{};
    if (level == 0) {
        const std::size_t to = std::min(from + kFanOut, size_);
        best = Best::Of(values, from);
        for (std::size_t k = from + 1; k < to; ++k) {
            best.Take(values[k], k);
        }
    } else {
        const std::vector<Node>& below = levels_[level - 1];
        const std::size_t to = std::min(from + kFanOut, below.size());
        for (std::size_t c = from; c < to; ++c) {
            const Node& n = below[c];
            if (c == from) {
                best = {n.largest_first, n.largest_last, n.smallest_first,
                        n.smallest_last, n.largest,      n.smallest};
            } else {
                best.Take(n.largest, n.smallest, n.largest_first, n.largest_last, n.smallest_first,
                          n.smallest_last);
            }
        }
    }
    return {best.largest,
            best.smallest,
            static_cast<std::uint32_t>(best.largest_first),
            static_cast<std::uint32_t>(best.largest_last),
            static_cast<std::uint32_t>(best.smallest_first),
            static_cast<std::uint32_t>(best.smallest_last)};
}

void RangeIndex::Extend(const std::vector<double>& values) {
    const std::size_t n = values.size();
    if (n < size_) {
        Build(values);
        return;
    }
    if (n == size_) {
        return;
    }
    if (stamp_ == 0) {
        stamp_ = next_stamp.fetch_add(1, std::memory_order_relaxed);
    }
    const double* v = values.data();
    for (std::size_t k = size_; k < n; ++k) {
        if (std::isnan(v[k])) {
            missing_.push_back(k);
        }
    }
    // The items changed at the level below (samples first): from `changed` to the end.
    std::size_t changed = size_;
    std::size_t count = n;
    size_ = n;
    for (std::size_t level = 0;; ++level) {
        if (levels_.size() <= level) {
            levels_.emplace_back();
        }
        std::vector<Node>& nodes = levels_[level];
        const std::size_t node_count = (count + kLow) >> kShift;
        const std::size_t first_changed = changed >> kShift;
        nodes.resize(node_count);
        for (std::size_t m = first_changed; m < node_count; ++m) {
            nodes[m] = NodeOf(v, level, m);
        }
        if (node_count <= 1) {
            break;
        }
        changed = first_changed;
        count = node_count;
    }
}

RangeIndex::Extremes RangeIndex::Query(const std::vector<double>& values, std::size_t first,
                                       std::size_t last) const {
    const double* v = values.data();
    Best best = Best::Of(v, first);
    // [l, e) at the current level: samples first, then the nodes of levels_[level - 1].
    std::size_t l = first + 1;
    std::size_t e = last + 1;
    while (l < e && (l & kLow) != 0) {
        best.Take(v[l], l);
        ++l;
    }
    while (l < e && (e & kLow) != 0) {
        --e;
        best.Take(v[e], e);
    }
    for (std::size_t level = 0; l < e; ++level) {
        l >>= kShift;
        e >>= kShift;
        const std::vector<Node>& nodes = levels_[level];
        const auto take = [&](std::size_t m) {
            const Node& n = nodes[m];
            best.Take(n.largest, n.smallest, n.largest_first, n.largest_last, n.smallest_first,
                      n.smallest_last);
        };
        while (l < e && (l & kLow) != 0) {
            take(l++);
        }
        while (l < e && (e & kLow) != 0) {
            take(--e);
        }
    }
    return {best.largest_first, best.largest_last, best.smallest_first,
            best.smallest_last, best.largest,      best.smallest};
}

bool RangeIndex::MissingIn(std::size_t from, std::size_t to) const {
    if (from > to || missing_.empty()) {
        return false;
    }
    const auto it = std::lower_bound(missing_.begin(), missing_.end(), from);
    return it != missing_.end() && *it <= to;
}

void RangeIndex::Prefetch(std::size_t k) const {
    // The two lowest levels: the higher ones are few and stay in the cache.
    constexpr std::size_t kLine = 64;
    for (std::size_t level = 0; level < 2 && level < levels_.size(); ++level) {
        const std::size_t group = (k >> (kShift * (level + 2))) << kShift;
        if (group >= levels_[level].size()) {
            return;
        }
        const char* from = reinterpret_cast<const char*>(levels_[level].data() + group);
        for (std::size_t offset = 0; offset < kFanOut * sizeof(Node); offset += kLine) {
            __builtin_prefetch(from + offset);
        }
    }
}

double RangeIndex::BytesPerSample() const {
    if (size_ == 0) {
        return 0;
    }
    std::size_t bytes = missing_.capacity() * sizeof(std::size_t);
    for (const std::vector<Node>& nodes : levels_) {
        bytes += nodes.capacity() * sizeof(Node);
    }
    return static_cast<double>(bytes) / static_cast<double>(size_);
}
