// The print dialog's rules: page layout, page estimate, range lists, information text and the
// plan of a print.
#include "print/PrintRules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "common/Format.h"
#include "print/RangeStatistics.h"
#include "text/LangageSet.h"

namespace PrintRules {

namespace {

// The gap between the information lines and the table or the pictures.
constexpr double kGapMm = 5;
constexpr auto kMostItems = static_cast<std::size_t>(INT_MAX);

// Whole part of a non-negative ratio, kept within int (a tiny line height gives huge ratios).
int WholePart(double value) {
    if (!(value > 0)) {
        return 0;
    }
    const double whole = std::floor(value);
    return whole >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(whole);
}

// How many items of this height fit one under another from y: those whose foot stays above the
// bottom edge (one whose foot would reach it goes to the next page). None for a height of 0 or
// less, so a broken layout still gets its one item per page and never an endless page.
std::size_t Fit(double y, double height, const PageLayout& layout) {
    if (!(height > 0)) {
        return 0;
    }
    // Items k = 1, 2, … fit while y + k × height < bottom edge.
    const double room = (layout.bottom_edge - y) / height;
    if (!(room > 1)) {
        return 0;
    }
    const double items = std::ceil(room) - 1;
    return items >= static_cast<double>(kMostItems) ? kMostItems : static_cast<std::size_t>(items);
}

// How the information lines run over the pages, and where what follows them starts.
struct InfoFlow {
    std::size_t lines = 0;
    std::size_t per_page = 1;  // on every page but the last
    std::size_t pages = 0;     // pages holding information lines
    double below = 0;          // the y under the last line and the gap (on page 0 without lines)
};

InfoFlow FlowInfo(const PageLayout& layout, int info_lines) {
    InfoFlow flow;
    flow.lines = static_cast<std::size_t>(std::max(0, info_lines));
    flow.per_page = std::max<std::size_t>(1, Fit(layout.top_margin, layout.text_height, layout));
    flow.pages = (flow.lines + flow.per_page - 1) / flow.per_page;
    const std::size_t on_last = flow.pages > 0 ? flow.lines - (flow.pages - 1) * flow.per_page : 0;
    flow.below = layout.top_margin + static_cast<double>(on_last) * layout.text_height + kGapMm;
    return flow;
}

InfoPart InfoOnPage(const InfoFlow& flow, std::size_t page) {
    if (page >= flow.pages) {
        return {};
    }
    const std::size_t first = page * flow.per_page;
    return {first, std::min(flow.per_page, flow.lines - first)};
}

// The rows a page holds under its header row at the top margin: those whose foot stays above
// the bottom edge, but at least 1, so no page is ever left without a row. This is the layout's
// count; the dialog's estimate uses its own rougher one (RowsPerPage).
std::size_t TableRowsPerPage(const PageLayout& layout) {
    const double line = layout.line_height;
    return std::max<std::size_t>(1, Fit(layout.top_margin + line, line, layout));
}

// Where the table starts and how many rows each of its pages holds.
struct TableFlow {
    std::size_t page = 0;           // the page of its first header row
    double header_top = 0;          // the y of that header row
    std::size_t first_rows = 1;     // rows on that page (at least 1)
    std::size_t rows_per_page = 1;  // rows on every later page
};

TableFlow FlowTable(const PageLayout& layout, const InfoFlow& info) {
    TableFlow table;
    table.rows_per_page = TableRowsPerPage(layout);
    table.page = info.pages > 0 ? info.pages - 1 : 0;
    table.header_top = info.below;
    table.first_rows = Fit(info.below + layout.line_height, layout.line_height, layout);
    if (table.first_rows == 0) {
        if (info.pages > 0) {
            // Header and first row do not fit under the information: both go to the next page,
            // so no header row is left alone at the foot of a page.
            ++table.page;
            table.header_top = layout.top_margin;
            table.first_rows = table.rows_per_page;
        } else {
            table.first_rows = 1;  // the first thing on its page: one row, whatever the room
        }
    }
    return table;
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
    // A quick estimate by division, not a trial layout: every row and information line counts
    // as one table row, and one page is always added.
    const auto info = static_cast<std::size_t>(std::max(0, info_lines));
    const std::size_t lines = rows > SIZE_MAX - info ? SIZE_MAX : rows + info;
    const std::size_t whole = lines / static_cast<std::size_t>(RowsPerPage(layout));
    return whole >= kMostItems - 1 ? INT_MAX : static_cast<int>(whole) + 1;
}

QString PageEstimateText(int pages) {
    return MessageText(117) + u' ' + QString::number(pages) + u' ' + MessageText(60);
}

Range InitialRange(std::size_t samples) {
    if (samples == 0) {
        return {};
    }
    return {0, std::min(samples, kInitialRangeSamples) - 1};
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
    const InfoFlow info = FlowInfo(layout, info_lines);
    ListPlan plan;
    plan.pages.resize(std::max<std::size_t>(1, info.pages));
    for (std::size_t p = 0; p < info.pages; ++p) {
        plan.pages[p].info = InfoOnPage(info, p);
    }
    if (range.start <= range.end) {
        const TableFlow table = FlowTable(layout, info);
        std::size_t p = table.page;
        double header_top = table.header_top;
        std::size_t room = table.first_rows;
        std::size_t first = range.start;
        for (;;) {
            if (p >= plan.pages.size()) {
                plan.pages.emplace_back();
            }
            ListPage& page = plan.pages[p];
            // range.end − first + 1 could overflow at the largest index; rows − 1 cannot.
            const std::size_t rows = std::min(room - 1, range.end - first) + 1;
            page.header_top = header_top;
            page.first = first;
            page.last = first + (rows - 1);
            page.rows = rows;
            if (page.last == range.end) {
                break;
            }
            first = page.last + 1;
            ++p;
            header_top = layout.top_margin;
            room = table.rows_per_page;
        }
    }
    plan.numbered = plan.pages.size() > 1;
    return plan;
}

GraphPlan PlanGraphs(const PageLayout& layout, int info_lines,
                     const std::vector<double>& picture_heights) {
    const InfoFlow info = FlowInfo(layout, info_lines);
    GraphPlan plan;
    plan.pages.resize(std::max<std::size_t>(1, info.pages));
    for (std::size_t p = 0; p < info.pages; ++p) {
        plan.pages[p] = InfoOnPage(info, p);
    }
    std::size_t page = plan.pages.size() - 1;
    double y = info.below;
    bool page_used = info.pages > 0;
    for (const double height : picture_heights) {
        if (page_used && !(y + height < layout.bottom_edge)) {
            plan.pages.emplace_back();
            ++page;
            y = layout.top_margin;
        }
        plan.pictures.push_back({page, y});
        y += height + kGapMm;
        page_used = true;
    }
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
