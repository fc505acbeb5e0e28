// The reader's fast paths against its plain ones: cells read field by field against the general
// date and number readers, and sample lines read in parts on threads against one part read
// line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "common/DataSet.h"
#include "common/Format.h"
#include "common/LeadingNumber.h"
#include "datafile/DataFileCells.h"
#include "datafile/DataFileReader.h"
#include "datafile/DataFileTestFiles.h"

namespace {

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Read one after another by one reader, so that a remembered day is used, and replaced.
TEST(SampleCellReader, DatesAsTheGeneralReaderReadsThem) {
    const char* const cells[] = {
        "2019/01/11 9:05:00", "2019/01/11 23:59:59", "2019/01/11", "2019/01/12 0:00:01",
        "2019/01/11 09:05:00", "2019/01/11 10:00:00",
        // Calendar edges, and days before the day numbers' zero.
        "2020/02/29", "2019/02/29", "1900/02/29 1:00:00", "2000/02/29 12:00:00", "2019/04/31",
        "2019/12/31 23:59:59", "1899/12/30", "1899/12/29 6:00:00", "0100/01/01", "0099/12/31",
        "9999/12/31 23:59:59",
        // Out of range or not digits where digits belong.
        "2019/00/11", "2019/13/11", "2019/01/00", "2019/01/11 24:00:00", "2019/01/11 9:60:00",
        "2019/01/11 9:05:60", "2019/01/1a", "201a/01/11", "2019/01/11 a:05:00",
        "2019/01/11 9:0a:00", "2019/01/11 -1:05:00", "2019/01/11 +9:05:00",
        // Other forms the general reader takes or refuses.
        "2019-01-11 9:05:00", "2019/1/11 9:05:00", "2019/01/11 9:05", " 2019/01/11 9:05:00",
        "2019/01/11 9:05:00 ", "2019/01/11\t9:05:00", "2019/01/11_9:05:00", "2019/01/11 9-05:00",
        "2019/01/11 9:05-00", "2019/01/11 123:05:00", "", "yesterday", "2019/01/11 9:05:00x"};
    SampleCellReader reader;
    for (const char* cell : cells) {
        const std::optional<double> fast = reader.Date(cell);
        const std::optional<double> general = ParseGeneralDateText(std::string_view(cell));
        ASSERT_EQ(fast.has_value(), general.has_value()) << cell;
        if (fast) {
            EXPECT_TRUE(SameBits(*fast, *general)) << cell << ": " << *fast << " " << *general;
        }
    }
}

TEST(SampleCellReader, NumbersAsTheGeneralReaderReadsThem) {
    const char* const cells[] = {
        "0", "-0", "0.00", "-0.00", "22.01", "-3.25", "55", "12.", ".5", "-.5", "0.1", "0.3",
        "1234567.891", "999999999999999", "0.000000000000001", "-123456789012345",
        // Sixteen digits and more, exponents, blanks, signs and text: the general reader's.
        "1234567890123456", "0.1234567890123456", "12345678901234567890", "1e3", "-1E-3", "1d2",
        "+5", "--5", "1.2.3", " 5", "5 ", "1 2", "12.5x", "5分", "-", ".", "", "abc", "1e999",
        "-1e400", "inf", "nan", "1,5"};
    SampleCellReader reader;
    for (const char* cell : cells) {
        const double fast = reader.Number(cell);
        // A cell without a number is missing, where the general reader gives 0.
        const double general =
            HasLeadingNumber(cell) ? LeadingNumber(std::string_view(cell)) : kMissingValue;
        EXPECT_TRUE(SameBits(fast, general) || (std::isnan(fast) && std::isnan(general)))
            << cell << ": " << fast << " " << general;
    }
}

// A cell read as 0 when it held no number made a reading up; which cells hold one.
TEST(HasLeadingNumber, ADigitAfterBlanksASignAndAPoint) {
    const struct {
        const char* cell;
        bool number;
    } cases[] = {{"0", true},    {"-0", true},   {" 12.5x", true}, {"+5", true},   {"-.5", true},
                 {".5", true},   {"1 2", true},  {"- 5", true},    {"5分", true},  {"", false},
                 {"   ", false}, {"abc", false}, {"-", false},     {".", false},   {"-.", false},
                 {"--5", false}, {"e5", false},  {"nan", false},   {"inf", false}, {"１２", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(HasLeadingNumber(c.cell), c.number) << c.cell;
    }
}

// Whatever the read gives: the data set, or the failure with its line, and the number of
// thousand-line calls.
struct Outcome {
    DataFileResult result;
    int calls = 0;
};

Outcome ReadInParts(const QByteArray& bytes, std::size_t parts) {
    int calls = 0;
    DataFileResult result = ReadDataFileBytes(
        bytes, "/data/a.csv", [&calls] { ++calls; }, parts);
    return {std::move(result), calls};
}

void ExpectSameBits(const std::vector<double>& a, const std::vector<double>& b,
                    const std::string& what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_TRUE(SameBits(a[i], b[i])) << what << " entry " << i;
    }
}

void ExpectSameOutcome(const Outcome& parts, const Outcome& one, const std::string& what) {
    EXPECT_EQ(parts.calls, one.calls) << what;
    ASSERT_EQ(parts.result.has_value(), one.result.has_value()) << what;
    if (!one.result) {
        EXPECT_EQ(parts.result.error(), one.result.error()) << what;
        return;
    }
    const DataSet& a = *parts.result;
    const DataSet& b = *one.result;
    ExpectSameBits(a.dates, b.dates, what + " dates");
    ASSERT_EQ(a.channels.size(), b.channels.size()) << what;
    for (std::size_t c = 0; c < a.channels.size(); ++c) {
        EXPECT_EQ(a.channels[c].kind, b.channels[c].kind) << what;
        ExpectSameBits(a.channels[c].values, b.channels[c].values, what + " values");
    }
    EXPECT_EQ(a.date_title, b.date_title) << what;
    EXPECT_EQ(a.forced_dates, b.forced_dates) << what;
    EXPECT_EQ(a.marks, b.marks) << what;
    EXPECT_EQ(a.data_form_type, b.data_form_type) << what;
    EXPECT_EQ(a.hard_stat, b.hard_stat) << what;
}

// A file of `rows` sample lines in many shapes: the writer's own lines, dates at midnight and in
// other forms, blank lines and rows of empty cells, missing, extra and odd cells, lines ended by
// CR alone and lone LFs inside lines. `bad` maps a sample line index to the text put there.
QByteArray ShapedFile(int rows, const std::map<int, std::string>& bad) {
    QByteArray bytes = CrLfLines({"リアルタイムデータ", "識別番号,0012", "記録間隔,5分",
                                  "機種名,VRN10-TH", "", "番号,日時,温度[℃],湿度[%RH],露点[℃]"});
    for (int i = 0; i < rows; ++i) {
        const int second = i * 7;
        std::string line = " " + std::to_string(i + 1) + ",2019/01/" +
                           std::to_string(11 + second / 86400) + " " +
                           std::to_string(second / 3600 % 24) + ":" +
                           (second / 60 % 60 < 10 ? "0" : "") + std::to_string(second / 60 % 60) +
                           ":" + (second % 60 < 10 ? "0" : "") + std::to_string(second % 60) + "," +
                           std::to_string(i % 50 - 20) + "." + std::to_string(i % 100) + "," +
                           std::to_string(i % 97) + ",-" + std::to_string(i % 13) + ".5";
        switch (i % 37) {
            case 3:
                line = " 4,2019/01/12,21.5,40,10";
                break;
            case 5:
                line = "";
                break;
            case 8:
                line = ",,,,";
                break;
            case 11:
                line = " 9, 2019-1-12 7:05 ,12.5x, 4e1 ,1d1";
                break;
            case 17:
                line = " 9,2019/01/12 7:05:00,1";
                break;
            case 23:
                line = " 9,2019/01/12 7:05:00,1,2,3,extra,cells";
                break;
            case 29:
                line = " 9,2019/01/12 7:05:00,1\n,2\n,3";
                break;
            default:
                break;
        }
        if (const auto it = bad.find(i); it != bad.end()) {
            line = it->second;
        }
        bytes += QByteArray::fromStdString(line) + (i % 19 == 4 ? "\r" : "\r\n");
    }
    return bytes;
}

// Every file reads the same in parts as in one part, whichever line a part starts at: the same
// samples bit for bit, or the same failure on the same line, and as many thousand-line calls.
// Short files are also cut into more parts than they have lines, so that a part starts at about
// every line, the failing ones included; long ones, whose thousand-line calls the later parts
// owe, only into a few.
TEST(ReadDataFileBytes, PartsReadAsOnePart) {
    const int kShort = 40;
    const int kLong = 2300;
    const QByteArray whole = ShapedFile(kShort, {});
    const std::string not_a_date = " 9,2019/02/30 1:00:00,1,2,3";
    const std::string no_date = " 9,,1,2,3";
    const std::string infinite = " 9,2019/01/11 1:00:00,1,1e999,3";
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"shapes", whole},
        {"last row not ended", whole + " 9,2019/01/13 1:00:00,1,2,3"},
        {"last row cut", whole + " 9,2019/01/13 1:00:00,1,2"},
        {"last row cut in its last value", whole + " 9,2019/01/13 1:00:00,1,2,-"},
        {"one sample", CrLfLines({"Number,Date,Dew point [°F]", " 1,2019/01/11 9:05:00,50.25"})},
        {"date last",
         CrLfLines({"番号,温度[℃],日時", " 1,21,2019/01/11 9:05:00", " 2,22,2019/01/11 9:05:10"})},
        {"failure on the first line", ShapedFile(kShort, {{0, not_a_date}})},
        {"failure on a middle line", ShapedFile(kShort, {{20, no_date}})},
        {"failure on the last line", ShapedFile(kShort, {{kShort - 1, infinite}})},
        {"failures on many lines",
         ShapedFile(kShort, {{30, infinite}, {13, not_a_date}, {14, no_date}})},
        {"failure on the last line, not ended",
         whole + QByteArray::fromStdString(" 9,2019/01/13 1:00:00,1,1e999,3")},
        {"no sample line", CrLfLines({"番号,日時,温度[℃]", "", ",,", ""})},
        {"no value column, and lines to read below it",
         CrLfLines({"番号,日時"}) + QByteArray(" 1,2019/01/11\r\n").repeated(kShort)},
        {"long", ShapedFile(kLong, {})},
        {"long, failures after the first thousand lines",
         ShapedFile(kLong, {{1999, infinite}, {1001, not_a_date}, {2200, no_date}})},
        {"long, failure on the last line", ShapedFile(kLong, {{kLong - 1, no_date}})},
    };
    // The shapes hold missing values and dates that go back, which the parts must name alike.
    const Outcome shapes = ReadInParts(whole, 1);
    ASSERT_TRUE(shapes.result);
    EXPECT_FALSE(shapes.result->forced_dates.empty());
    EXPECT_TRUE(std::any_of(shapes.result->channels[2].values.begin(),
                            shapes.result->channels[2].values.end(),
                            [](double v) { return IsMissing(v); }));
    for (const auto& file : files) {
        const Outcome one = ReadInParts(file.bytes, 1);
        const auto lines = static_cast<std::size_t>(file.bytes.count('\r'));
        std::vector<std::size_t> part_counts = {2, 3, 7};
        if (lines < 1000) {
            part_counts.push_back(lines + 2);
        }
        for (const std::size_t parts : part_counts) {
            ExpectSameOutcome(ReadInParts(file.bytes, parts), one,
                              std::string(file.name) + ", " + std::to_string(parts) + " parts");
        }
    }
}

// The limits trip on the same line whatever the number of parts.
TEST(ReadDataFileBytes, LimitsTripAsInOnePart) {
    const QByteArray head = CrLfLines({"番号,日時,温度[℃]", " 1,2019/01/11,1"});
    const QByteArray title =
        CrLfLines({"番号,日時"}).chopped(2) + EncodeShiftJis(u",温度[℃]").repeated(10'000) + "\r\n";
    const struct {
        const char* name;
        QByteArray bytes;
        DataFileError error;
    } files[] = {
        {"a line past the limit",
         head + QByteArray("\r\n").repeated(1'000'001 - 1),
         {DataFileFailure::TooManyLines, 1'000'002}},
        {"a cut row past the limit",
         head + QByteArray("\r\n").repeated(1'000'001 - 2) + " 2,20",
         {DataFileFailure::TooManyLines, 1'000'002}},
        {"no title line within the limit",
         QByteArray("\r\n").repeated(1'000'001) +
             CrLfLines({"番号,日時,温度[℃]", " 1,2019/01/11,1"}),
         {DataFileFailure::TooManyLines, 1'000'002}},
        {"too many values",
         title + QByteArray(" 1,2019/01/11\r\n").repeated(100'000),
         {DataFileFailure::TooManyValues, 0}},
    };
    for (const auto& file : files) {
        for (const std::size_t parts : {1u, 2u, 5u}) {
            const DataFileResult result = ReadDataFileBytes(file.bytes, "a.csv", {}, parts);
            ASSERT_FALSE(result.has_value()) << file.name;
            EXPECT_EQ(result.error(), file.error) << file.name << ", " << parts << " parts";
        }
    }
    const QByteArray at_the_limit = head + QByteArray("\r\n").repeated(1'000'001 - 2);
    for (const std::size_t parts : {1u, 2u, 5u}) {
        EXPECT_TRUE(ReadDataFileBytes(at_the_limit, "a.csv", {}, parts).has_value()) << parts;
    }
}

}  // namespace
