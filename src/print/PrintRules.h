// The print dialog's rules without a window or a printer: the page layout in millimetres, the
// page estimate of a list print, the range lists (start and end push each other), the information
// text with the range statistics, and the plan of a list print (which rows go on which page).
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <vector>

#include "common/DataSet.h"

namespace PrintRules {

// The page layout of the current printer; every length in millimetres.
struct PageLayout {
    double left_margin = 20;
    double right_edge = 0;  // printable width − 20
    double top_margin = 20;
    double bottom_edge = 0;  // printable height − 20
    double page_height = 0;  // the printable height (the page number sits below bottom_edge)
    double line_height = 0;  // 1.3 × the height of "A" in the print font (10.5 points)
    double text_height = 0;  // the height of one text line (where the next information line goes)
    double date_column_width = 50;
    double value_column_width = 30;
    double table_left = 20;
};

// printable sizes in mm; a_height_mm: the height of "A" in the print font, in mm.
PageLayout MakePageLayout(double printable_width_mm, double printable_height_mm,
                          double a_height_mm);

// The lines of a text split at CR LF (an empty text is one empty line).
QStringList InfoLines(const QString& text);

// Rows of the table per page: (bottom edge − top margin − line height) / line height, whole
// part, but at least 1.
int RowsPerPage(const PageLayout& layout);

// "About N pages": 1 + (rows + information lines) / rows per page, whole part. Information lines
// count only when they are printed.
int PageEstimate(std::size_t rows, int info_lines, const PageLayout& layout);
// "約 N ﾍﾟｰｼﾞ"
QString PageEstimateText(int pages);

// --- The range lists of a list print (0-based sample indices, inclusive) ---

struct Range {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(const Range&) const = default;
};
// The first sample to the last, but never past the 100th.
Range InitialRange(std::size_t samples);
// A start after the end moves the end to it; an end before the start moves the start.
Range ChooseStart(const Range& range, std::size_t start);
Range ChooseEnd(const Range& range, std::size_t end);
// "i - yyyy/mm/dd hh:nn:ss" for the sample at index (shown as number index + 1).
QString RangeEntryText(std::size_t index, double date);

// The information text as the dialog shows it: the data window's text, and for a list print the
// range statistics of the range appended.
QString InfoTextFor(const QString& data_info, bool list_print, const DataSet& data,
                    const Range& range);

// --- The plan of a list print ---

// One page of the table: where its header row starts and which samples it holds.
struct ListPage {
    double header_top = 0;  // the y of the rule above the header row
    std::size_t first = 0;  // 0-based sample indices, inclusive
    std::size_t last = 0;
    // The number of sample rows on the page: last − first + 1, or 0 when the page holds only the
    // header row (information text filling the first page, or an empty range); first and last
    // are then both the next sample.
    std::size_t rows = 0;
};

struct ListPlan {
    std::vector<ListPage> pages;
    // Whether the page numbers are printed: only when there is more than one page.
    bool numbered = false;
};

// Where the table goes: the information lines (info_lines of them, each one text line lower,
// when printed) and 5 mm, then the header row and the samples of the range, a new page (with its
// header row at the top margin) whenever the next row would reach the bottom edge.
ListPlan PlanList(const PageLayout& layout, int info_lines, const Range& range);

// The x of the text of the date column and of value column c, and the right end of the rules.
double DateTextX(const PageLayout& layout);
double ValueTextX(const PageLayout& layout, std::size_t c);
double TableRight(const PageLayout& layout, std::size_t value_columns);

// The progress text: "印刷中  N%".
QString ProgressText(int percent);
// Whole part of (done / total × 100 + 0.5); 100 when total is 0.
int ProgressPercent(std::size_t done, std::size_t total);

}  // namespace PrintRules
