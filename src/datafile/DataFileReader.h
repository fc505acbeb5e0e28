// The parts of the data file reader: finding the title line, naming columns and head lines, and
// turning the lines into columns and an information record.
#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "common/DataSet.h"
#include "common/HardStatus.h"
#include "datafile/DataFile.h"
#include "datafile/DataFileLines.h"
#include "datafile/DataFileSampleLines.h"

// The most fields a title line may have (a spreadsheet's column limit).
inline constexpr std::size_t kMaxDataFileColumns = 16'384;
// The most values (value columns times sample lines) a file may give: 256 MB of numbers. A
// cell that is not there is a missing value all the same, so without this a short file with a
// very wide title line could ask for more memory than there is.
inline constexpr std::size_t kMaxDataFileValues = std::size_t{1} << 25;

// A longer line is never a title line (16,384 titles of 64 bytes fit), so no huge line is decoded.
inline constexpr std::size_t kMaxTitleLineBytes = std::size_t{1} << 20;

// True when, in Japanese or in English, both the number and the date column titles occur in the
// line ("番号" and "日時", or "Number" and "Date"), matching case and width exactly.
bool IsTitleLine(QStringView line);
// The same for a line of code-page-932 bytes, found without decoding it; longer than
// kMaxTitleLineBytes is never a title line.
bool IsTitleLine(std::string_view line);

// The index of the first title line, or none.
std::optional<std::size_t> FindTitleLine(const TextLines& lines);

// The column code a title names: the first code 0..20 whose Japanese title occurs in it, else the
// first whose English title does; none when no title occurs.
std::optional<int> ColumnCodeOf(QStringView title);

// The information-field code a head line names: the first field 0..21 whose Japanese label
// occurs in the line, else the first whose English label does; -1 when none does.
int InfoCodeOf(QStringView line);

// The interval unit of a head line: 1 (minutes) when the first status word, by key 0..17 and
// Japanese before English, found in its value is the word for minutes; 0 (seconds) otherwise.
int IntervalUnitOf(QStringView line);

// The text between the first and the second comma (to the end when there is no second comma);
// empty when the line has no comma.
QStringView SecondField(QStringView line);

// The file name without its folder.
QString FileNameOf(const QString& path);

// The columns of the sample lines below a title line.
struct ParsedColumns {
    QString date_title;                 // the date column's title text
    std::vector<double> dates;          // one per sample, as the file gives them
    std::vector<DataChannel> channels;  // the value columns (kinds 11..15), in file order
    // The samples whose dates a data window forces into order (FindForcedDates), with lines.
    std::vector<ForcedDateRun> forced_dates;
};

// Reads the sample lines below a title line: `title_line` is the title line, `sample_bytes`
// every byte after its line end to the end of the file, title_index its 0-based line index. The
// title line's fields fix the columns; further fields of a sample line are ignored, and empty
// lines and lines whose every cell is empty or blank (",,,,") are skipped. When the file stops
// without a line end after its last line, that line is left out if it was cut: it has fewer
// cells than the title line, or its last cell is the date and is not a date, or a value that
// stops before its number does (empty, "-", "1E-"). The last column titled as a date gives the
// dates; every column of kind 11 to 15 gives a value column, its cells read as leading numbers
// (no number, or no cell, is a missing value, kMissingValue). The samples whose dates come
// before an earlier sample's (or lie outside the date domain) are named in forced_dates with
// their lines. Fails when the file has more than kMaxDataFileLines lines (on the first line past
// the limit); on the title line, when it has too many fields, no date column or no value
// column, or no sample line follows it; when the number of values exceeds its limit (no line);
// and on the first sample line where a date cell is missing or not a date, or a value is
// infinite (1E999). The sample lines are cut into `parts` pieces read on threads of their own
// (kAnyPartCount: as the machine and the file's size suit; 1: on the calling thread alone), with
// the same result whatever their number (and with PartThreads::kCalling, one after another on
// the calling thread). every_1000_rows runs on the calling thread once for each thousand lines
// below the title line.
ReadResult<ParsedColumns> ParseColumns(std::string_view title_line, std::string_view sample_bytes,
                                       std::size_t title_index,
                                       const std::function<void()>& every_1000_rows = {},
                                       std::size_t parts = kAnyPartCount,
                                       PartThreads threads = PartThreads::kOwn);

// The information record of a file: a fresh record with the identification number (17), interval
// value and unit (8, 9), model name (0) and firmware version (1) from the head lines above the
// title line, first and last date (26, 27) and the sample count (10) from the dates, and the file
// name (28). The head's dates and count are not read; they are made from the samples.
HardStatus ParseInfoLines(const std::vector<std::string_view>& head_lines,
                          const std::vector<double>& dates, const QString& path);
// The same with the head lines taken from `lines` above title_index.
HardStatus ParseInfoLines(const TextLines& lines, std::size_t title_index,
                          const std::vector<double>& dates, const QString& path);

// Reads a data file's bytes as ReadDataFile reads the file's (path gives the record's file name),
// the sample lines cut into `parts` pieces as ParseColumns cuts them, read on `threads`.
DataFileResult ReadDataFileBytes(const QByteArray& bytes, const QString& path,
                                 const std::function<void()>& every_1000_rows = {},
                                 std::size_t parts = kAnyPartCount,
                                 PartThreads threads = PartThreads::kOwn);

// Why a data file did not read, in a language (Language as int): the failure's text with its
// limit filled in, after "line 12: " when it was found on a line ("12 行目: ").
QString DataFileFailureText(const DataFileError& error, int language);
