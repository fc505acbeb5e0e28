// Leading-number reading and half-to-even rounding.
#include <gtest/gtest.h>

#include <QString>
#include <cmath>

#include "common/LeadingNumber.h"

namespace {

// The leading numeric part is read after whitespace, and inner spaces are skipped ("1 2" gives
// 12). D counts as an exponent mark ("2D2" gives 200), and an exponent with no digits is dropped
// ("1e" gives 1). With no number the result is 0. The std::string_view and QStringView overloads
// must agree.
TEST(LeadingNumber, TableOfTexts) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"1", 1},        {"0", 0},        {"2", 2},       {"abc", 0},   {"-5", -5},   {"", 0},
        {"12.5x", 12.5}, {" 12.5", 12.5}, {"1 2", 12},    {"+3", 3},    {".5", 0.5},  {"5.", 5},
        {"1e3", 1000},   {"1E-2", 0.01},  {"1e", 1},      {"2D2", 200}, {"10秒", 10}, {"5分", 5},
        {"-", 0},        {".", 0},        {"1.5.5", 1.5}, {"\t7\n", 7},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(LeadingNumber(std::string_view(c.text)), c.expected) << c.text;
        EXPECT_DOUBLE_EQ(LeadingNumber(QStringView(QString::fromUtf8(c.text))), c.expected)
            << c.text;
    }
    // An exponent too large for a double gives infinity.
    EXPECT_TRUE(std::isinf(LeadingNumber(std::string_view("1E999"))));
    EXPECT_DOUBLE_EQ(LeadingNumber(std::string_view("1E0000000000000000001")), 1);
}

// Exact halves go to the even neighbour (2.5 gives 2, -1.5 gives -2); every other value rounds to
// the nearest integer.
TEST(RoundHalfEven, HalvesToTheEvenNumber) {
    const std::pair<double, double> cases[] = {
        {0.5, 0},  {1.5, 2},  {2.5, 2}, {3.5, 4},   {-0.5, 0}, {-1.5, -2},
        {0.49, 0}, {0.51, 1}, {1.4, 1}, {-2.6, -3}, {7, 7},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(RoundHalfEven(value), expected) << value;
    }
}

}  // namespace
