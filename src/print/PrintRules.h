// The print dialog's rules without a window or a printer: the page layout in millimetres, the
// page estimate of a list print, the range lists (start and end push each other), the information
// text with the range statistics, and the plan of a print (what goes on which page).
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

// Rows of the table per page for the estimate: (bottom edge − top margin − line height) / line
// height, whole part, but at least 1.
int RowsPerPage(const PageLayout& layout);

// "About N pages" of a list print: 1 + (rows + information lines) / rows per page, whole part.
// Information lines count only when they are printed (pass 0 otherwise). A rough figure for the
// dialog: the print itself is laid out by PlanList, whose page count may differ from it.
int PageEstimate(std::size_t rows, int info_lines, const PageLayout& layout);
// "約 N ﾍﾟｰｼﾞ"
QString PageEstimateText(int pages);

// --- The range lists of a list print (0-based sample indices, inclusive) ---

struct Range {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(const Range&) const = default;
};
// The most samples the list print's range first takes.
inline constexpr std::size_t kInitialRangeSamples = 100;
// The first sample to the last, but never past the kInitialRangeSamples-th.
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

// --- The plan of a print: which information lines, rows and pictures go on which page ---
//
// The information lines come first, from the top margin down, one text line apart, and run on
// over as many pages as they need; then a 5 mm gap, and the table or the pictures. Nothing reaches
// the bottom edge (below it sits the page number): a line, row or picture that would goes to the
// top of the next page, except when it is the first thing on its page.

// The information lines on one page: [first, first + count), the first at the top margin.
struct InfoPart {
    std::size_t first = 0;
    std::size_t count = 0;
    bool operator==(const InfoPart&) const = default;
};

// One page of a list print: its information lines, then its part of the table, its header row
// first.
struct ListPage {
    InfoPart info;
    double header_top = 0;  // the y of the rule above the header row
    std::size_t first = 0;  // 0-based sample indices, inclusive
    std::size_t last = 0;
    // The number of sample rows on the page: last − first + 1, or 0 when the page holds only
    // information lines (no header row either; header_top, first and last mean nothing then).
    std::size_t rows = 0;
};

struct ListPlan {
    std::vector<ListPage> pages;
    // Whether the page numbers are printed: only when there is more than one page.
    bool numbered = false;
};

// Where the list goes: the information lines (info_lines of them, 0 when not printed), then the
// header row and the samples of the range. The table starts under the information when its
// header row and first sample row fit there, otherwise at the top of the next page; a new page
// (with its header row at the top margin) whenever the next row would reach the bottom edge.
ListPlan PlanList(const PageLayout& layout, int info_lines, const Range& range);

// Where one graph picture goes: its page (0-based) and the y of its top.
struct PicturePlace {
    std::size_t page = 0;
    double top = 0;
    bool operator==(const PicturePlace&) const = default;
};

struct GraphPlan {
    // The information lines of every page; one entry per page of the print.
    std::vector<InfoPart> pages;
    // One place per picture, in the order of picture_heights.
    std::vector<PicturePlace> pictures;
};

// Where a graph print goes: the information lines, then the pictures one under another, 5 mm
// apart (heights in mm).
GraphPlan PlanGraphs(const PageLayout& layout, int info_lines,
                     const std::vector<double>& picture_heights);

// The x of the text of the date column and of value column c, and the right end of the rules.
double DateTextX(const PageLayout& layout);
double ValueTextX(const PageLayout& layout, std::size_t c);
double TableRight(const PageLayout& layout, std::size_t value_columns);

// The progress text: "印刷中  N%".
QString ProgressText(int percent);
// Whole part of (done / total × 100 + 0.5); 100 when total is 0.
int ProgressPercent(std::size_t done, std::size_t total);

}  // namespace PrintRules
