// The data file: a data set saved as a comma-separated text file in code page 932 with CR LF line
// ends, and read back. Core only; the dialogs and the drop live with the windows.
#pragma once

#include <QString>
#include <functional>

#include "common/DataSet.h"
#include "common/OutputProblem.h"
#include "datafile/DataFileError.h"

// A data set read from a data file, or why it could not be read.
using DataFileResult = ReadResult<DataSet>;

// Writes the data set's head (kind of data and seven information lines from hard_stat), an empty
// line, the title line and one line per sample. The file is written under a temporary name in the
// same folder and moved over path only when every byte is on disk, so a failure leaves any old
// file untouched. A missing value (NaN) is written as an empty cell. Returns false when the file
// cannot be created, written or moved into place, and when a date is not a finite number or a
// value is infinite (such a file could not be read back as written).
// A name that is a device or a FIFO is written into, never replaced. Why a write failed goes to
// failure when one is given.
bool WriteDataFile(const QString& path, const DataSet& data, OutputFailure* failure = nullptr);

// Reads a data file. On success the data set holds the value columns in file order, the dates,
// the date column's title, data_form_type kFileData, no segment marks, and a fresh hard_stat with
// fields 17, 8, 9, 0 and 1 from the head, 26 and 27 the first and last date, 10 the sample count
// and 28 the file name. No value is ever made up: a value cell without a number (empty, blank or
// text) is a missing value (kMissingValue), never 0. The samples whose dates a data window will
// force into order (dated before an earlier sample, or outside the date domain) are named in
// forced_dates with their lines. The read fails when the file cannot be read, has more than
// 128 MB or 1,000,001 lines, is empty, has no title line, no date column, no value column or no
// sample line, when a sample's date cell is empty or not a date, when a value is infinite (1E999),
// or when the title line or the number of values is past its limit; the failure says which, and
// on which line. Rows of empty cells (",,,,", as spreadsheets write them)
// are skipped like empty lines, and a last row cut short (no line end after it, and missing cells
// or a cell cut inside its number or date) is left out, so a file touched by a spreadsheet or cut
// by a crash opens with its whole samples. every_1000_rows runs after each thousand sample lines
// so a user interface can handle events.
DataFileResult ReadDataFile(const QString& path, const std::function<void()>& every_1000_rows = {});
