// The data file writer: head lines, column table and the safe write of all lines.
#include "datafile/DataFileWriter.h"
#include "text/InfoTexts.h"

#include <charconv>
#include <cmath>

#include "common/Format.h"
#include "datafile/DataFile.h"
#include "datafile/DataFileLines.h"
#include "platform/ShiftJisCodec.h"
#include "text/LangageSet.h"

namespace {

void AppendSampleNumber(std::size_t number, QByteArray& out) {
    char buf[24];
    buf[0] = ' ';  // the place of a sign, written for every sample
    const auto res = std::to_chars(buf + 1, buf + sizeof buf, number);
    out.append(buf, static_cast<qsizetype>(res.ptr - buf));
}

// The data file can hold it and give it back: every value column as long as the dates, every
// date finite, every value finite or missing (an empty cell).
bool IsWritable(const DataSet& data) {
    for (const double d : data.dates) {
        if (!std::isfinite(d)) {
            return false;
        }
    }
    for (const DataChannel& channel : data.channels) {
        if (channel.values.size() != data.dates.size()) {
            return false;
        }
        for (const double v : channel.values) {
            if (std::isinf(v)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

void AppendDataFileNumber(double value, QByteArray& out) {
    if (IsMissing(value)) {
        return;  // a missing value is an empty cell
    }
    if (value == 0.0) {
        out.append('0');
        return;
    }
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    out.append(buf, static_cast<qsizetype>(res.ptr - buf));
}

std::array<QString, 8> BuildInfoLines(int data_form_type, const HardStatus& hard_stat) {
    // Texts 0 to 6 hold no temperature, so the temperature unit does not matter here.
    const std::array<QString, 22> texts = InfoTexts(hard_stat, 0);
    std::array<QString, 8> lines;
    lines[0] = DataKindName(data_form_type);
    for (int k = 0; k <= 6; ++k) {
        lines[static_cast<std::size_t>(k) + 1] =
            InfoFieldLabel(k) + u',' + texts[static_cast<std::size_t>(k)];
    }
    return lines;
}

void ColumnTable::AppendCell(std::size_t column, std::size_t row, QByteArray& out) const {
    if (row == 0) {
        out.append(titles_[column]);
        return;
    }
    const std::size_t sample = row - 1;
    switch (column) {
        case 0:
            AppendSampleNumber(row, out);
            break;
        case 1:
            out.append(GeneralDateText(dates_[sample]).toLatin1());
            break;
        default:
            AppendDataFileNumber(channels_[column - 2].values[sample], out);
            break;
    }
}

ColumnTable BuildColumnTable(const std::vector<DataChannel>& value_columns,
                             const std::vector<double>& dates) {
    std::vector<QByteArray> titles;
    titles.reserve(value_columns.size() + 2);
    titles.push_back(EncodeShiftJis(ColumnTitle(kKindNumber)));
    titles.push_back(EncodeShiftJis(ColumnTitle(kKindDate)));
    for (const DataChannel& channel : value_columns) {
        titles.push_back(EncodeShiftJis(ColumnTitle(channel.kind)));
    }
    return ColumnTable(std::move(titles), value_columns, dates);
}

void JoinRow(const ColumnTable& table, std::size_t row, QByteArray& line) {
    for (std::size_t column = 0; column < table.ColumnCount(); ++column) {
        if (column > 0) {
            line.append(',');
        }
        table.AppendCell(column, row, line);
    }
}

QByteArray JoinRow(const ColumnTable& table, std::size_t row) {
    QByteArray line;
    JoinRow(table, row, line);
    return line;
}

bool WriteDataFile(const QString& path, const DataSet& data, OutputFailure* failure) {
    if (!IsWritable(data)) {
        if (failure != nullptr) {
            *failure = {OutputProblem::NotComplete, 0};
        }
        return false;
    }
    const std::array<QString, 8> info = BuildInfoLines(data.data_form_type, data.hard_stat);
    std::array<QByteArray, 8> head;
    for (std::size_t i = 0; i < info.size(); ++i) {
        head[i] = EncodeShiftJis(info[i]);
    }
    const ColumnTable table = BuildColumnTable(data.channels, data.dates);
    // The head, one empty line, then the title row and the sample rows.
    const std::size_t first_row_line = head.size() + 1;
    return WriteTextLines(
        path, first_row_line + table.RowCount(),
        [&](std::size_t index, QByteArray& line) {
            if (index < head.size()) {
                line.append(head[index]);
            } else if (index >= first_row_line) {
                JoinRow(table, index - first_row_line, line);
            }
            return true;
        },
        failure);
}
