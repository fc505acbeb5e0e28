// Leading-number reader shared by settings and data-file cells.
#include "common/LeadingNumber.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Only these four characters count as blanks. Any other character, such as a form feed, ends the
// number.
bool IsBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

// A number's characters, blanks removed; short numbers (all real cells) stay on the stack.
class NumberText {
  public:
    // The first 48 characters go into inline_. The 49th copies them into long_ once, and from then
    // on long_ holds the whole text, which Convert reads when size_ is over 48.
    void push_back(char c) {
        if (size_ < kInline) {
            inline_[size_] = c;
        } else {
            if (size_ == kInline) {
                long_.assign(inline_, kInline);
            }
            long_.push_back(c);
        }
        ++size_;
    }
    NumberText& operator+=(const std::string& more) {
        for (const char c : more) {
            push_back(c);
        }
        return *this;
    }
    double Convert() const {
        const char* first = size_ <= kInline ? inline_ : long_.data();
        const char* last = first + size_;
        // from_chars takes no leading '+'.
        if (first != last && *first == '+') {
            ++first;
        }
        double value = 0.0;
        const auto result = std::from_chars(first, last, value);
        // For example "1e400" is out of range: strtod gives HUGE_VAL, which is an infinite value.
        if (result.ec == std::errc::result_out_of_range) {
            // Too large or too small for a double: strtod gives ±HUGE_VAL or 0 as it should.
            return std::strtod(std::string(first, last).c_str(), nullptr);
        }
        return value;
    }

  private:
    static constexpr std::size_t kInline = 48;
    char inline_[kInline] = {};
    std::size_t size_ = 0;
    std::string long_;
};

// Copies the recognised number, blanks removed, into an ASCII buffer and converts it.
template <typename Text>
double Read(const Text& text) {
    NumberText number;
    std::size_t i = 0;
    const std::size_t n = static_cast<std::size_t>(text.size());
    // Blanks are skipped before every character, even inside the number. That is how "1 2" gives
    // 12 and "- 5" gives -5.
    auto next = [&]() -> char32_t {
        while (i < n && IsBlank(static_cast<char32_t>(text[i]))) {
            ++i;
        }
        return i < n ? static_cast<char32_t>(text[i]) : U'\0';
    };
    char32_t c = next();
    if (c == '+' || c == '-') {
        number.push_back(static_cast<char>(c));
        ++i;
        c = next();
    }
    bool any_digit = false;
    while (IsDigit(c)) {
        number.push_back(static_cast<char>(c));
        any_digit = true;
        ++i;
        c = next();
    }
    // Digits on one side of the point are enough: ".5" gives 0.5 and "5." gives 5.
    if (c == '.') {
        number.push_back('.');
        ++i;
        c = next();
        while (IsDigit(c)) {
            number.push_back(static_cast<char>(c));
            any_digit = true;
            ++i;
            c = next();
        }
    }
    // Text with no digit, such as "+", "." or "abc", gives 0 without any conversion.
    if (!any_digit) {
        return 0.0;
    }
    // 'd' and 'D' mark an exponent too and are written as 'e', so "1.5D3" gives 1500.
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
        std::string exponent = "e";
        ++i;
        c = next();
        if (c == '+' || c == '-') {
            exponent.push_back(static_cast<char>(c));
            ++i;
            c = next();
        }
        bool exponent_digit = false;
        // Long exponents are cut; anything past 5 digits is already out of range.
        while (IsDigit(c)) {
            if (exponent.size() < 8) {
                exponent.push_back(static_cast<char>(c));
            }
            exponent_digit = true;
            ++i;
            c = next();
        }
        // An exponent mark with no digits is dropped and the mantissa stands alone: "3e" and "3e+"
        // give 3.
        if (exponent_digit) {
            number += exponent;
        }
    }
    return number.Convert();
}

// Adapters give Read a size() and indexed code units. A UTF-16 unit above 0x7f matches no digit,
// sign or blank, so it ends the number.
struct Utf16Text {
    QStringView view;
    qsizetype size() const { return view.size(); }
    char16_t operator[](std::size_t k) const { return view[static_cast<qsizetype>(k)].unicode(); }
};

struct ByteText {
    std::string_view view;
    std::size_t size() const { return view.size(); }
    // Reading as unsigned char keeps bytes above 0x7f from turning negative where char is signed.
    unsigned char operator[](std::size_t k) const { return static_cast<unsigned char>(view[k]); }
};

}  // namespace

double LeadingNumber(std::string_view text) {
    return Read(ByteText{text});
}

double LeadingNumber(QStringView text) {
    return Read(Utf16Text{text});
}

double RoundHalfEven(double value) {
    // NaN and infinities come back unchanged.
    if (!std::isfinite(value)) {
        return value;
    }
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5) {
        return floor;
    }
    if (diff > 0.5) {
        return floor + 1.0;
    }
    // Only an exact half reaches this line. 2.5 has floor 2, which is even, and gives 2. -2.5 has
    // floor -3, where fmod gives -1, and gives -2.
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}
