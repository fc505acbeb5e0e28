// The data file writer: head lines, title and sample rows, the bytes on disk, and saves that fail
// without harming the file already there.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <limits>

#include "common/DayNumber.h"
#include "datafile/DataFile.h"
#include "datafile/DataFileTestFiles.h"
#include "datafile/DataFileWriter.h"

namespace {

using F = HardStatusField;

// Builds the head values that BuildInfoLines reads: the two record times are 20 seconds apart, and
// an interval of 10 with unit 0 comes out as "10秒" in the test below, while unit 1 comes out as
// minutes.
HardStatus DownloadInfo() {
    HardStatus r;
    r[F::RecognitionName] = FieldValue::Text("0012");
    r[F::FirstRecordTime] = FieldValue::DateTime(DayNumberFromParts(2019, 1, 11, 9, 5, 0));
    r[F::LastRecordTime] = FieldValue::DateTime(DayNumberFromParts(2019, 1, 11, 9, 5, 20));
    r[F::IntervalValue] = FieldValue::Integer(10);
    r[F::IntervalUnit] = FieldValue::Integer(0);
    r[F::RecordCount] = FieldValue::Integer(3);
    r[F::ModelName] = FieldValue::Text("VRN10-TH");
    r[F::FirmwareVersion] = FieldValue::Text("v2.00");
    return r;
}

// Three samples on three channels. The third date is midnight of the next day, so the date-only
// form of a row is exercised, and the negative values check the sign in the text.
DataSet ThreeSamples() {
    DataSet data;
    data.dates = {DayNumberFromParts(2019, 1, 11, 9, 5, 0),
                  DayNumberFromParts(2019, 1, 11, 9, 5, 10), DayNumberFromParts(2019, 1, 12)};
    data.channels = {{kKindTemperatureC, {21.35, 21.4, -0.5}},
                     {kKindHumidity, {55.2, 55.1, 60}},
                     {kKindDewPointC, {12.08, 12.1, -7.25}}};
    data.hard_stat = DownloadInfo();
    return data;
}

// One humidity channel with no head values. Values and dates are given separately, so a refusal
// case can make a column shorter than the dates or put a bad number in either.
DataSet Samples(std::vector<double> values, std::vector<double> dates) {
    DataSet data;
    data.channels = {{kKindHumidity, std::move(values)}};
    data.dates = std::move(dates);
    return data;
}

TEST(BuildInfoLines, KindOfDataThenSevenLabelledValues) {
    const std::array<QString, 8> lines = BuildInfoLines(kDownloadedData, DownloadInfo());
    const char* expected[] = {"ダウンロードデータ",
                              "識別番号,0012",
                              "先頭記録日時,2019/01/11 09:05:00",
                              "最終記録日時,2019/01/11 09:05:20",
                              "記録間隔,10秒",
                              "記録点数,3点",
                              "機種名,VRN10-TH",
                              "ﾌｧｰﾑｳｪｱﾊﾞｰｼﾞｮﾝ,v2.00"};
    // The index is streamed on failure, so a mismatch names which of the eight lines differs.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], QString::fromUtf8(expected[i])) << i;
    }
}

TEST(BuildInfoLines, KindNameAndMinutes) {
    HardStatus info = DownloadInfo();
    info[F::IntervalValue] = FieldValue::Integer(5);
    info[F::IntervalUnit] = FieldValue::Integer(1);
    const std::array<QString, 8> lines = BuildInfoLines(kRealTimeData, info);
    EXPECT_EQ(lines[0], QString::fromUtf8("リアルタイムデータ"));
    EXPECT_EQ(lines[4], QString::fromUtf8("記録間隔,5分"));
}

TEST(ColumnTable, TitleRowAndSampleRows) {
    const DataSet data = ThreeSamples();
    const ColumnTable table = BuildColumnTable(data.channels, data.dates);
    // One title row plus one row per date: 3 dates give 4 rows.
    EXPECT_EQ(table.RowCount(), 4u);
    EXPECT_EQ(JoinRow(table, 0), EncodeShiftJis(u"番号,日時,温度[℃],湿度[%RH],露点[℃]"));
    // Sample rows start with the sample number after one space, and the hour is not zero-padded
    // ("9:05"), unlike the "09:05" in the head lines.
    EXPECT_EQ(JoinRow(table, 1), " 1,2019/01/11 9:05:00,21.35,55.2,12.08");
    EXPECT_EQ(JoinRow(table, 2), " 2,2019/01/11 9:05:10,21.4,55.1,12.1");
    // A sample at midnight is written with the date alone.
    EXPECT_EQ(JoinRow(table, 3), " 3,2019/01/12,-0.5,60,-7.25");
}

TEST(ColumnTable, FahrenheitTitles) {
    const std::vector<DataChannel> channels = {{kKindTemperatureF, {}}, {kKindDewPointF, {}}};
    // With no dates, the table holds the title row alone; only the unit in the temperature and dew
    // point titles changes for Fahrenheit kinds.
    const ColumnTable table = BuildColumnTable(channels, {});
    EXPECT_EQ(JoinRow(table, 0), EncodeShiftJis(u"番号,日時,温度[°F],露点[°F]"));
}

TEST(ColumnTable, NumbersAsTheirShortestTextOfAtMost15Digits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {21.35, "21.35"},
        {24.99, "24.99"},
        {-0.5, "-0.5"},
        {0.1 + 0.2, "0.3"},
        {100, "100"},
        {1.0 / 3.0, "0.333333333333333"},
        {-2.0 / 3.0, "-0.666666666666667"},
        {123456789012345.6, "123456789012346"},
        {0.0001, "0.0001"},
        {-0.0, "0"},
        {0, "0"},
    };
    // Each case is a single sample on the leap day's last second, so row 1 differs only in the
    // value text. For example, 1/3 keeps 15 threes, 123456789012345.6 rounds up to ...346, 0.1 +
    // 0.2 shows as "0.3", and -0.0 is written without a sign.
    for (const auto& c : cases) {
        const std::vector<DataChannel> channels = {{kKindHumidity, {c.value}}};
        const std::vector<double> dates = {DayNumberFromParts(2020, 2, 29, 23, 59, 59)};
        const ColumnTable table = BuildColumnTable(channels, dates);
        EXPECT_EQ(JoinRow(table, 1), QByteArray(" 1,2020/02/29 23:59:59,") + c.text) << c.text;
    }
}

TEST(WriteDataFile, BytesOnDisk) {
    TempFolder folder;
    const DataSet data = ThreeSamples();
    ASSERT_TRUE(WriteDataFile(folder.Path("data.csv"), data));
    const QByteArray bytes = folder.Read("data.csv");

    // Code page 932: "温度[℃]" is 89 B7 93 78 5B 81 8E 5D.
    EXPECT_TRUE(bytes.contains("\x89\xB7\x93\x78[\x81\x8E]"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // 8 head lines, a blank line, the title row and 3 sample rows make 13 lines. The next two
    // checks make sure every LF has its CR and there is no lone CR.
    EXPECT_EQ(bytes.count('\n'), 3 + 10);
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    EXPECT_EQ(bytes.count('\r'), bytes.count('\n'));

    // Dropping the final CR LF before splitting gives exactly 13 pieces, each still ending in CR
    // except the last.
    const QList<QByteArray> lines = bytes.chopped(2).split('\n');
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], EncodeShiftJis(u"ダウンロードデータ\r"));
    EXPECT_EQ(lines[8], "\r");
    EXPECT_EQ(lines[9], EncodeShiftJis(u"番号,日時,温度[℃],湿度[%RH],露点[℃]\r"));
    EXPECT_EQ(lines[12], " 3,2019/01/12,-0.5,60,-7.25");
}

TEST(WriteDataFile, ReplacesAnExistingFile) {
    TempFolder folder;
    // The old file is far longer than the new contents. The folder entries afterwards show that no
    // side file was left next to data.csv.
    folder.Write("data.csv", QByteArray(100000, 'x'));
    ASSERT_TRUE(WriteDataFile(folder.Path("data.csv"), ThreeSamples()));
    EXPECT_TRUE(folder.Read("data.csv").startsWith(EncodeShiftJis(u"ダウンロードデータ\r\n")));
    EXPECT_EQ(folder.Entries(), QStringList{"data.csv"});
}

// A data set the file could not give back is refused before anything is written.
TEST(WriteDataFile, RefusesWhatCannotBeReadBack) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        DataSet data;
    } cases[] = {
        {"infinite value", Samples({-inf}, {1.0})},
        {"date not a number", Samples({1.0}, {nan})},
        {"column shorter than the dates", Samples({1.0}, {1.0, 2.0})},
    };
    // Each case gets a fresh folder with a known old.csv, so a refused write that touched the file
    // or left a side file would show.
    for (const auto& c : cases) {
        TempFolder folder;
        folder.Write("old.csv", "old contents");
        EXPECT_FALSE(WriteDataFile(folder.Path("old.csv"), c.data)) << c.name;
        EXPECT_EQ(folder.Read("old.csv"), "old contents") << c.name;
        EXPECT_EQ(folder.Entries(), QStringList{"old.csv"}) << c.name;
    }
}

// The file size limit makes the write fail part way, as a full disk would.
class FileSizeLimit {
  public:
    // Saves the current limits, ignores SIGXFSZ, then lowers only the soft limit. Exceeding it
    // then makes the write return an error instead of the signal ending the test process.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit is raised back before the old handler returns, so the signal stays ignored
        // while the lower limit holds.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_handler_);
    }
    // Copying is deleted, so the saved limit and handler are restored exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*old_handler_)(int) = nullptr;
};

// A save that failed part way used to leave a cut-off file in place of the old one.
TEST(WriteDataFile, FailedSaveKeepsTheOldFile) {
    TempFolder folder;
    const QByteArray old = CrLfLines({"番号,日時,温度[℃]", " 1,2019/01/11,1"});
    folder.Write("data.csv", old);
    DataSet big;
    // 20000 samples one second apart, each row over 20 bytes, come to well over 400000 bytes, far
    // past the 65536-byte limit, so the write must fail part way.
    for (int i = 0; i < 20000; ++i) {
        big.dates.push_back(DayNumberFromParts(2019, 1, 11) + i / 86400.0);
    }
    big.channels = {{kKindTemperatureC, std::vector<double>(big.dates.size(), 21.25)}};
    {
        const FileSizeLimit limit(64 * 1024);
        EXPECT_FALSE(WriteDataFile(folder.Path("data.csv"), big));
    }
    EXPECT_EQ(folder.Read("data.csv"), old);
    EXPECT_EQ(folder.Entries(), QStringList{"data.csv"});
    // Without the limit the same save goes through.
    EXPECT_TRUE(WriteDataFile(folder.Path("data.csv"), big));
}

TEST(WriteDataFile, FailsWhenTheFolderIsMissing) {
    TempFolder folder;
    // The subfolder is never created, so the file cannot be opened for writing.
    EXPECT_FALSE(WriteDataFile(folder.Path("missing/data.csv"), ThreeSamples()));
}

}  // namespace
