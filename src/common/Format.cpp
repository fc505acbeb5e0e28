// Date and number formatting with the catalogue's patterns; the general date-time text.
#include "common/Format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "common/DayNumber.h"

namespace {

// Pads with zeros on the left only. A longer number stays whole, so year 12345 at width 4 stays
// "12345".
void AppendPadded(QString& out, int value, int width) {
    out += QString::number(value).rightJustified(width, QLatin1Char('0'));
}

}  // namespace

// SplitDayNumber rounds to the nearest second, so a time built as start + step * n prints its
// intended second.
QString FormatDate(double day_number, QStringView pattern) {
    const DateTimeParts p = SplitDayNumber(day_number);
    QString out;
    out.reserve(pattern.size() + 4);
    qsizetype i = 0;
    while (i < pattern.size()) {
        // Each position tries the longer token first. "yyyy" is a four-digit year, while "yyy"
        // gives a two-digit year followed by a literal "y".
        const QStringView rest = pattern.mid(i);
        if (rest.startsWith(u"yyyy")) {
            AppendPadded(out, p.year, 4);
            i += 4;
        } else if (rest.startsWith(u"yy")) {
            // Two digits only: 2019 gives "19" and 2005 gives "05".
            AppendPadded(out, p.year % 100, 2);
            i += 2;
        } else if (rest.startsWith(u"mm")) {
            AppendPadded(out, p.month, 2);
            i += 2;
        } else if (rest.startsWith(u"dd")) {
            AppendPadded(out, p.day, 2);
            i += 2;
        } else if (rest.startsWith(u"hh")) {
            AppendPadded(out, p.hour, 2);
            i += 2;
        } else if (rest.startsWith(u"nn")) {
            AppendPadded(out, p.minute, 2);
            i += 2;
        } else if (rest.startsWith(u"ss")) {
            AppendPadded(out, p.second, 2);
            i += 2;
        } else {
            out += pattern[i];
            ++i;
        }
    }
    return out;
}

QString FormatNumber(double value, QStringView pattern) {
    if (!std::isfinite(value)) {
        return QString();
    }
    // Only the position of the point counts. "0.00" gives 2 decimals and at least 1 integer digit,
    // and "000" gives 3 integer digits and no point.
    const qsizetype point = pattern.indexOf(u'.');
    const int decimals = point < 0 ? 0 : static_cast<int>(pattern.size() - point - 1);
    const int min_int_digits = static_cast<int>(point < 0 ? pattern.size() : point);

    // The value's decimal digits: 15 significant digits d0.d1...d14 times 10^exponent.
    std::array<char, 40> buf{};
    // Scientific form with precision 14 gives "d.dddddddddddddde±XX", which is 15 significant
    // digits. The double nearest 2.675 lies just below it, yet it comes out as 2.67500000000000.
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                                   std::chars_format::scientific, 14);
    std::string_view sci(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
    std::string digits;
    digits.push_back(sci[0]);
    // Skips the '.' at index 1 and keeps the 14 digits after it.
    digits.append(sci.substr(2, 14));
    int exponent = 0;
    const std::size_t e_pos = sci.find('e');
    // from_chars takes no '+', so a positive exponent is read from the character after it.
    std::from_chars(sci.data() + e_pos + (sci[e_pos + 1] == '+' ? 2 : 1), sci.data() + sci.size(),
                    exponent);
    // Position of the decimal point within digits: digits[0..point_pos) is the integer part.
    int point_pos = exponent + 1;
    // For a value below 0.1, zeros are prepended. With 0.004 the exponent is -3 and point_pos is
    // -2, so two zeros give "00400..." with point_pos 0, which is 0.00400.
    if (point_pos < 0) {
        digits.insert(0, static_cast<std::size_t>(-point_pos), '0');
        point_pos = 0;
    }
    // Makes sure the digit after the last kept one exists. With 1e20 under "0", point_pos is 21
    // and 22 digits are needed, so seven zeros are appended.
    if (static_cast<int>(digits.size()) < point_pos + decimals + 1) {
        digits.append(static_cast<std::size_t>(point_pos + decimals + 1) - digits.size(), '0');
    }
    // Round half away from zero at the last kept digit.
    const int kept = point_pos + decimals;
    const bool round_up = digits[static_cast<std::size_t>(kept)] >= '5';
    digits.resize(static_cast<std::size_t>(kept));
    if (round_up) {
        int k = kept - 1;
        // A carry runs through the nines. With 9.96 under "0.0", "99" becomes "00", k falls to -1,
        // and a leading '1' with point_pos 2 gives "10.0".
        while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9') {
            digits[static_cast<std::size_t>(k)] = '0';
            --k;
        }
        if (k >= 0) {
            ++digits[static_cast<std::size_t>(k)];
        } else {
            digits.insert(digits.begin(), '1');
            ++point_pos;
        }
    }
    std::string int_part = digits.substr(0, static_cast<std::size_t>(point_pos));
    const std::string frac_part = digits.substr(static_cast<std::size_t>(point_pos));
    // Leading zeros are stripped, then padding restores min_int_digits. 0.4 under "0" gives "0",
    // and 7 under "000" gives "007".
    const std::size_t first_nonzero = int_part.find_first_not_of('0');
    int_part = first_nonzero == std::string::npos ? std::string() : int_part.substr(first_nonzero);
    if (static_cast<int>(int_part.size()) < min_int_digits) {
        int_part.insert(0, static_cast<std::size_t>(min_int_digits) - int_part.size(), '0');
    }
    const bool is_zero = (int_part + frac_part).find_first_not_of('0') == std::string::npos;
    std::string text;
    if (value < 0 && !is_zero) {
        text.push_back('-');
    }
    text += int_part;
    if (decimals > 0) {
        text.push_back('.');
        text += frac_part;
    }
    // The text holds only ASCII digits, '-' and '.', so Latin-1 reads it exactly.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString GeneralDateText(double day_number) {
    const DateTimeParts p = SplitDayNumber(day_number);
    std::array<char, 48> buf{};
    int n = 0;
    // The test uses the parts after rounding. A value a fraction of a second before midnight
    // therefore rounds to the next day and prints the date alone.
    if (p.hour == 0 && p.minute == 0 && p.second == 0) {
        n = std::snprintf(buf.data(), buf.size(), "%04d/%02d/%02d", p.year, p.month, p.day);
    } else {
        n = std::snprintf(buf.data(), buf.size(), "%04d/%02d/%02d %d:%02d:%02d", p.year, p.month,
                          p.day, p.hour, p.minute, p.second);
    }
    return QString::fromLatin1(buf.data(), n);
}

namespace {

// A forward cursor over bytes. Take consumes only a matching character, and Number consumes every
// digit it reads.
class DateScanner {
  public:
    explicit DateScanner(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size(); }
    bool Take(char c) {
        if (!AtEnd() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // One to max_digits decimal digits.
    std::optional<int> Number(std::size_t max_digits) {
        int value = 0;
        std::size_t n = 0;
        // The digit limit keeps the value small: 4 digits are at most 9999. "2019123" read with 4
        // gives 2019 and leaves "123".
        while (!AtEnd() && n < max_digits && text_[pos_] >= '0' && text_[pos_] <= '9') {
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
            ++n;
        }
        if (n == 0) {
            return std::nullopt;
        }
        return value;
    }
    void SkipBlanks() {
        while (!AtEnd() && (text_[pos_] == ' ' || text_[pos_] == '\t')) {
            ++pos_;
        }
    }
    bool AtDigit() const { return !AtEnd() && text_[pos_] >= '0' && text_[pos_] <= '9'; }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool IsLeapYear(int y) {
    // Gregorian rule: 1900 is not a leap year and 2000 is.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1..12. The caller's condition checks the month before it calls this.
    return m == 2 && IsLeapYear(y) ? 29 : kDays[static_cast<std::size_t>(m - 1)];
}

}  // namespace

std::optional<double> ParseGeneralDateText(std::string_view text) {
    DateScanner s(text);
    s.SkipBlanks();
    // A year below 100 is refused below, so "19/1/11" gives no value.
    const auto year = s.Number(4);
    char separator = '/';
    // The first separator fixes the second, so "2019/01-11" fails.
    if (!s.Take('/')) {
        if (!s.Take('-')) {
            return std::nullopt;
        }
        separator = '-';
    }
    const auto month = s.Number(2);
    if (!s.Take(separator)) {
        return std::nullopt;
    }
    const auto day = s.Number(2);
    // The day is checked against the real month length: "2019/02/29" fails and "2020/02/29"
    // passes.
    if (!year || !month || !day || *year < 100 || *month < 1 || *month > 12 || *day < 1 ||
        *day > DaysInMonth(*year, *month)) {
        return std::nullopt;
    }
    int hour = 0;
    int minute = 0;
    int second = 0;
    s.SkipBlanks();
    // A time is read only if a digit follows. "2019/1/11  " with trailing blanks gives midnight.
    if (s.AtDigit()) {
        const auto h = s.Number(2);
        if (!s.Take(':')) {
            return std::nullopt;
        }
        const auto m = s.Number(2);
        if (!h || !m || *h > 23 || *m > 59) {
            return std::nullopt;
        }
        hour = *h;
        minute = *m;
        // Seconds are optional, so "9:05" gives second 0.
        if (s.Take(':')) {
            const auto sec = s.Number(2);
            if (!sec || *sec > 59) {
                return std::nullopt;
            }
            second = *sec;
        }
        s.SkipBlanks();
    }
    // Any leftover text, such as " PM" after the time, makes the whole text fail.
    if (!s.AtEnd()) {
        return std::nullopt;
    }
    return DayNumberFromParts(*year, *month, *day, hour, minute, second);
}

std::optional<double> ParseGeneralDateText(QStringView text) {
    // Only ASCII can form a date; anything else fails in the byte scanner.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        // Non-ASCII characters become 0x7f, which matches no digit, separator or blank. A wide
        // character therefore cannot pass as one through its low byte.
        bytes.push_back(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '\x7f');
    }
    return ParseGeneralDateText(std::string_view(bytes));
}

double RoundToTenths(double value) {
    // The rounding is decimal, through the text. 0.25 gives "0.3", and -0.04 gives "0.0", which
    // reads back as 0 with no sign.
    return FormatNumber(value, u"0.0").toDouble();
}
