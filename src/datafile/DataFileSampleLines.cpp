// Sample lines counted and read in parts on several threads, each part straight from the file's
// bytes into its own stretch of the columns.
#include "datafile/DataFileSampleLines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>

#include "common/DataSet.h"
#include "datafile/DataFileCells.h"
#include "platform/HugePages.h"

namespace {

// Below this many bytes a part is not worth a thread of its own (starting one costs about as
// much as reading a few thousand lines).
constexpr std::size_t kMinPartBytes = std::size_t{1} << 19;

// Calls visit(line) for every line of `bytes` in order, until it returns false. A line ends at CR
// or CR LF, or at the end of the bytes; a lone LF stays inside the line.
template <typename Visit>
void ForEachLine(std::string_view bytes, const Visit& visit) {
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t pos = 0;
    while (pos < size) {
        const void* cr = std::memchr(data + pos, '\r', size - pos);
        const std::size_t end =
            cr == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(cr) - data);
        if (!visit(std::string_view(data + pos, end - pos))) {
            return;
        }
        pos = end + 1;
        if (pos < size && data[pos] == '\n') {
            ++pos;
        }
    }
}

// The first line start at or after `from`: just past the first line end found there.
std::size_t LineStartFrom(std::string_view bytes, std::size_t from) {
    if (from == 0 || from >= bytes.size()) {
        return std::min(from, bytes.size());
    }
    const void* cr = std::memchr(bytes.data() + from, '\r', bytes.size() - from);
    if (cr == nullptr) {
        return bytes.size();
    }
    std::size_t start = static_cast<std::size_t>(static_cast<const char*>(cr) - bytes.data()) + 1;
    if (start < bytes.size() && bytes[start] == '\n') {
        ++start;
    }
    return start;
}

// Runs work(k) for k = 0 .. count - 1: part 0 on the calling thread, the others each on a thread
// of its own (on the calling thread too when the system gives no more threads, or when asked to).
// Returns when all are done.
template <typename Work>
void RunParts(std::size_t count, const Work& work, PartThreads where) {
    if (where == PartThreads::kCalling) {
        for (std::size_t k = 0; k < count; ++k) {
            work(k);
        }
        return;
    }
    std::vector<std::thread> threads;
    std::vector<std::size_t> left_over;
    threads.reserve(count);
    for (std::size_t k = 1; k < count; ++k) {
        try {
            threads.emplace_back([&work, k] { work(k); });
        } catch (const std::system_error&) {
            left_over.push_back(k);
        }
    }
    work(0);
    for (const std::size_t k : left_over) {
        work(k);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

// Reads one row (a line that is not blank) into entry `row` of the columns. The failure when its
// date cell is missing, blank or not a date, or a value is not finite.
std::optional<DataFileFailure> ReadRow(std::string_view line, const std::vector<int>& roles,
                                       SampleCellReader& cells, double* dates,
                                       const std::vector<double*>& values, std::size_t row) {
    bool has_date = false;
    const char* const data = line.data();
    const std::size_t size = line.size();
    std::size_t pos = 0;
    for (const int role : roles) {
        const void* comma = std::memchr(data + pos, ',', size - pos);
        const std::size_t end =
            comma == nullptr ? size
                             : static_cast<std::size_t>(static_cast<const char*>(comma) - data);
        const std::string_view cell(data + pos, end - pos);
        if (role == kDateField) {
            const std::optional<double> date = cells.Date(cell);
            if (!date) {
                return IsBlankRow(cell) ? DataFileFailure::DateMissing : DataFileFailure::NotADate;
            }
            dates[row] = *date;
            has_date = true;
        } else if (role >= 0) {
            const double value = cells.Number(cell);
            if (std::isinf(value)) {
                return DataFileFailure::ValueNotFinite;
            }
            values[static_cast<std::size_t>(role)][row] = value;
        }
        if (comma == nullptr) {
            break;
        }
        pos = end + 1;
    }
    return has_date ? std::nullopt : std::optional(DataFileFailure::DateMissing);
}

}  // namespace

bool IsBlankRow(std::string_view line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == ','; });
}

SampleLineParts::SampleLineParts(std::string_view bytes, std::size_t parts, PartThreads threads)
    : threads_(threads) {
    if (parts == kAnyPartCount) {
        const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
        parts = std::clamp(bytes.size() / kMinPartBytes, std::size_t{1}, cores);
    }
    parts_.resize(parts);
    std::size_t begin = 0;
    for (std::size_t k = 0; k < parts; ++k) {
        const std::size_t end =
            k + 1 == parts ? bytes.size()
                           : std::max(begin, LineStartFrom(bytes, bytes.size() / parts * (k + 1)));
        parts_[k].bytes = bytes.substr(begin, end - begin);
        begin = end;
    }
    RunParts(
        parts,
        [this](std::size_t k) {
            Part& part = parts_[k];
            ForEachLine(part.bytes, [&part](std::string_view line) {
                ++part.lines;
                part.rows += IsBlankRow(line) ? 0 : 1;
                return true;
            });
        },
        threads_);
    for (Part& part : parts_) {
        part.first_line = line_count_;
        part.first_row = row_count_;
        line_count_ += part.lines;
        row_count_ += part.rows;
    }
}

void SampleLineParts::MakeColumns(const std::vector<std::vector<double>*>& columns) const {
    const std::size_t threads = std::min(parts_.size(), columns.size());
    RunParts(
        threads,
        [&](std::size_t k) {
            for (std::size_t c = k; c < columns.size(); c += threads) {
                std::vector<double>& column = *columns[c];
                const std::size_t bytes = row_count_ * sizeof(double);
                if (bytes >= kHugePageBytes) {
                    // Whole blocks, so that huge pages back all of the column.
                    const std::size_t blocks =
                        (bytes + kAllocatorBytes + kHugePageBytes - 1) / kHugePageBytes;
                    column.reserve((blocks * kHugePageBytes - kAllocatorBytes) / sizeof(double));
                    AdviseHugePagesOfBlocks(column.data(), column.capacity() * sizeof(double));
                } else {
                    column.reserve(row_count_);
                }
                // Every cell missing until read: a row's cells past its last field stay so.
                column.resize(row_count_, kMissingValue);
            }
        },
        threads_);
}

std::optional<SampleLineFailure> SampleLineParts::Read(
    const std::vector<int>& roles, double* dates, const std::vector<double*>& values,
    const std::function<void()>& every_1000_rows) const {
    std::vector<std::optional<SampleLineFailure>> failures(parts_.size());
    std::size_t calls_made = 0;
    RunParts(
        parts_.size(),
        [&](std::size_t k) {
            const Part& part = parts_[k];
            // Only the calling thread may let the user interface run, so only part 0 calls it here.
            const bool calls = k == 0 && every_1000_rows;
            SampleCellReader cells;
            std::size_t line = part.first_line;
            std::size_t row = part.first_row;
            ForEachLine(part.bytes, [&](std::string_view text) {
                if (calls && (line + 1) % 1000 == 0) {
                    every_1000_rows();
                    ++calls_made;
                }
                if (!IsBlankRow(text)) {
                    if (const auto failure = ReadRow(text, roles, cells, dates, values, row)) {
                        failures[k] = SampleLineFailure{*failure, line};
                        return false;
                    }
                    ++row;
                }
                ++line;
                return true;
            });
        },
        threads_);
    std::optional<SampleLineFailure> earliest;
    for (const std::optional<SampleLineFailure>& failure : failures) {
        if (failure) {
            earliest = failure;
            break;
        }
    }
    // The calls the other parts' lines were owed, now that they are read: one per thousandth
    // line up to the failing line or the last line.
    if (every_1000_rows && line_count_ > 0) {
        const std::size_t last_line = earliest ? earliest->line : line_count_ - 1;
        for (std::size_t owed = (last_line + 1) / 1000; calls_made < owed; ++calls_made) {
            every_1000_rows();
        }
    }
    return earliest;
}

std::vector<std::size_t> SampleLineParts::LinesOfRows(const std::vector<std::size_t>& rows) const {
    std::vector<std::size_t> lines;
    lines.reserve(rows.size());
    std::size_t next = 0;  // the next of `rows` to find
    for (const Part& part : parts_) {
        if (next == rows.size()) {
            break;
        }
        if (rows[next] >= part.first_row + part.rows) {
            continue;  // none of the rows wanted lies in this part
        }
        std::size_t line = part.first_line;
        std::size_t row = part.first_row;
        ForEachLine(part.bytes, [&](std::string_view text) {
            if (!IsBlankRow(text)) {
                while (next < rows.size() && rows[next] == row) {
                    lines.push_back(line);
                    ++next;
                }
                ++row;
            }
            ++line;
            return next < rows.size() && rows[next] < part.first_row + part.rows;
        });
    }
    return lines;
}
