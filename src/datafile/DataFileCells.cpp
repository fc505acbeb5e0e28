// Fast readers for the date and value cells of sample lines, with the general readers behind them.
#include "datafile/DataFileCells.h"

#include "common/DataSet.h"
#include "common/DayNumber.h"
#include "common/Format.h"
#include "common/LeadingNumber.h"

namespace {

// The value of `count` ASCII digits at `text`, or -1 when one of them is not a digit.
int Digits(const char* text, std::size_t count) {
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
        if (digit > 9) {
            return -1;
        }
        value = value * 10 + static_cast<int>(digit);
    }
    return value;
}

bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Adds the digits from p on to `value` (which may wrap when there are too many: the caller counts
// them) and returns where they stop.
const char* TakeDigits(const char* p, const char* end, std::uint64_t& value) {
    for (; p != end; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit > 9) {
            break;
        }
        value = value * 10 + digit;
    }
    return p;
}

// Powers of ten a double holds exactly.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A plain decimal of at most this many digits is a whole number below 2^53 over a power of ten,
// both exact as doubles, so one division rounds it as the general reader does.
constexpr int kMaxPlainDigits = 15;

bool IsCellBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

bool HasLeadingNumber(std::string_view cell) {
    // As LeadingNumber reads: blanks anywhere are passed over, then a sign, then a digit or a
    // point followed by a digit.
    std::size_t i = 0;
    const auto next = [&]() {
        while (i < cell.size() && IsCellBlank(cell[i])) {
            ++i;
        }
        return i < cell.size() ? cell[i] : '\0';
    };
    char c = next();
    if (c == '+' || c == '-') {
        ++i;
        c = next();
    }
    if (c == '.') {
        ++i;
        c = next();
    }
    return c >= '0' && c <= '9';
}

std::optional<double> SampleCellReader::Date(std::string_view cell) {
    // "yyyy/mm/dd" (10), "yyyy/mm/dd h:mm:ss" (18) or "yyyy/mm/dd hh:mm:ss" (19).
    const std::size_t size = cell.size();
    if ((size == 10 || size == 18 || size == 19) && cell[4] == '/' && cell[7] == '/') {
        const char* c = cell.data();
        const int year = Digits(c, 4);
        const int month = Digits(c + 5, 2);
        const int day = Digits(c + 8, 2);
        int hour = 0;
        int minute = 0;
        int second = 0;
        bool fixed = true;
        if (size > 10) {
            const std::size_t hour_digits = size - 17;
            const char* t = c + 11;
            hour = Digits(t, hour_digits);
            minute = Digits(t + hour_digits + 1, 2);
            second = Digits(t + hour_digits + 4, 2);
            fixed = c[10] == ' ' && t[hour_digits] == ':' && t[hour_digits + 3] == ':';
        }
        if (fixed && year >= 100 && month >= 1 && month <= 12 && day >= 1 &&
            day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
            minute <= 59 && second >= 0 && second <= 59) {
            const int key = year * 10000 + month * 100 + day;
            if (key != day_key_) {
                day_ = DayNumberToSeconds(DayNumberFromParts(year, month, day)) / kSecondsPerDay;
                day_key_ = key;
            }
            // The time of day as the fraction behind the day, as day numbers are made (a day
            // before the zero day keeps its time as a positive fraction behind it).
            const double fraction = static_cast<double>(hour * 3600 + minute * 60 + second) /
                                    static_cast<double>(kSecondsPerDay);
            const auto whole = static_cast<double>(day_);
            return day_ >= 0 ? whole + fraction : whole - fraction;
        }
    }
    return ParseGeneralDateText(cell);
}

double SampleCellReader::Number(std::string_view cell) {
    const char* p = cell.data();
    const char* const end = p + cell.size();
    const bool negative = p != end && *p == '-';
    if (negative) {
        ++p;
    }
    std::uint64_t mantissa = 0;
    const char* const whole_start = p;
    p = TakeDigits(p, end, mantissa);
    const auto whole_digits = static_cast<int>(p - whole_start);
    int decimals = 0;
    if (p != end && *p == '.') {
        const char* const fraction_start = ++p;
        p = TakeDigits(p, end, mantissa);
        decimals = static_cast<int>(p - fraction_start);
    }
    const int digits = whole_digits + decimals;
    if (p != end || digits == 0 || digits > kMaxPlainDigits) {
        const double value = LeadingNumber(cell);
        // The general reader gives 0 for a cell without a number too; such a cell is missing.
        return value == 0.0 && !HasLeadingNumber(cell) ? kMissingValue : value;
    }
    const double value = static_cast<double>(mantissa) / kPowersOfTen[decimals];
    return negative ? -value : value;
}
