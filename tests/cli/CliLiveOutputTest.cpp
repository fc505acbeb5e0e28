// The live sample lines of realtime and the writer that notices a closed pipe.
#include "cli/CliLiveOutput.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "common/DayNumber.h"
#include "common/Format.h"
#include "datafile/DataFile.h"
#include "datafile/DataFileLines.h"

namespace {

using namespace CliLiveOutput;

// A day number, so seconds are added as fractions of a day: 2.0 / 86400 is two seconds.
const double kDate = DayNumberFromParts(2026, 12, 13, 11, 4, 38);

// Sample number and logger id default to 1 and 0012.
Sample MakeSample(std::vector<DataChannel> channels, QString id = QStringLiteral("0012"),
                  std::size_t number = 1) {
    Sample s;
    s.number = number;
    s.date = kDate;
    s.channels = std::move(channels);
    s.logger_id = std::move(id);
    return s;
}

// The reference is a real data file: CsvLine must give exactly the row that WriteDataFile writes
// for the same sample.
TEST(CliLiveOutput, CsvLinesAreTheDataFileRows) {
    // Three samples written as a data file; each streamed line must be the file's row.
    DataSet data;
    data.data_form_type = kRealTimeData;
    data.dates = {kDate, kDate + 2.0 / 86400, kDate + 4.0 / 86400};
    // Negative, zero and 1e-7 values check that the number formatting matches the file's.
    data.channels = {{kKindTemperatureC, {24.83, -0.5, 0.0}},
                     {kKindHumidity, {45.35, 100.0, 3.1}},
                     {kKindDewPointC, {12.21, -12.0, 1e-7}}};
    data.hard_stat[HardStatusField::RecognitionName] = FieldValue::Text("0012");
    QTemporaryDir dir;
    const QString path = dir.filePath("live.csv");
    ASSERT_TRUE(WriteDataFile(path, data));
    const auto lines = ReadTextLines(path);
    ASSERT_TRUE(lines.has_value());
    // Eight head lines, an empty line, the title row, then the samples.
    ASSERT_EQ(lines->size(), 10u + data.SampleCount());
    DataSet so_far = data;
    // Counting down from the last sample, so_far is cut to n samples each time, and NewestSample
    // takes its last one as sample number n.
    for (std::size_t n = data.SampleCount(); n >= 1; --n) {
        so_far.dates.resize(n);
        for (DataChannel& c : so_far.channels) {
            c.values.resize(n);
        }
        const QByteArray line = CsvLine(NewestSample(so_far, n, "0012"));
        // Index 9 + n because 0 to 7 are head lines, 8 is the empty line and 9 the title row, so n
        // = 1 is index 10.
        EXPECT_EQ(line.toStdString(), std::string((*lines)[9 + n])) << n;
    }
}

TEST(CliLiveOutput, JsonLineHoldsTheSampleUnderFieldNames) {
    const struct {
        std::vector<DataChannel> channels;
        QStringList fields;
    } cases[] = {
        {{{kKindTemperatureC, {24.83}}, {kKindHumidity, {45.35}}, {kKindDewPointC, {12.21}}},
         {"temperature_c", "humidity", "dew_point_c"}},
        {{{kKindTemperatureF, {76.69}}, {kKindHumidity, {45.35}}, {kKindDewPointF, {53.98}}},
         {"temperature_f", "humidity", "dew_point_f"}},
    };
    for (const auto& c : cases) {
        // A JSON line must stay one line, with four fixed keys (logger, number, date, time) plus
        // one per channel named by its kind.
        const QByteArray line = JsonLine(MakeSample(c.channels, "0012", 7));
        EXPECT_FALSE(line.contains('\n'));
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(line, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        EXPECT_EQ(o.size(), 4 + c.fields.size()) << line.toStdString();
        EXPECT_EQ(o["logger"].toString(), "0012");
        EXPECT_EQ(o["number"].toInteger(), 7);
        EXPECT_EQ(o["date"].toString(), GeneralDateText(kDate));
        // time is ISO with the local offset of whatever zone the test runs in. Comparing epoch
        // seconds below checks that the offset is the right one, not just well formed.
        EXPECT_TRUE(QRegularExpression(R"(^2026-12-13T11:04:38[+-]\d\d:\d\d$)")
                        .match(o["time"].toString())
                        .hasMatch())
            << o["time"].toString().toStdString();
        EXPECT_EQ(QDateTime::fromString(o["time"].toString(), Qt::ISODate).toSecsSinceEpoch(),
                  QDateTimeFromDayNumber(kDate).toSecsSinceEpoch());
        for (std::size_t i = 0; i < c.channels.size(); ++i) {
            EXPECT_EQ(o[c.fields[static_cast<qsizetype>(i)]].toDouble(),
                      c.channels[i].values.front());
        }
    }
}

TEST(CliLiveOutput, InfluxLineEscapesTheTagAndStampsNanoseconds) {
    // Influx timestamps are nanoseconds, epoch seconds × 1 000 000 000, appended after a space.
    const qint64 ns = QDateTimeFromDayNumber(kDate).toSecsSinceEpoch() * 1'000'000'000;
    const std::vector<DataChannel> celsius = {
        {kKindTemperatureC, {24.83}}, {kKindHumidity, {45.35}}, {kKindDewPointC, {12.21}}};
    const std::vector<DataChannel> fahrenheit = {
        {kKindTemperatureF, {-4.5}}, {kKindHumidity, {0.0}}, {kKindDewPointF, {100.0}}};
    const struct {
        QString id;
        std::vector<DataChannel> channels;
        QString expected;
    } cases[] = {
        {"0012", celsius,
         "varnel,logger=0012 temperature_c=24.83,humidity=45.35,dew_point_c=12.21"},
        {"a b,c=d\\e", celsius,
         "varnel,logger=a\\ b\\,c\\=d\\\\e temperature_c=24.83,humidity=45.35,dew_point_c=12.21"},
        {"", fahrenheit, "varnel temperature_f=-4.5,humidity=0,dew_point_f=100"},
    };
    // A space, comma, equals sign or backslash in the tag value is escaped with a backslash, and
    // an empty id drops the logger tag. Numbers are written shortest, so 0.0 is 0 and 100.0 is
    // 100.
    for (const auto& c : cases) {
        EXPECT_EQ(InfluxLine(MakeSample(c.channels, c.id)).toStdString(),
                  (c.expected + ' ' + QString::number(ns)).toStdString());
    }
    // kDate is a whole second, so the nanoseconds divide by 10^9 with no remainder and map back to
    // 11:04:38 local.
    EXPECT_EQ(UnixNanoseconds(kDate) % 1'000'000'000, 0);
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(UnixNanoseconds(kDate) / 1'000'000'000),
              QDateTime(QDate(2026, 12, 13), QTime(11, 4, 38)));
}

// Format names are exact and lower case; jsonl is one, json is not.
TEST(CliLiveOutput, FormatNames) {
    EXPECT_EQ(FormatOf("csv"), Format::Csv);
    EXPECT_EQ(FormatOf("jsonl"), Format::JsonLines);
    EXPECT_EQ(FormatOf("influx"), Format::Influx);
    EXPECT_EQ(FormatOf("json"), std::nullopt);
    EXPECT_EQ(FormatOf("CSV"), std::nullopt);
}

TEST(CliLiveOutput, WriterSendsWholeLinesAndNoticesTheReaderGone) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    {
        // Write appends the newline, so "first" arrives as 6 bytes.
        LineWriter writer(fds[1]);
        EXPECT_TRUE(writer.Write("first"));
        EXPECT_FALSE(writer.Closed());
        char buf[16] = {};
        ASSERT_EQ(read(fds[0], buf, sizeof buf), 6);
        EXPECT_STREQ(buf, "first\n");

        // The reader goes away: seen before the next write, and the write fails instead of
        // raising SIGPIPE (which would end this test program).
        close(fds[0]);
        EXPECT_TRUE(writer.Closed());
        EXPECT_FALSE(writer.Write("second"));
    }
    // A fresh writer on the same descriptor finds out on its first Write that the reader is gone,
    // and reports Closed afterwards.
    LineWriter writer(fds[1]);
    EXPECT_FALSE(writer.Write("third"));
    EXPECT_TRUE(writer.Closed());
    close(fds[1]);
}

}  // namespace
