// The data list's rules: columns, cell texts, row order and fill steps.
#include "dataview/DataListRules.h"

#include <algorithm>

#include "common/Format.h"
#include "text/LangageSet.h"

namespace {

constexpr int kNumberTitleKey = 0;
constexpr int kDateTitleKey = 1;
constexpr int kValuePatternKey = 13;  // "0.00"
constexpr int kDatePatternKey = 25;   // "yyyy/mm/dd hh:nn:ss"

constexpr int kDateColumnWidthTwips = 2000;
constexpr int kColumnWidthTwips = 1000;

}  // namespace

// The number and date columns come first, then one column for each channel in channel order.
int ListColumnCount(const DataSet& data) {
    return kListFirstValueColumn + static_cast<int>(data.channels.size());
}

QString ListColumnTitle(const DataSet& data, int column) {
    if (column == kListNumberColumn) {
        return ColumnTitle(kNumberTitleKey);
    }
    if (column == kListDateColumn) {
        return ColumnTitle(kDateTitleKey);
    }
    // A column outside the range gives an empty title. A value column takes its title from its
    // channel's kind.
    if (column < kListFirstValueColumn || column >= ListColumnCount(data)) {
        return {};
    }
    return ColumnTitle(data.channels[column - kListFirstValueColumn].kind);
}

int ListColumnWidthTwips(int column) {
    return column == kListDateColumn ? kDateColumnWidthTwips : kColumnWidthTwips;
}

ListCellPatterns ListCellPatterns::FromCatalogue() {
    return {MessageText(kDatePatternKey), MessageText(kValuePatternKey)};
}

QString ListCellText(const DataSet& data, std::size_t sample, int column,
                     const ListCellPatterns& patterns) {
    // An unknown sample or a negative column gives an empty cell. The number column counts from 1,
    // so sample 0 shows "1".
    if (sample >= data.SampleCount() || column < 0) {
        return {};
    }
    if (column == kListNumberColumn) {
        return QString::number(sample + 1);
    }
    if (column == kListDateColumn) {
        return FormatDate(data.dates[sample], patterns.date);
    }
    const std::size_t channel = static_cast<std::size_t>(column - kListFirstValueColumn);
    // A channel whose values end before the sample gives an empty cell rather than reading past
    // its end.
    if (channel >= data.channels.size() || sample >= data.channels[channel].values.size()) {
        return {};
    }
    return FormatNumber(data.channels[channel].values[sample], patterns.value);
}

ListOrder OrderAfterHeaderClick(ListOrder order, int column) {
    if (column != kListNumberColumn) {
        return order;
    }
    return order == ListOrder::Descending ? ListOrder::Ascending : ListOrder::Descending;
}

int HeaderMarkPicture(ListOrder order) {
    return order == ListOrder::Descending ? 2 : 1;
}

// When descending, row 0 shows the last sample: with 10 rows, row 0 shows sample 9 and row 9 shows
// sample 0.
std::size_t SampleOfRow(std::size_t row, std::size_t rows, ListOrder order) {
    return order == ListOrder::Descending ? rows - 1 - row : row;
}

// The next multiple of kListFillYieldRows above filled, cut to total. From 1000 of 2500 the stop
// is 2000; from 2000 it is min(2500, 3000) = 2500.
std::size_t NextFillStop(std::size_t filled, std::size_t total) {
    return std::min(total, (filled / kListFillYieldRows + 1) * kListFillYieldRows);
}

bool FillYieldsAt(std::size_t filled) {
    // A count of zero never yields.
    return filled > 0 && filled % kListFillYieldRows == 0;
}

double ListFillRatio(std::size_t filled, std::size_t total) {
    // With no samples the ratio is 0 instead of a division by zero. Otherwise it is capped at 100,
    // so 250 of 1000 gives 25.
    if (total == 0) {
        return 0.0;
    }
    return std::min(100.0, 100.0 * static_cast<double>(filled) / static_cast<double>(total));
}
