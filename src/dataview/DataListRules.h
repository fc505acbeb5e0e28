// The data list's rules without a window: its columns and their titles and widths, the text of
// every cell, the order of the rows (only "番号" sorts) with its header mark, and the fill steps.
#pragma once

#include <QString>
#include <cstddef>

#include "common/DataSet.h"

// Columns: 0 the sample number, 1 the date, 2 + c the value of channel c.
inline constexpr int kListNumberColumn = 0;
inline constexpr int kListDateColumn = 1;
inline constexpr int kListFirstValueColumn = 2;

int ListColumnCount(const DataSet& data);

// "番号", "日時", then the channel's kind title such as "温度[℃]"; "" outside the columns.
QString ListColumnTitle(const DataSet& data, int column);

// Width of a column in twips (1/1440 inch): 2000 for the date, 1000 for the others.
int ListColumnWidthTwips(int column);

// The patterns of the date and value cells, looked up once per list.
struct ListCellPatterns {
    QString date;   // "yyyy/mm/dd hh:nn:ss"
    QString value;  // "0.00"
    static ListCellPatterns FromCatalogue();
};

// Text of one cell of a 0-based sample: the number i + 1, the date, or the value rounded to two
// decimals ("-0.50", "0.00", "100.00"). A sample or column the data set does not hold gives "".
QString ListCellText(const DataSet& data, std::size_t sample, int column,
                     const ListCellPatterns& patterns);

// The row order. Sorting is always by the sample number.
enum class ListOrder : int { Ascending, Descending };

// A click on the header of "番号" flips the order (descending becomes ascending, anything else
// descending); a click on any other header leaves it.
ListOrder OrderAfterHeaderClick(ListOrder order, int column);

// The picture of the mark on the header of "番号": 1 ascending, 2 descending.
int HeaderMarkPicture(ListOrder order);

// The 0-based sample shown in a row when `rows` rows are in the list.
std::size_t SampleOfRow(std::size_t row, std::size_t rows, ListOrder order);

// The fill lets pending events run after every row whose number is a multiple of this.
inline constexpr std::size_t kListFillYieldRows = 1000;

// How many rows are in the list after the next fill step from `filled` of `total`: up to the
// next multiple of kListFillYieldRows, at most `total`.
std::size_t NextFillStop(std::size_t filled, std::size_t total);

// True when the fill lets events run once `filled` rows are in.
bool FillYieldsAt(std::size_t filled);

// 100 x filled / total, never above 100; 0 for an empty data set.
double ListFillRatio(std::size_t filled, std::size_t total);
