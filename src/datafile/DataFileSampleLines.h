// The sample lines of a data file cut into parts at line starts, each part counted and read on
// a thread of its own straight from the file's bytes into the columns.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "datafile/DataFileError.h"

// What a field of a sample line is used for; other roles are the index of a value column.
inline constexpr int kIgnoredField = -2;
inline constexpr int kDateField = -1;

// Whether every cell of a line is empty or blank (",,,," from a spreadsheet, or an empty line):
// such a row holds no sample and is skipped.
bool IsBlankRow(std::string_view line);

// As many parts as the machine has cores, for sample lines large enough to be worth the threads.
inline constexpr std::size_t kAnyPartCount = 0;

// Where the parts are read: each on a thread of its own, or one after another on the calling
// thread (the same cuts and the same result without starting threads, for a fuzzer that reads
// millions of small files).
enum class PartThreads { kOwn, kCalling };

// A failure found on a sample line: why, and the line's place among the sample lines (0 for the
// first line after the title line).
struct SampleLineFailure {
    DataFileFailure reason;
    std::size_t line;
};

class SampleLineParts {
  public:
    // `bytes` are whole lines (each ended by CR or CR LF, the last one perhaps not ended), cut
    // into `parts` pieces of about the same size, each starting at a line start (some may be
    // empty when lines are long); kAnyPartCount chooses the number. Counts the lines and the
    // rows (lines that are not blank) of every part, each part on its own thread (with
    // PartThreads::kCalling, all on the calling thread, here and in the calls below).
    SampleLineParts(std::string_view bytes, std::size_t parts,
                    PartThreads threads = PartThreads::kOwn);

    std::size_t LineCount() const { return line_count_; }
    std::size_t RowCount() const { return row_count_; }
    std::size_t PartCount() const { return parts_.size(); }

    // Makes each column RowCount() missing values (kMissingValue), the columns shared out over
    // the parts' threads. A column of a full file is megabytes of fresh memory whose first writes
    // cost page faults, far fewer in huge pages: a column of 2 MiB or more is given whole 2 MiB
    // blocks (at most one block more than it needs) for them.
    void MakeColumns(const std::vector<std::vector<double>*>& columns) const;

    // Reads every row, in line order, into dates[0..RowCount()) and values[c][0..RowCount()) for
    // each value column c, each part on its own thread; the columns must hold RowCount() entries
    // and every value must be missing already (a cell that is not there stays missing, as does
    // one without a number). `roles` gives each field's use, up to the last used field; further
    // fields are ignored. Returns the failure of the earliest line that fails: a date cell
    // missing, blank or not a date, or a value infinite. every_1000_rows runs on the calling
    // thread before each thousandth line (counted from the first line, blank ones included) up
    // to the failing line, as often as reading line by line would run it.
    std::optional<SampleLineFailure> Read(const std::vector<int>& roles, double* dates,
                                          const std::vector<double*>& values,
                                          const std::function<void()>& every_1000_rows) const;

    // The line of each of the rows given (ascending, each below RowCount()), as its place among
    // the lines (0 for the first line): rows skip blank lines, lines count them.
    std::vector<std::size_t> LinesOfRows(const std::vector<std::size_t>& rows) const;

  private:
    struct Part {
        std::string_view bytes;
        std::size_t first_line = 0;  // lines before this part
        std::size_t first_row = 0;   // rows before this part
        std::size_t lines = 0;
        std::size_t rows = 0;
    };
    std::vector<Part> parts_;
    PartThreads threads_ = PartThreads::kOwn;
    std::size_t line_count_ = 0;
    std::size_t row_count_ = 0;
};
