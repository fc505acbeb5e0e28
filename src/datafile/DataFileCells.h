// The cells of sample lines read quickly: dates in the writer's own fixed form and plain decimal
// numbers straight from their characters, every other text through the general readers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Whether a value cell begins with a number as LeadingNumber reads it (blanks ignored, an
// optional sign, then a digit, or a point and a digit): "12.5x", " -5", ".5" do; "", "abc",
// "-", "." and "e5" do not.
bool HasLeadingNumber(std::string_view cell);

// Reads date and value cells with the same results, bit for bit, as ParseGeneralDateText and
// LeadingNumber (a cell without a number aside: that is missing, not 0). The writer's dates
// ("2019/01/11 9:05:00", "2019/01/11" for midnight) and plain numbers ("-12.25", "55") are read
// field by field; anything else (blanks, "-" as the date's separator, one-digit months, exponents,
// trailing text) goes to the general readers. One reader per thread: it remembers the last calendar
// day it worked out, since consecutive samples mostly share their day.
class SampleCellReader {
  public:
    // The day number of a date cell, or none when the cell is not a date.
    std::optional<double> Date(std::string_view cell);
    // The leading number of a value cell; kMissingValue when the cell holds no number (empty,
    // blank, or text that does not begin with one); may be infinite.
    double Number(std::string_view cell);

  private:
    int day_key_ = -1;      // year * 10000 + month * 100 + day of day_
    std::int64_t day_ = 0;  // that day's number
};
