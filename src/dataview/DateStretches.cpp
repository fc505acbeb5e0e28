/*
 * Finds where sample dates go back and gives the earliest and latest date: dates without descents
 * are in order, so their ends are the bounds; otherwise every date is scanned.
 */
#include "dataview/DateStretches.h"

#include <algorithm>

namespace DateStretches {

std::vector<std::size_t> DescentsOf(const std::vector<double>& dates) {
    std::vector<std::size_t> descents;
    for (std::size_t k = 1; k < dates.size(); ++k) {
        if (dates[k] < dates[k - 1]) {
            descents.push_back(k);
        }
    }
    return descents;
}

void NoteNewest(const std::vector<double>& dates, std::vector<std::size_t>& descents) {
    const std::size_t n = dates.size();
    // Only the last pair is compared, so calling this after each appended sample keeps the list
    // equal to what DescentsOf would give.
    if (n >= 2 && dates[n - 1] < dates[n - 2]) {
        descents.push_back(n - 1);
    }
}

Span SpanOf(const std::vector<double>& dates, const std::vector<std::size_t>& descents) {
    if (dates.empty()) {
        return {};
    }
    if (descents.empty()) {
        return {dates.front(), dates.back()};
    }
    const auto [low, high] = std::minmax_element(dates.begin(), dates.end());
    return {*low, *high};
}

}  // namespace DateStretches
