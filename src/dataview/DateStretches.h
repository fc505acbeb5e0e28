// Dates that go back: a real-time run whose computer clock was set back keeps the true dates, so
// its dates are stretches that each never decrease. The graphs draw and search each stretch on
// its own; everything else that halves over the dates needs them in order.
#pragma once

#include <cstddef>
#include <vector>

namespace DateStretches {

// The samples (0-based) whose date lies before the one before them: each starts a stretch.
// Empty for dates in order, which is every data set but a real-time run's.
std::vector<std::size_t> DescentsOf(const std::vector<double>& dates);

// Takes in the newest date (the last of `dates`): adds it to the descents when it goes back.
void NoteNewest(const std::vector<double>& dates, std::vector<std::size_t>& descents);

// The earliest and the latest date; the first and the last when there is no descent.
struct Span {
    double earliest = 0;
    double latest = 0;
};
Span SpanOf(const std::vector<double>& dates, const std::vector<std::size_t>& descents);

// Calls visit(lo, hi) for each stretch, lo..hi 0-based and inclusive, in sample order.
template <typename Visit>
void ForEachStretch(std::size_t n, const std::vector<std::size_t>* descents, Visit visit) {
    std::size_t lo = 0;
    if (descents != nullptr) {
        for (const std::size_t start : *descents) {
            if (start > lo && start < n) {
                visit(lo, start - 1);
                lo = start;
            }
        }
    }
    if (lo < n) {
        visit(lo, n - 1);
    }
}

}  // namespace DateStretches
