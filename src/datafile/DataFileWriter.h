// The parts of the data file writer: the head lines, the table of columns and its rows.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "common/DataSet.h"
#include "common/HardStatus.h"

// Appends a number as the data file writes it: the shortest text of at most 15 significant
// digits ("21.35", "-0.5", "100", "1e+20"); zero has no sign; a missing value (NaN) appends
// nothing, an empty cell.
void AppendDataFileNumber(double value, QByteArray& out);

// The eight head lines: the name of the kind of data, then for information fields 0 to 6 the
// label, a comma and the record's display text (identification number, first and last record
// date, interval, number of points, model name, firmware version).
std::array<QString, 8> BuildInfoLines(int data_form_type, const HardStatus& hard_stat);

// The columns of a data file: the sample number, the date, then each value column. Row 0 holds
// the titles, row i the cells of sample i. The table views the data it was built from, which
// must outlive it, and makes each cell's text when a row is joined, so a large data set is never
// held twice.
class ColumnTable {
  public:
    ColumnTable(std::vector<QByteArray> titles, std::span<const DataChannel> channels,
                std::span<const double> dates)
        : titles_(std::move(titles)), channels_(channels), dates_(dates) {}

    std::size_t ColumnCount() const { return titles_.size(); }
    // The title row and one row per sample.
    std::size_t RowCount() const { return dates_.size() + 1; }

    // Appends the code-page-932 text of one cell. Every value column must have a value for
    // every date (WriteDataFile checks this before it writes).
    void AppendCell(std::size_t column, std::size_t row, QByteArray& out) const;

  private:
    std::vector<QByteArray> titles_;  // code page 932
    std::span<const DataChannel> channels_;
    std::span<const double> dates_;
};

// The number column titled "番号" with " 1" ... " n", the date column titled "日時" with the
// general date-time texts, then each value column titled with the ColumnTitle of its kind and
// holding its numbers as their shortest text of at most 15 significant digits.
ColumnTable BuildColumnTable(const std::vector<DataChannel>& value_columns,
                             const std::vector<double>& dates);

// Row `row` of every column, in column order, joined by ",", appended to `line`.
void JoinRow(const ColumnTable& table, std::size_t row, QByteArray& line);
QByteArray JoinRow(const ColumnTable& table, std::size_t row);
