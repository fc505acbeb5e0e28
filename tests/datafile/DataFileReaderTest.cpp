// The data file reader: line splitting, the title line, column and head-line names, the interval
// unit, and files that read or fail as a whole.
#include <gtest/gtest.h>

#include <QFile>
#include <optional>

#include "common/DayNumber.h"
#include "datafile/DataFile.h"
#include "datafile/DataFileReader.h"
#include "datafile/DataFileTestFiles.h"

namespace {

using F = HardStatusField;

// Turns a split result into plain strings so each case can compare whole vectors; a result with no
// value gives an empty vector, just as an empty input does.
std::vector<std::string> LinesOf(const std::optional<TextLines>& lines) {
    std::vector<std::string> out;
    for (std::size_t i = 0; lines && i < lines->size(); ++i) {
        out.emplace_back((*lines)[i]);
    }
    return out;
}

// Only CR LF or a lone CR ends a line, and a line end at the very end adds no empty last line. In
// "a\r\r\nb" the CR ends "a" and the CR LF then ends an empty line, which gives "a", "", "b".
TEST(SplitTextLines, LineEnds) {
    const struct {
        QByteArray bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\r\nc", {"a\nb", "c"}},  // a lone LF stays inside the line
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"", {}},
    };
    // The bytes are streamed after a failed check so the message names the case.
    for (const auto& c : cases) {
        EXPECT_EQ(LinesOf(SplitTextLines(c.bytes)), c.lines) << c.bytes.toStdString();
    }
}

// True only when the bytes finish with CR or CR LF. A final lone LF stays inside the line, so it
// does not count, and empty input counts as not ended.
TEST(SplitTextLines, WhetherTheLastLineEnded) {
    const struct {
        QByteArray bytes;
        bool ended;
    } cases[] = {
        {"a\r\nb\r\n", true}, {"a\r\nb\r", true}, {"a\r\n\r\n", true}, {"a\r\nb", false},
        {"a\r\nb\n", false},  {"a", false},       {"", false},
    };
    // Each input here is expected to split, so the result is dereferenced without a check.
    for (const auto& c : cases) {
        EXPECT_EQ(SplitTextLines(c.bytes)->LastLineEnded(), c.ended) << c.bytes.toStdString();
    }
}

TEST(SplitTextLines, AtMostAMillionAndOneLines) {
    EXPECT_EQ(SplitTextLines(QByteArray(1'000'001, '\r'))->size(), 1'000'001u);
    EXPECT_FALSE(SplitTextLines(QByteArray(1'000'002, '\r')).has_value());
    EXPECT_FALSE(SplitTextLines(QByteArray(1'000'001, '\r') + "x").has_value());
}

// A title line needs both the number and the date word of one language: the Japanese pair counts
// even without a comma, and the English pair only in that case. Lower-case, full-width or mixed
// pairs do not count, and neither do head lines whose labels hold the words in lower case.
TEST(IsTitleLine, BothTitlesOfOneLanguage) {
    const struct {
        const char* line;
        bool title;
    } cases[] = {
        {"番号,日時,温度[℃]", true},
        {"Number,Date,Temperature [°C]", true},
        {"日時番号", true},
        {"number,date", false},
        {"Identification number,0012", false},
        {"First record date,2019/01/11 09:05:00", false},
        {"番号,Date", false},
        {"Ｎｕｍｂｅｒ,Ｄａｔｅ", false},
        {"番号", false},
    };
    for (const auto& c : cases) {
        // Each line is checked twice, as decoded text and as Shift JIS bytes, and both overloads
        // must give the same answer.
        const QString text = QString::fromUtf8(c.line);
        EXPECT_EQ(IsTitleLine(text), c.title) << c.line;
        const QByteArray bytes = EncodeShiftJis(text);
        EXPECT_EQ(IsTitleLine(std::string_view(bytes.constData(), bytes.size())), c.title)
            << c.line;
    }
}

TEST(IsTitleLine, NoLineLongerThanAMegabyte) {
    // 12 title bytes plus 1,048,576 bytes of 'x' go past the limit. The line is refused even
    // though it starts with both English titles.
    const QByteArray line = QByteArray("Number,Date,") + QByteArray(1 << 20, 'x');
    EXPECT_FALSE(IsTitleLine(std::string_view(line.constData(), line.size())));
}

TEST(FindTitleLine, EnglishHeadLinesAreNotTitles) {
    const auto lines = SplitTextLines(
        CrLfLines({"Realtime data", "Identification number,0012",
                   "First record date,2019/01/11 09:05:00", "", "Number,Date,Humidity [%RH]"}));
    // The index counts from 0, so 4 is the fifth line. The head lines before it hold "number" and
    // "date" only in lower case.
    EXPECT_EQ(FindTitleLine(*lines), 4u);
}

// The bytes of "Number" and "Date" right after a lead byte belong to two-byte characters.
TEST(FindTitleLine, TitleBytesInsideTwoByteCharactersDoNotCount) {
    // The literal is broken before "Date" because 'D' and 'a' are hex digits and would otherwise
    // run into the \x81 escape; "Number" starts with 'N', so it needs no break.
    const auto lines = SplitTextLines(
        "\x81Number,\x81"
        "Date\r\nNumber,Date\r\n");
    // Only the second line, with no lead bytes, is found as the title line.
    EXPECT_EQ(FindTitleLine(*lines), 1u);
    EXPECT_FALSE(FindTitleLine(*SplitTextLines("\x81Number,\x81"
                                               "Date\r\n"))
                     .has_value());
}

// The code depends only on the known title a column holds. Both languages give the same code, and
// a title with other words around a known one still matches, as the "平均" case shows. A title in
// the wrong case, or an empty one, gives no value.
TEST(ColumnCodeOf, TitlesOfBothLanguages) {
    const struct {
        const char* title;
        std::optional<int> code;
    } cases[] = {
        {"番号", 0},
        {"日時", 1},
        {"備考", 3},
        {"Remarks", 3},
        {"温度[℃]", 11},
        {"Temperature [°F]", 12},
        {"湿度[%RH]", 13},
        {"露点[℃]", 14},
        {"Dew point [°F]", 15},
        {"外気 温度[℃] 平均", 11},
        {"Date", 1},
        {"temperature", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // The title goes in as UTF-8-decoded text, not as bytes.
        EXPECT_EQ(ColumnCodeOf(QString::fromUtf8(c.title)), c.code) << c.title;
    }
}

// Head labels of both languages map to the same code, including the half-width katakana label. A
// line with no known label, or an empty line, gives -1.
TEST(InfoCodeOf, LabelsOfBothLanguages) {
    const struct {
        const char* line;
        int code;
    } cases[] = {
        {"識別番号,0012", 0},
        {"先頭記録日時,2019/01/11 09:05:00", 1},
        {"記録間隔,10秒", 3},
        {"機種名,VRN10-TH", 5},
        {"ﾌｧｰﾑｳｪｱﾊﾞｰｼﾞｮﾝ,v2.00", 6},
        {"Record interval,5Minute", 3},
        {"Firmware version,v1.10", 6},
        {"ダウンロードデータ", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InfoCodeOf(QString::fromUtf8(c.line)), c.code) << c.line;
    }
}

// The unit comes from the value after the first comma. No unit word, no comma, or a minute word in
// a third field all give 0, and so does "5分秒" even though its minute word comes first.
TEST(IntervalUnitOf, MinutesOnlyWhenTheFirstWordFoundIsMinutes) {
    const struct {
        const char* line;
        int unit;
    } cases[] = {
        {"記録間隔,5分", 1},
        {"記録間隔,30秒", 0},
        {"記録間隔,10", 0},
        {"記録間隔,5分秒", 0},
        {"記録間隔", 0},
        {"記録間隔,5,分", 0},
        {"Record interval,5Minute", 1},
        {"Record interval,10Second ", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntervalUnitOf(QString::fromUtf8(c.line)), c.unit) << c.line;
    }
}

// The text between the first and the second comma, or up to the end when there is only one comma;
// a line with no comma gives an empty field.
TEST(SecondField, BetweenTheFirstAndTheSecondComma) {
    const struct {
        const char* line;
        const char* field;
    } cases[] = {{"a,b,c", "b"}, {"a,b", "b"}, {"a,", ""}, {",b", "b"}, {"a", ""}, {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(SecondField(QString::fromUtf8(c.line)), QString::fromUtf8(c.field)) << c.line;
    }
}

TEST(FileNameOf, LastPathComponent) {
    // The part after the last '/' is kept; a name with no '/' comes back whole.
    EXPECT_EQ(FileNameOf("/home/user/data/0012_190111_090500.csv"), "0012_190111_090500.csv");
    EXPECT_EQ(FileNameOf("data.csv"), "data.csv");
}

TEST(ParseInfoLines, HeadFieldsAndFieldsFromTheSamples) {
    // The title line is at index 8, after an empty line. The head's first record date of 2000 and
    // its count of 999 must be replaced by values from the samples.
    const auto lines = SplitTextLines(CrLfLines(
        {"ファイルデータ", "識別番号,0012", "先頭記録日時,2000/01/01 00:00:00", "記録点数,999点",
         "機種名,VRN10-TH", "ﾌｧｰﾑｳｪｱﾊﾞｰｼﾞｮﾝ,v2.00", "記録間隔,5分", "", "番号,日時,温度[℃]"}));
    const std::vector<double> dates = {DayNumberFromParts(2019, 1, 11, 9, 5, 0),
                                       DayNumberFromParts(2019, 1, 11, 9, 10, 0)};
    // The path goes in whole; only its last component is stored.
    const HardStatus r = ParseInfoLines(*lines, 8, dates, "/data/a.csv");
    EXPECT_EQ(r[F::RecognitionName], FieldValue::Text("0012"));
    EXPECT_EQ(r[F::ModelName], FieldValue::Text("VRN10-TH"));
    EXPECT_EQ(r[F::FirmwareVersion], FieldValue::Text("v2.00"));
    EXPECT_EQ(r[F::IntervalValue], FieldValue::Integer(5));
    EXPECT_EQ(r[F::IntervalUnit], FieldValue::Integer(1));
    // The head's dates and count are made again from the samples.
    EXPECT_EQ(r[F::FirstRecordTime], FieldValue::DateTime(dates.front()));
    EXPECT_EQ(r[F::LastRecordTime], FieldValue::DateTime(dates.back()));
    EXPECT_EQ(r[F::RecordCount], FieldValue::Integer(2));
    EXPECT_EQ(r[F::DataFileName], FieldValue::Text("a.csv"));
    // Every checked field is cleared in a copy, which must then equal a default HardStatus, so any
    // other field the parse sets fails the test.
    HardStatus only_these = r;
    for (F f :
         {F::RecognitionName, F::ModelName, F::FirmwareVersion, F::IntervalValue, F::IntervalUnit,
          F::FirstRecordTime, F::LastRecordTime, F::RecordCount, F::DataFileName}) {
        only_these[f] = FieldValue();
    }
    EXPECT_EQ(only_these, HardStatus());
}

// A whole number comes back as Integer and a fractional one as Real. The unit is 0 unless a minute
// word is found.
TEST(ParseInfoLines, IntervalValues) {
    const struct {
        const char* line;
        FieldValue value;
        FieldValue unit;
    } cases[] = {
        {"記録間隔,5分", FieldValue::Integer(5), FieldValue::Integer(1)},
        {"記録間隔,30秒", FieldValue::Integer(30), FieldValue::Integer(0)},
        {"記録間隔,10", FieldValue::Integer(10), FieldValue::Integer(0)},
        {"記録間隔,2.5秒", FieldValue::Real(2.5), FieldValue::Integer(0)},
        {"記録間隔", FieldValue::Integer(0), FieldValue::Integer(0)},  // no comma: empty value
        {"記録間隔,1E999秒", FieldValue(), FieldValue()},              // not a number: left unset
    };
    for (const auto& c : cases) {
        // One head line, then the title at index 1.
        const auto lines = SplitTextLines(CrLfLines({c.line, "番号,日時,温度[℃]"}));
        // One sample date is enough, since only the interval fields are checked.
        const HardStatus r = ParseInfoLines(*lines, 1, {1.0}, "a.csv");
        EXPECT_EQ(r[F::IntervalValue], c.value) << c.line;
        EXPECT_EQ(r[F::IntervalUnit], c.unit) << c.line;
    }
}

TEST(ParseInfoLines, RecognisedLineWithoutCommaHasAnEmptyValue) {
    // The labels are known but have no comma, so each field is present and empty.
    const auto lines = SplitTextLines(CrLfLines({"識別番号", "機種名", "番号,日時,温度[℃]"}));
    const HardStatus r = ParseInfoLines(*lines, 2, {1.0}, "a.csv");
    EXPECT_TRUE(r[F::RecognitionName].IsEmpty());
    EXPECT_TRUE(r[F::ModelName].IsEmpty());
}

class ReadDataFileTest : public ::testing::Test {
  protected:
    // Each read writes the bytes to data.csv in the fixture's folder, then reads them by path, so
    // every test goes through the file-opening path as well.
    DataFileResult Read(const QByteArray& bytes) {
        return ReadDataFile(folder_.Write("data.csv", bytes));
    }
    // Lives as long as the test, so written files remain until it ends.
    TempFolder folder_;
};

// With no head lines the title line is the first line. The head fields stay empty, while the
// record count and file name are still filled from the samples and the path.
TEST_F(ReadDataFileTest, FileWithoutHead) {
    const auto data = Read(CrLfLines({"番号,日時,温度[℃]", " 1,2019/01/11 9:05:00,21.5"}));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->channels.size(), 1u);
    EXPECT_EQ(data->channels[0].kind, kKindTemperatureC);
    EXPECT_EQ(data->channels[0].values, std::vector<double>{21.5});
    EXPECT_EQ(data->dates, std::vector<double>{DayNumberFromParts(2019, 1, 11, 9, 5, 0)});
    EXPECT_EQ(data->date_title, QString::fromUtf8("日時"));
    EXPECT_EQ(data->data_form_type, kFileData);
    EXPECT_TRUE(data->marks.empty());
    for (F f : {F::RecognitionName, F::IntervalValue, F::IntervalUnit, F::ModelName,
                F::FirmwareVersion}) {
        EXPECT_TRUE(data->hard_stat[f].IsEmpty()) << static_cast<int>(f);
    }
    EXPECT_EQ(data->hard_stat[F::RecordCount], FieldValue::Integer(1));
    EXPECT_EQ(data->hard_stat[F::DataFileName], FieldValue::Text("data.csv"));
}

TEST_F(ReadDataFileTest, EnglishTitles) {
    // The English head line with "Minute" sets unit 1, and channels follow the order of the
    // title's value columns.
    const auto data = Read(CrLfLines({"Realtime data", "Record interval,5Minute", "",
                                      "Number,Date,Temperature [°F],Dew point [°F]",
                                      " 1,2019/01/11 9:05:00,70.5,50.25"}));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->channels.size(), 2u);
    EXPECT_EQ(data->channels[0].kind, kKindTemperatureF);
    EXPECT_EQ(data->channels[1].kind, kKindDewPointF);
    EXPECT_EQ(data->channels[1].values, std::vector<double>{50.25});
    EXPECT_EQ(data->date_title, "Date");
    EXPECT_EQ(data->hard_stat[F::IntervalUnit], FieldValue::Integer(1));
}

TEST_F(ReadDataFileTest, ColumnsByTitleWhereverTheyStand) {
    // Humidity before the date, an unknown column and remarks skipped, extra fields ignored.
    const auto data = Read(
        CrLfLines({"湿度[%RH],不明,日時,備考,番号,温度[℃]", "40.5,x,2019/01/11 9:05:00,note, 1,21",
                   "41,y,2019/01/11 9:05:10,note, 2,22,99,more"}));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->channels.size(), 2u);
    EXPECT_EQ(data->channels[0].kind, kKindHumidity);
    EXPECT_EQ(data->channels[0].values, (std::vector<double>{40.5, 41}));
    EXPECT_EQ(data->channels[1].kind, kKindTemperatureC);
    EXPECT_EQ(data->channels[1].values, (std::vector<double>{21, 22}));
    EXPECT_EQ(data->dates[1], DayNumberFromParts(2019, 1, 11, 9, 5, 10));
}

TEST_F(ReadDataFileTest, TheLastDateColumnIsUsed) {
    // Only the later date column is read, so "not a date" in the first one does not fail the read.
    const auto data =
        Read(CrLfLines({"日時,番号,日時,温度[℃]", "not a date,1,2019/01/11 9:05:00,1"}));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->dates, std::vector<double>{DayNumberFromParts(2019, 1, 11, 9, 5, 0)});
}

// The same values, a missing one matching a missing one.
::testing::AssertionResult SameValues(const std::vector<double>& got,
                                      const std::vector<double>& want) {
    // Values are compared with ==, except that a missing expected value matches any value
    // IsMissing accepts. On a mismatch the message lists every value read.
    bool same = got.size() == want.size();
    for (std::size_t i = 0; same && i < got.size(); ++i) {
        same = IsMissing(want[i]) ? IsMissing(got[i]) : got[i] == want[i];
    }
    if (same) {
        return ::testing::AssertionSuccess();
    }
    auto failure = ::testing::AssertionFailure() << "got";
    for (const double v : got) {
        failure << ' ' << v;
    }
    return failure;
}

// A short alias for the case tables.
const double kMissing = kMissingValue;

// A cell without a number used to read as 0: a blank temperature became a 0.00 reading.
TEST_F(ReadDataFileTest, ValueCellsReadAsLeadingNumbersAndCellsWithoutOneAreMissing) {
    // Each cell is put, Shift JIS encoded, in the temperature column of a one-row file, with ",1"
    // after it so the humidity cell is there too. A leading number is taken ("12.5x" gives 12.5,
    // "1 2" gives 12). Full-width digits, a lone sign or point, an exponent with no digits before
    // it, and "nan" give a missing value.
    const struct {
        const char* cell;
        double value;
    } cases[] = {{"12.5x", 12.5}, {" -3.25 ", -3.25}, {"1e3", 1000},      {"5分", 5},
                 {"0", 0},        {"-.5", -0.5},      {"1 2", 12},        {"abc", kMissing},
                 {"", kMissing},  {"  ", kMissing},   {"１２", kMissing}, {"-", kMissing},
                 {".", kMissing}, {"e5", kMissing},   {"nan", kMissing}};
    for (const auto& c : cases) {
        const QByteArray row =
            QByteArray(" 1,2019/01/11,") + EncodeShiftJis(QString::fromUtf8(c.cell)) + ",1";
        const auto data = Read(CrLfLines({"番号,日時,温度[℃],湿度[%RH]"}) + row + "\r\n");
        ASSERT_TRUE(data) << c.cell;
        EXPECT_TRUE(SameValues(data->channels[0].values, {c.value})) << c.cell;
    }
}

// A row with fewer cells than the title line used to give 0 for the cells it does not have.
TEST_F(ReadDataFileTest, CellsARowDoesNotHaveAreMissing) {
    // Row 1 has no humidity or dew point cells and row 2 has an empty temperature cell and no dew
    // point cell. Each of these comes back missing.
    const QByteArray bytes =
        CrLfLines({"番号,日時,温度[℃],湿度[%RH],露点[℃]", " 1,2019/01/11,21.5",
                   " 2,2019/01/11 0:00:10,,40", " 3,2019/01/11 0:00:20,22,41,9.5"});
    // The same values are expected whatever number goes in as the last argument.
    for (const std::size_t parts : {1u, 2u, 5u}) {
        const DataFileResult data = ReadDataFileBytes(bytes, "a.csv", {}, parts);
        ASSERT_TRUE(data) << parts;
        EXPECT_TRUE(SameValues(data->channels[0].values, {21.5, kMissing, 22})) << parts;
        EXPECT_TRUE(SameValues(data->channels[1].values, {kMissing, 40, 41})) << parts;
        EXPECT_TRUE(SameValues(data->channels[2].values, {kMissing, kMissing, 9.5})) << parts;
    }
    // A row whose date is missing still fails the read, whatever its values.
    const auto no_date = Read(CrLfLines({"番号,日時,温度[℃]", " 1,,21.5"}));
    ASSERT_FALSE(no_date);
    EXPECT_EQ(no_date.error(), (DataFileError{DataFileFailure::DateMissing, 2}));
}

// Dates that go backwards used to be forced into order without a word: the reader names the
// samples a window forces, with the lines of the file they are on.
TEST_F(ReadDataFileTest, SamplesWhoseDatesAreForcedAreNamedWithTheirLines) {
    const struct {
        const char* name;
        QByteArray bytes;
        std::vector<ForcedDateRun> runs;
    } cases[] = {
        {"in order",
         CrLfLines({"番号,日時,温度[℃]", " 1,2024/05/01 10:00:00,1", " 2,2024/05/01 10:00:00,2",
                    " 3,2024/05/01 10:00:10,3"}),
         {}},
        {"newest first, with a head",
         CrLfLines({"ファイルデータ", "識別番号,0012", "", "番号,日時,温度[℃]",
                    " 1,2024/05/01 10:00:30,1", " 2,2024/05/01 10:00:20,2",
                    " 3,2024/05/01 10:00:10,3", " 4,2024/05/01 10:00:00,4"}),
         {{1, 3, 6, 8}}},
        {"one year mistyped",
         CrLfLines({"番号,日時,温度[℃]", " 1,2024/05/01 10:00:00,1", " 2,2027/05/01 10:00:10,2",
                    " 3,2024/05/01 10:00:20,3", " 4,2024/05/01 10:00:30,4",
                    " 5,2027/05/01 10:00:40,5"}),
         {{2, 3, 4, 5}}},
        {"blank lines and empty rows counted as lines, not as samples",
         CrLfLines({"番号,日時,温度[℃]", " 1,2024/05/01 10:00:10,1", "", ",,",
                    " 2,2024/05/01 10:00:00,2", "", " 3,2024/05/01 10:00:20,3",
                    " 4,2024/05/01 10:00:05,4"}),
         {{1, 1, 5, 5}, {3, 3, 8, 8}}},
        {"after the domain's end, and a lone one in the middle",
         CrLfLines({"番号,日時,温度[℃]", " 1,2024/05/01 10:00:00,1", " 2,2150/01/01,2",
                    " 3,2024/05/01 10:00:20,3"}),
         {{1, 2, 3, 4}}},
    };
    for (const auto& c : cases) {
        // The same runs must come back for every part count.
        for (const std::size_t parts : {1u, 2u, 5u}) {
            const DataFileResult data = ReadDataFileBytes(c.bytes, "a.csv", {}, parts);
            ASSERT_TRUE(data) << c.name;
            EXPECT_EQ(data->forced_dates, c.runs) << c.name << ", " << parts << " parts";
        }
    }
}

// Empty lines after the title line used to become samples dated 1899-12-30.
TEST_F(ReadDataFileTest, EmptyLinesAreNotSamples) {
    // Empty lines before, between and after samples are skipped, so the record count is 2, not 7.
    const auto data = Read(CrLfLines(
        {"番号,日時,温度[℃]", "", " 1,2019/01/11,1", "", "", " 2,2019/01/11 0:00:01,2", ""}));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->channels[0].values, (std::vector<double>{1, 2}));
    EXPECT_EQ(data->hard_stat[F::RecordCount], FieldValue::Integer(2));
}

// A spreadsheet's row of empty cells (",,,,") used to fail the whole read as a missing date.
TEST_F(ReadDataFileTest, RowsOfEmptyCellsAreNotSamples) {
    // Rows of only commas, spaces or tabs are skipped. The second pass adds ",,,," with no line
    // end, as an unended last row.
    const QByteArray body = CrLfLines({"番号,日時,温度[℃]", " 1,2019/01/11,1", ",,,,", "   ,,,",
                                       " \t, ,", " 2,2019/01/11 0:00:01,2", ",,"});
    for (const QByteArray& bytes : {body, body + ",,,,"}) {
        const auto data = Read(bytes);
        ASSERT_TRUE(data) << bytes.toStdString();
        EXPECT_EQ(data->channels[0].values, (std::vector<double>{1, 2}));
        EXPECT_EQ(data->hard_stat[F::RecordCount], FieldValue::Integer(2));
    }
}

// A file cut short inside its last row (no line end after it) used to fail as a whole, or to
// keep the row with a wrong date and a made-up 0 when the cut fell inside the date.
TEST_F(ReadDataFileTest, CutLastRowIsLeftOut) {
    // Three rows, so a cut fourth row can fall anywhere. The humidity of the row kept last shows
    // whether the cut row was dropped (41) or read (42).
    const QByteArray whole =
        CrLfLines({"番号,日時,温度[℃],湿度[%RH]", " 1,2019/01/11 9:05:00,21,40",
                   " 2,2019/01/11 9:05:10,22,41"});
    const struct {
        const char* last;       // the last line, with no line end after it
        std::size_t samples;    // samples read
        double humidity;        // the last sample's humidity
        bool reads_when_ended;  // the same line with CR LF after it
    } cases[] = {
        // Cut: fewer cells than the title line, or the last value not yet a number.
        {" 3", 2, 41, false},
        {" 3,20", 2, 41, false},
        {" 3,2019/01/1", 2, 41, true},
        {" 3,2019/01/11 9:05:20", 2, 41, true},
        {" 3,2019/01/11 9:05:20,23", 2, 41, true},
        {" 3,2019/01/11 9:05:20,23,", 2, 41, true},
        {" 3,2019/01/11 9:05:20,23, ", 2, 41, true},
        {" 3,2019/01/11 9:05:20,23,-", 2, 41, true},
        {" 3,2019/01/11 9:05:20,23,.", 2, 41, true},
        {" 3,2019/01/11 9:05:20,23,4.5E", 2, 41, true},
        {" 3,2019/01/11 9:05:20,23,4.5e-", 2, 41, true},
        // Whole: every cell there and the last value a number, or text that reads as in any row.
        {" 3,2019/01/11 9:05:20,23,42", 3, 42, true},
        {" 3,2019/01/11 9:05:20,23,42.", 3, 42, true},
        {" 3,2019/01/11 9:05:20,23,4.2e1 ", 3, 42, true},
        {" 3,2019/01/11 9:05:20,23,x", 3, kMissing, true},
        {" 3,2019/01/11 9:05:20,23,42,note", 3, 42, true},
    };
    for (const auto& c : cases) {
        // Each cut is expected to read; a failed read skips the rest of the case so nothing
        // dereferences an empty result.
        const auto cut = Read(whole + c.last);
        EXPECT_TRUE(cut) << c.last;
        if (!cut) {
            continue;
        }
        EXPECT_EQ(cut->SampleCount(), c.samples) << c.last;
        EXPECT_TRUE(SameValues({cut->channels[1].values.back()}, {c.humidity})) << c.last;
        // The row before the cut one keeps its values.
        EXPECT_EQ(cut->channels[0].values[1], 22) << c.last;
        // With CR LF after it the same row is read as any other. " 3" and " 3,20" then fail for
        // their date, while the other rows read, since missing cells are allowed.
        EXPECT_EQ(Read(whole + c.last + "\r\n").has_value(), c.reads_when_ended) << c.last;
    }
    // A CR alone after the last row is a line end: the row was written whole.
    EXPECT_FALSE(Read(whole + " 3,20\r").has_value());
}

// When the date is the last column, a cut inside it leaves the row out as well.
TEST_F(ReadDataFileTest, CutDateInTheLastColumnIsLeftOut) {
    // The date is the last column here, so the cut falls in it.
    const QByteArray whole = CrLfLines({"番号,温度[℃],日時", " 1,21,2019/01/11 9:05:00"});
    for (const char* last : {" 2,22,", " 2,22,2019/0", " 2,22,2019/01/11 9"}) {
        const auto data = Read(whole + last);
        ASSERT_TRUE(data) << last;
        EXPECT_EQ(data->SampleCount(), 1u) << last;
    }
    // A full date in an unended last row is kept.
    const auto data = Read(whole + " 2,22,2019/01/11 9:05:10");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->dates.back(), DayNumberFromParts(2019, 1, 11, 9, 5, 10));
}

TEST_F(ReadDataFileTest, MidnightAsTheDateAlone) {
    // A date with no time reads as midnight of that day.
    const auto data = Read(CrLfLines({"番号,日時,温度[℃]", " 1,2019/01/11,1"}));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->dates, std::vector<double>{DayNumberFromParts(2019, 1, 11)});
}

// Every way a file fails, with the line the failure names (1 for the first line, 0 for none).
TEST_F(ReadDataFileTest, FilesThatDoNotReadSayWhyAndWhere) {
    using R = DataFileFailure;
    const struct {
        const char* name;
        QByteArray bytes;
        R reason;
        qsizetype line;
    } cases[] = {
        {"empty file", "", R::Empty, 0},
        {"no title line", CrLfLines({"a,b,c", "1,2019/01/11,3"}), R::NoTitleLine, 0},
        {"lower-case titles", CrLfLines({"number,date,温度[℃]", " 1,2019/01/11,1"}), R::NoTitleLine,
         0},
        {"only number and date", CrLfLines({"head", "番号,日時", " 1,2019/01/11"}),
         R::NoValueColumn, 2},
        {"no date column", CrLfLines({"番号日時,温度[℃]", " 1,1"}), R::NoDateColumn, 1},
        {"title line and nothing after it", CrLfLines({"x", "", "番号,日時,温度[℃]"}),
         R::NoSampleLine, 3},
        {"title line and empty lines", CrLfLines({"番号,日時,温度[℃]", "", ""}), R::NoSampleLine,
         1},
        // A sample whose date is missing or wrong used to be dated 1899-12-30.
        {"empty date cell", CrLfLines({"番号,日時,温度[℃]", " 1,,21.5"}), R::DateMissing, 2},
        {"no date cell", CrLfLines({"番号,日時,温度[℃]", " 1,2019/01/11,1", " 2"}), R::DateMissing,
         3},
        {"date cell not a date", CrLfLines({"番号,日時,温度[℃]", " 1,yesterday,21.5"}), R::NotADate,
         2},
        {"day past the month's end", CrLfLines({"番号,日時,温度[℃]", " 1,2019/02/29,21.5"}),
         R::NotADate, 2},
        // A value too large for a number used to be read as infinite.
        {"value not finite", CrLfLines({"番号,日時,温度[℃]", " 1,2019/01/11,1E999"}),
         R::ValueNotFinite, 2},
        {"negative value not finite", CrLfLines({"番号,日時,温度[℃]", " 1,2019/01/11,-1e400"}),
         R::ValueNotFinite, 2},
        // Only the last row of a file without a final line end may be cut; these are not cut.
        {"bad date before the last row",
         CrLfLines({"番号,日時,温度[℃]", " 1,2019/01/11,1", " 2,20"}) + " 3,2019/01/11,3",
         R::NotADate, 3},
        {"empty date in a last row with every cell",
         CrLfLines({"番号,日時,温度[℃]", " 1,2019/01/11,1"}) + " 2,,2", R::DateMissing, 3},
        {"last value not finite without a line end",
         CrLfLines({"番号,日時,温度[℃]", " 1,2019/01/11,1"}) + " 2,2019/01/11,1E999",
         R::ValueNotFinite, 3},
        {"only rows of empty cells", CrLfLines({"番号,日時,温度[℃]", ",,", "  ,"}), R::NoSampleLine,
         1},
        {"only a cut row", CrLfLines({"番号,日時,温度[℃]"}) + " 1,2019/01/1", R::NoSampleLine, 1},
        // Lines end at CR or CR LF; a lone LF stays inside the line, so it does not count.
        {"bad value after lines of other ends",
         QByteArray("\r") + CrLfLines({"番号,日時,温度[℃]", " 1,2019/01/11,1\n"}) +
             "\r 2,2019/01/11,1E999\r",
         R::ValueNotFinite, 5},
    };
    // A read that succeeds is reported by name and skipped, since error() is only meaningful on a
    // failure.
    for (const auto& c : cases) {
        const DataFileResult data = Read(c.bytes);
        if (data.has_value()) {
            ADD_FAILURE() << c.name << " read";
            continue;
        }
        // FailureKey makes the reason printable for the message.
        EXPECT_EQ(data.error(), (DataFileError{c.reason, c.line}))
            << c.name << ": " << FailureKey(data.error().reason) << " on line "
            << data.error().line;
    }
}

TEST_F(ReadDataFileTest, PathsThatDoNotRead) {
    const DataFileError not_readable{DataFileFailure::NotReadable, 0};
    // Both a missing file and the folder itself fail as not readable, with no line.
    EXPECT_EQ(ReadDataFile(folder_.Path("missing.csv")).error(), not_readable);
    EXPECT_EQ(ReadDataFile(folder_.Path("")).error(), not_readable);  // the folder itself
}

// A file past the byte limit is refused before a byte of it is read.
TEST_F(ReadDataFileTest, AtMost128Megabytes) {
    const QString path = folder_.Write("big.csv", CrLfLines({"番号,日時,温度[℃]"}));
    // The file is grown to one byte past kMaxDataFileBytes; its content past the title line is
    // never looked at.
    QFile file(path);
    ASSERT_TRUE(file.resize(kMaxDataFileBytes + 1));  // sparse: no disk space taken
    EXPECT_EQ(ReadDataFile(path).error(), (DataFileError{DataFileFailure::TooLarge, 0}));
}

TEST_F(ReadDataFileTest, AtMostAMillionAndOneLines) {
    const QByteArray head = CrLfLines({"番号,日時,温度[℃]", " 1,2019/01/11,1"});
    const QByteArray bytes = head + QByteArray("\r\n").repeated(1'000'001 - 2);
    EXPECT_TRUE(Read(bytes).has_value());
    EXPECT_EQ(Read(bytes + "\r\n").error(),
              (DataFileError{DataFileFailure::TooManyLines, 1'000'002}));
}

TEST_F(ReadDataFileTest, AtMost16384Columns) {
    auto file = [](int empty_columns) {
        return CrLfLines({"番号,日時"}).chopped(2) + QByteArray(",").repeated(empty_columns) +
               EncodeShiftJis(u",温度[℃]\r\n 1,2019/01/11,1\r\n");
    };
    EXPECT_TRUE(Read(file(16'384 - 3)).has_value());
    EXPECT_EQ(Read(CrLfLines({"head"}) + file(16'384 - 2)).error(),
              (DataFileError{DataFileFailure::TooManyColumns, 2}));
}

// A wide title line over many short rows used to ask for more memory than there is.
TEST_F(ReadDataFileTest, RefusesMoreValuesThanItCanHold) {
    // The title has 10,000 temperature columns. 100,000 rows ask for 1,000,000,000 values and are
    // refused before any is stored, with no line named; 100 rows ask for 1,000,000 and read.
    const QByteArray title =
        CrLfLines({"番号,日時"}).chopped(2) + EncodeShiftJis(u",温度[℃]").repeated(10'000) + "\r\n";
    EXPECT_EQ(Read(title + QByteArray(" 1,2019/01/11\r\n").repeated(100'000)).error(),
              (DataFileError{DataFileFailure::TooManyValues, 0}));
    EXPECT_TRUE(Read(title + QByteArray(" 1,2019/01/11\r\n").repeated(100)).has_value());
}

// Callers that only ask whether the file read take the result as an optional.
TEST_F(ReadDataFileTest, ResultConvertsToAnOptional) {
    // DataFileResult converts to std::optional<DataSet>: a success gives the data set and a
    // failure gives no value.
    const QString good =
        folder_.Write("good.csv", CrLfLines({"番号,日時,温度[℃]", " 1,2019/01/11,7"}));
    const std::optional<DataSet> read = ReadDataFile(good);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->channels[0].values, std::vector<double>{7});
    const DataFileResult kept = ReadDataFile(good);
    // Converting a kept result leaves it holding its value, so it can still be read afterward.
    const std::optional<DataSet> copied = kept;
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(copied->dates, kept->dates);
    const std::optional<DataSet> failed = ReadDataFile(folder_.Path("missing.csv"));
    EXPECT_FALSE(failed.has_value());
}

TEST_F(ReadDataFileTest, LetsEventsRunEveryThousandRows) {
    QByteArray bytes = CrLfLines({"番号,日時,温度[℃]"});
    // 2,500 rows give two calls, after the first and the second thousand; the last 500 rows make
    // no call.
    for (int i = 0; i < 2500; ++i) {
        bytes += " 1,2019/01/11,1\r\n";
    }
    int calls = 0;
    const auto data = ReadDataFile(folder_.Write("data.csv", bytes), [&calls] { ++calls; });
    ASSERT_TRUE(data);
    EXPECT_EQ(calls, 2);
}

}  // namespace
