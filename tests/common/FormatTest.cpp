// The catalogue's date and number patterns, and the data file's general date-time text.
#include <gtest/gtest.h>

#include "common/DayNumber.h"
#include "common/Format.h"

namespace {

// yyyy, yy, mm, dd, hh, nn (minutes) and ss are replaced with zero-padded parts. Everything else
// is copied as written, including the literal "00" in hh:00:00 and "th". For example,
// yymmdd_hhnnss gives 190111_090507.
TEST(FormatDate, EveryPatternOfTheCatalogue) {
    const double t = DayNumberFromParts(2019, 1, 11, 9, 5, 7);
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"yyyy/mm/dd hh:nn:ss", "2019/01/11 09:05:07"},
        {"yyyy/mm/dd hh:00:00", "2019/01/11 09:00:00"},
        {"yyyy年mm月dd日 hh", "2019年01月11日 09"},
        {"yyyy年mm月dd日 hh時", "2019年01月11日 09時"},
        {"yyyy年mm月dd日 hh時nn", "2019年01月11日 09時05"},
        {"yyyy年mm月dd日 hh時nn分 から", "2019年01月11日 09時05分 から"},
        {"yyyy年mm月dd日 hh時nn分 です。", "2019年01月11日 09時05分 です。"},
        {"yyyy年mm月dd日", "2019年01月11日"},
        {"yyyy年mm月dd日 ", "2019年01月11日 "},
        {"dd日 hh時nn分", "11日 09時05分"},
        {"hh:nn the ddth", "09:05 the 11th"},
        {"yyyy/mm/dd hh:nn:00 - ", "2019/01/11 09:05:00 - "},
        {"yymmdd_hhnnss", "190111_090507"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDate(t, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.pattern;
    }
}

// Halves round away from zero on the decimal value that is written, not on the binary one. So
// 0.125 gives 0.13, 2.675 gives 2.68, and -0.001 gives 0.00 with no minus sign.
TEST(FormatNumber, RoundsHalfAwayFromZeroOnTheDecimalValue) {
    const struct {
        double value;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {24.994168, "0.00", "24.99"},
        {0.125, "0.00", "0.13"},
        {-0.125, "0.00", "-0.13"},
        {2.675, "0.00", "2.68"},  // binary value is 2.67499999…; its decimal value is 2.675
        {1.005, "0.00", "1.01"},
        {0.05, "0.0", "0.1"},
        {-0.05, "0.0", "-0.1"},
        {35, "0.0", "35.0"},
        {99.95, "0.0", "100.0"},
        {0.18, "0", "0"},
        {0.5, "0", "1"},
        {-0.5, "0", "-1"},
        {2.5, "0", "3"},
        {49.5, "0", "50"},
        {-0.001, "0.00", "0.00"},  // rounds to zero: no sign
        {0, "0.00", "0.00"},
        {1234567.891, "0.0", "1234567.9"},
        {1e-20, "0.00", "0.00"},
        {9.999, "0.00", "10.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, QString::fromUtf8(c.pattern)), QLatin1String(c.expected))
            << c.value << " " << c.pattern;
    }
    // NaN formats as an empty string, not as a number.
    EXPECT_EQ(FormatNumber(std::nan(""), u"0.0"), QString());
}

// The hour is not padded, and a time of exactly midnight is left out. One second past midnight
// already shows 0:00:01.
TEST(GeneralDateText, HourNotPaddedMidnightAsDateAlone) {
    EXPECT_EQ(GeneralDateText(DayNumberFromParts(2019, 1, 11, 9, 5, 0)), "2019/01/11 9:05:00");
    EXPECT_EQ(GeneralDateText(DayNumberFromParts(2019, 1, 11, 23, 59, 59)), "2019/01/11 23:59:59");
    EXPECT_EQ(GeneralDateText(DayNumberFromParts(2019, 1, 11)), "2019/01/11");
    EXPECT_EQ(GeneralDateText(DayNumberFromParts(2019, 1, 11, 0, 0, 1)), "2019/01/11 0:00:01");
}

// Unpadded fields, dashes, surrounding spaces and a missing seconds field are accepted. Unlike
// DayNumberFromParts, nothing carries: April 31, 29 February 2019, hour 24 and second 60 are all
// rejected.
TEST(ParseGeneralDateText, AcceptsTheWrittenFormsAndRejectsTheRest) {
    const struct {
        const char* text;
        double expected;
    } good[] = {
        {"2019/01/11 9:05:00", DayNumberFromParts(2019, 1, 11, 9, 5, 0)},
        {"2019/01/11 09:05:00", DayNumberFromParts(2019, 1, 11, 9, 5, 0)},
        {"2019/01/11", DayNumberFromParts(2019, 1, 11)},
        {"2019/1/2 23:59", DayNumberFromParts(2019, 1, 2, 23, 59, 0)},
        {" 2019-01-11 9:05:00 ", DayNumberFromParts(2019, 1, 11, 9, 5, 0)},
        {"2020/02/29 0:00:00", DayNumberFromParts(2020, 2, 29)},
    };
    for (const auto& c : good) {
        const auto parsed = ParseGeneralDateText(std::string_view(c.text));
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*parsed, c.expected) << c.text;
    }
    // Trailing text, mixed separators, a bare number, an hour alone and a fourth time field all
    // fail as well.
    for (const char* bad :
         {"", "abc", "2019/01", "2019/13/01", "2019/04/31", "2019/02/29", "2019/01/11 24:00:00",
          "2019/01/11 9:60:00", "2019/01/11 9:05:60", "2019/01/11 9", "2019/01/11x", "2019/01-11",
          "12.5", "2019/01/11 9:05:00:00"}) {
        EXPECT_FALSE(ParseGeneralDateText(std::string_view(bad)).has_value()) << bad;
    }
}

TEST(ParseGeneralDateText, ReadsBackEveryWrittenText) {
    double t = DayNumberFromParts(2019, 1, 11, 23, 50, 0);
    // Starting at 23:50, 1500 one-second steps cross midnight after 600 of them. Each step is
    // compared through SplitDayNumber, so drift from repeated addition is rounded away.
    for (int i = 0; i < 1500; ++i) {
        const QString text = GeneralDateText(t);
        const auto back = ParseGeneralDateText(QStringView(text));
        ASSERT_TRUE(back.has_value()) << text.toStdString();
        ASSERT_EQ(SplitDayNumber(*back), SplitDayNumber(t)) << text.toStdString();
        t += 1.0 / 86400.0;  // stepping by a second crosses midnight
    }
    // Full-width digits are not read as digits.
    EXPECT_FALSE(ParseGeneralDateText(QStringView(u"２０１９/01/11")).has_value());
}

}  // namespace
