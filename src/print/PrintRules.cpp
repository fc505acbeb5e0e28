// The print dialog's rules: page layout, page estimate, range lists, information text and the
// plan of a list print.
#include "print/PrintRules.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "common/Format.h"
#include "print/RangeStatistics.h"
#include "text/LangageSet.h"

namespace PrintRules {

namespace {

// Whole part of a non-negative ratio, kept within int (a tiny line height gives huge ratios).
int WholePart(double value) {
    if (!(value > 0)) {
        return 0;
    }
    const double whole = std::floor(value);
    return whole >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(whole);
}

}  // namespace

PageLayout MakePageLayout(double printable_width_mm, double printable_height_mm,
                          double a_height_mm) {
    PageLayout layout;
    layout.right_edge = printable_width_mm - 20;
    layout.bottom_edge = printable_height_mm - 20;
    layout.page_height = printable_height_mm;
    layout.line_height = 1.3 * a_height_mm;
    layout.text_height = a_height_mm;
    layout.table_left = layout.left_margin;
    return layout;
}

QStringList InfoLines(const QString& text) {
    // Empty parts are kept: an empty text is one empty line, a trailing CR LF ends in one.
    return text.split(QStringLiteral("\r\n"), Qt::KeepEmptyParts);
}

int RowsPerPage(const PageLayout& layout) {
    const double line = layout.line_height;
    if (!(line > 0)) {
        return 1;
    }
    // Even a page too small for one row gets one, so the estimate never divides by zero.
    const double usable = layout.bottom_edge - layout.top_margin - line;
    return std::max(1, WholePart(usable / line));
}

int PageEstimate(std::size_t rows, int info_lines, const PageLayout& layout) {
    const std::size_t lines = rows + static_cast<std::size_t>(std::max(0, info_lines));
    const std::size_t pages = 1 + lines / static_cast<std::size_t>(RowsPerPage(layout));
    return pages >= static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(pages);
}

QString PageEstimateText(int pages) {
    return MessageText(117) + u' ' + QString::number(pages) + u' ' + MessageText(60);
}

Range InitialRange(std::size_t samples) {
    if (samples == 0) {
        return {};
    }
    return {0, std::min<std::size_t>(samples, 100) - 1};
}

Range ChooseStart(const Range& range, std::size_t start) {
    return {start, std::max(range.end, start)};
}

Range ChooseEnd(const Range& range, std::size_t end) {
    return {std::min(range.start, end), end};
}

QString RangeEntryText(std::size_t index, double date) {
    return QString::number(index + 1) + QStringLiteral(" - ") + FormatDate(date, MessageText(25));
}

QString InfoTextFor(const QString& data_info, bool list_print, const DataSet& data,
                    const Range& range) {
    if (!list_print) {
        return data_info;
    }
    return data_info + RangeStatisticsText(data, range.start, range.end);
}

ListPlan PlanList(const PageLayout& layout, int info_lines, const Range& range) {
    // Walks the rows the way the printing moves its cursor, adding up the same steps, so the
    // page breaks land exactly where the printed ones do.
    ListPlan plan;
    double y = layout.top_margin + std::max(0, info_lines) * layout.text_height + 5;

    ListPage page;
    page.header_top = y;
    page.first = range.start;
    page.last = range.start;
    y += layout.line_height;

    for (std::size_t i = range.start; i <= range.end; ++i) {
        if (y + layout.line_height >= layout.bottom_edge) {
            plan.pages.push_back(page);
            page = ListPage{layout.top_margin, i, i, 0};
            y = layout.top_margin + layout.line_height;
        }
        page.last = i;
        ++page.rows;
        y += layout.line_height;
        if (i == range.end) {
            break;  // range.end may be the largest index
        }
    }
    plan.pages.push_back(page);
    plan.numbered = plan.pages.size() > 1;
    return plan;
}

double DateTextX(const PageLayout& layout) {
    return layout.table_left + 2;
}

double ValueTextX(const PageLayout& layout, std::size_t c) {
    return layout.table_left + 2 + layout.date_column_width +
           static_cast<double>(c) * layout.value_column_width;
}

double TableRight(const PageLayout& layout, std::size_t value_columns) {
    return layout.table_left + layout.date_column_width +
           static_cast<double>(value_columns) * layout.value_column_width;
}

QString ProgressText(int percent) {
    return MessageText(73) + QStringLiteral("  ") + QString::number(percent) + u'%';
}

int ProgressPercent(std::size_t done, std::size_t total) {
    if (total == 0) {
        return 100;
    }
    // done × 100 / total is exact at the halves, so they always round up.
    const double share = static_cast<double>(done) * 100.0 / static_cast<double>(total);
    return WholePart(share + 0.5);
}

}  // namespace PrintRules
