// Why a data file could not be read, and where: the reader's failure, and the result type that
// holds either what was read or that failure.
#pragma once

#include <QtGlobal>
#include <optional>
#include <utility>
#include <variant>

// One value for each way a data file can fail to read.
enum class DataFileFailure : int {
    NotReadable,     // missing, not a regular file, or the system would not read it
    TooLarge,        // more bytes than kMaxDataFileBytes
    TooManyLines,    // more lines than kMaxDataFileLines
    Empty,           // no line at all
    NoTitleLine,     // no line holds both the number and the date title of one language
    TooManyColumns,  // the title line has more than kMaxDataFileColumns fields
    NoDateColumn,    // the title line names no date column
    NoValueColumn,   // the title line names no value column
    NoSampleLine,    // nothing but empty rows below the title line
    TooManyValues,   // value columns times sample lines exceed kMaxDataFileValues
    DateMissing,     // a sample line's date cell is absent or blank
    NotADate,        // a sample line's date cell is not a date (or not a day of the calendar)
    ValueNotFinite,  // a value too large to be a number, such as 1E999
};

inline constexpr int kDataFileFailureCount = static_cast<int>(DataFileFailure::ValueNotFinite) + 1;

// The failure and the line of the file it was found on: 1 for the first line (lines end at CR or
// CR LF, as the reader splits them), 0 when it belongs to no line (the file as a whole).
struct DataFileError {
    DataFileFailure reason = DataFileFailure::NotReadable;
    qsizetype line = 0;

    friend bool operator==(const DataFileError&, const DataFileError&) = default;
};

// The stable name of a failure for scripts: "not_readable", "too_large", "too_many_lines",
// "empty", "no_title_line", "too_many_columns", "no_date_column", "no_value_column",
// "no_sample_line", "too_many_values", "date_missing", "not_a_date", "value_not_finite". A name
// is never changed once given.
const char* FailureKey(DataFileFailure reason);

// Either a value read from a data file or the failure that stopped the read. It reads like an
// optional (has_value, bool, *, ->), and converts to one for callers that only want to know
// whether the file read.
template <typename T>
class ReadResult {
  public:
    ReadResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    ReadResult(DataFileError error) : state_(std::in_place_index<1>, error) {}

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& operator*() & { return std::get<0>(state_); }
    const T& operator*() const& { return std::get<0>(state_); }
    T&& operator*() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }

    // The failure; only when there is no value.
    const DataFileError& error() const { return std::get<1>(state_); }

    operator std::optional<T>() && {
        return has_value() ? std::optional<T>(std::move(**this)) : std::nullopt;
    }
    operator std::optional<T>() const& {
        return has_value() ? std::optional<T>(**this) : std::nullopt;
    }

  private:
    std::variant<T, DataFileError> state_;
};
