// varnel-cli's JSON read the way scripts read it: piped into jq, against varnel-logger-sim.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

#include "common/DayNumber.h"
#include "datafile/DataFile.h"
#include "platform/ShiftJisCodec.h"
#include "support/BuildPaths.h"
#include "support/ProgramRun.h"
#include "support/SimulatorProcess.h"

namespace {

// Local date-time with the offset from UTC, as every JSON date ends.
const QRegularExpression kIsoDate(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d$)");

// Each test gets its own temporary directory, a bus file inside it and a simulator process.
// StartSimulator puts the simulator on that bus, and OnBus points varnel-cli at the same one.
class CliJsonEndToEnd : public testing::Test {
  protected:
    // The options are taken by value so that --no-pacing can be added. The function returns void
    // because ASSERT_FALSE returns from the function that contains it.
    void StartSimulator(QStringList options) {
        options << "--no-pacing";
        ASSERT_FALSE(sim_.Start(LoggerSimPath(), bus_, options).isEmpty());
    }

    // varnel-cli's standard output; a failing run fails the test.
    QByteArray Cli(const QStringList& args) {
        // EXPECT instead of ASSERT lets a failing run still return its output; the jq checks on it
        // then fail as well. The run's environment is built from the test's temporary directory.
        const ProgramRun run = RunProgram(CliPath(), args, 120000, ProgramEnvironment(dir_.path()));
        EXPECT_EQ(run.exit_code, 0)
            << args.join(' ').toStdString() << ": " << run.err.toStdString();
        return run.out.toUtf8();
    }

    // Putting --sim-bus first sends every command to the simulator on this test's bus.
    QByteArray OnBus(const QStringList& args) { return Cli(QStringList{"--sim-bus", bus_} + args); }

    // jq -r FILTER with the JSON on its standard input; its output without the last newline.
    static std::string Jq(const QByteArray& json, const QString& filter) {
        // No environment is given, and the JSON goes to jq's standard input. With -r strings print
        // bare, so the comparisons use plain text without quotes.
        const ProgramRun run = RunProgram("jq", {"-r", filter}, 30000, std::nullopt, json);
        EXPECT_EQ(run.exit_code, 0) << filter.toStdString() << ": " << run.err.toStdString();
        QString out = run.out;
        // chop(1) removes only the final newline, so output of several lines keeps its inner
        // newlines.
        out.chop(1);
        return out.toStdString();
    }

    QTemporaryDir dir_;
    QString bus_ = dir_.filePath("bus");
    SimulatorProcess sim_;
};

// Each logger state gets its own simulator on the same bus, which is stopped at the end of its
// loop pass before the next one starts.
TEST_F(CliJsonEndToEnd, InfoNamesTheStates) {
    const struct {
        const char* name;
        QStringList options;
        // join turns the boolean into the word false, so a single string covers all four fields.
        const char* expected;  // operation reservation downloaded mode
    } loggers[] = {
        {"stopped", {"--preload", "20", "--preload-interval", "10s"}, "stopped none false once"},
        {"recording",
         {"--preload", "20", "--preload-interval", "10s", "--preload-running"},
         "recording none false once"},
    };
    for (const auto& logger : loggers) {
        SCOPED_TRACE(logger.name);
        StartSimulator(logger.options);
        const QByteArray info = OnBus({"info", "--json"});
        EXPECT_EQ(Jq(info, "[.operation, .reservation, .downloaded, .mode] | join(\" \")"),
                  logger.expected);
        // The count is compared with >= 20, so a preload of 20 passes however many more the logger
        // has recorded. A 10s interval reports as 10.
        EXPECT_EQ(Jq(info, "[.format, .record_count >= 20, .interval_s, .model] | join(\" \")"),
                  "1 true 10 VRN10-TH");
        const std::string clock = Jq(info, ".clock");
        EXPECT_TRUE(kIsoDate.match(QString::fromStdString(clock)).hasMatch()) << clock;
        EXPECT_EQ(Jq(info, ".battery"), "ok");
        sim_.Stop();
    }
}

// The reservation is made an hour ahead, so it is still pending when info reads it.
TEST_F(CliJsonEndToEnd, InfoOfAReservedLogger) {
    StartSimulator({});
    const QDateTime at = QDateTime::currentDateTime().addSecs(3600);
    OnBus({"reserve", "--at", at.toString("yyyy-MM-dd hh:mm"), "--id", "7", "--mode", "loop",
           "--interval", "2m"});
    const QByteArray info = OnBus({"info", "--json"});
    // The id "7" is reported as "0007", and the 2m interval as 120 seconds.
    EXPECT_EQ(Jq(info, "[.reservation, .id, .reserved_interval_s] | join(\" \")"),
              "reserved 0007 120");
    const QString start = QString::fromStdString(Jq(info, ".reserved_start"));
    EXPECT_TRUE(kIsoDate.match(start).hasMatch()) << start.toStdString();
    // The minute-precision --at time gives :00 seconds. startsWith is used because the UTC offset
    // follows.
    EXPECT_TRUE(start.startsWith(at.toString("yyyy-MM-dd'T'hh:mm:00"))) << start.toStdString();

    OnBus({"stop"});
    const QByteArray stopped = OnBus({"info", "--json"});
    // map(tostring) makes the null start show as the word null in the joined line.
    EXPECT_EQ(Jq(stopped, "[.reservation, .reserved_start] | map(tostring) | join(\" \")"),
              "none null");
}

// download --json and inspect --json must describe the same file alike. The expected line comes
// from reading that file back.
TEST_F(CliJsonEndToEnd, DownloadAndInspectSummariseTheFile) {
    StartSimulator({"--preload", "300", "--preload-interval", "5m"});
    const QString file = dir_.filePath("logger.csv");
    const QByteArray downloaded = OnBus({"download", "-o", file, "--json"});
    const auto data = ReadDataFile(file);
    ASSERT_TRUE(data.has_value());
    ASSERT_FALSE(data->channels.empty());
    const QByteArray inspected = Cli({"inspect", "--json", file});

    const QString iso = "yyyy-MM-dd'T'hh:mm:ss";
    // The expected dates carry no offset, and the filter cuts the JSON dates to their first 19
    // characters to match. "300" is the 5m preload interval in seconds.
    const std::string expected =
        QStringList{QFileInfo(file).absoluteFilePath(), QString::number(data->SampleCount()),
                    QDateTimeFromDayNumber(data->dates.front()).toString(iso),
                    QDateTimeFromDayNumber(data->dates.back()).toString(iso), "300"}
            .join(' ')
            .toStdString();
    const QString fields =
        "[.file, .samples, .first[0:19], .last[0:19], .interval_s] | join(\" \")";
    EXPECT_EQ(Jq(downloaded, fields), expected);
    EXPECT_EQ(Jq(inspected, fields), expected);
    EXPECT_EQ(Jq(downloaded, ".source"), "download");
    EXPECT_EQ(Jq(inspected, ".source"), "file");

    // The file's own extremes, the first of equal ones dated.
    const std::vector<double>& t = data->channels.front().values;
    // max_element and min_element return the first of equal values, which is the sample the JSON
    // must date.
    const auto max = std::max_element(t.begin(), t.end());
    const auto min = std::min_element(t.begin(), t.end());
    // An element's distance from the start of the values is also its index into dates.
    const auto date = [&](auto it) {
        return QDateTimeFromDayNumber(data->dates[static_cast<std::size_t>(it - t.begin())])
            .toString(iso);
    };
    EXPECT_EQ(Jq(inspected,
                 ".channels.temperature_c | [.max, .max_at[0:19], .min, "
                 ".min_at[0:19]] | join(\" \")"),
              QStringList({QString::number(*max), date(max), QString::number(*min), date(min)})
                  .join(' ')
                  .toStdString());
    EXPECT_EQ(Jq(inspected, ".channels | keys | join(\" \")"),
              Jq(downloaded, ".channels | keys | join(\" \")"));
    // After the download, info reports the logger as downloaded.
    EXPECT_EQ(Jq(OnBus({"info", "--json"}), ".downloaded"), "true");
}

// A file as a spreadsheet leaves it: blank and text cells, two columns with one title, a year
// typed wrong and a row dated back. inspect --json used to read the blanks as 0 readings, keep
// one of the two columns and say nothing of the dates it forced; inspect now names them too.
TEST_F(CliJsonEndToEnd, InspectOfAFileWithGapsTwinColumnsAndDatesGoingBack) {
    const QString file = dir_.filePath("edited.csv");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(
        EncodeShiftJis(QString::fromUtf8("番号,日時,温度[℃],温度[℃],湿度[%RH]\r\n"
                                         " 1,2026/12/13 11:00:00,20.5,30,\r\n"
                                         " 2,2027/12/13 11:00:10,,31,\r\n"
                                         " 3,2026/12/13 11:00:20,n/a,32,\r\n"
                                         " 4,2026/12/13 11:00:30,21.5,33,\r\n"
                                         "\r\n"
                                         " 5,2027/12/13 11:00:40,22.5,34,\r\n")));
    out.close();
    // The odd 7.999 upper limit must be reported back unchanged.
    const QByteArray inspected =
        Cli({"inspect", "--json", file, "--upper", "7.999", "--lower", "-1"});
    // The second column with the same title is kept as temperature_c_2. jq's keys lists the names
    // sorted.
    EXPECT_EQ(Jq(inspected, ".channels | keys | join(\" \")"),
              "humidity temperature_c temperature_c_2");
    // The blank cell and the n/a cell are left out, leaving 20.5, 21.5 and 22.5: the minimum is
    // 20.5, the maximum 22.5, the average 21.5, and 2 are left out.
    EXPECT_EQ(Jq(inspected,
                 ".channels.temperature_c | [.min, .max, .average, .values_left_out] "
                 "| join(\" \")"),
              "20.5 22.5 21.5 2");
    EXPECT_EQ(Jq(inspected,
                 ".channels.temperature_c_2 | [.min, .max, .values_left_out] "
                 "| join(\" \")"),
              "30 34 0");
    // Every humidity cell is blank, so all 5 values are left out and each statistic is null.
    EXPECT_EQ(Jq(inspected,
                 ".channels.humidity | [.max, .average, .standard_deviation, "
                 ".values_left_out] | map(tostring) | join(\" \")"),
              "null null null 5");
    EXPECT_EQ(Jq(inspected, ".channels.temperature_c.limits.upper"), "7.999");
    EXPECT_EQ(Jq(inspected,
                 ".forced_dates | [.samples, (.runs[] | .first_sample, .last_sample, "
                 ".first_line, .last_line)] | join(\" \")"),
              "2 3 4 4 5");

    const ProgramRun text =
        RunProgram(CliPath(), {"inspect", file}, 60000, ProgramEnvironment(dir_.path(), "C"));
    ASSERT_EQ(text.exit_code, 0) << text.err.toStdString();
    // The text report gives the same forced count and run as the JSON.
    EXPECT_TRUE(text.out.contains(QStringLiteral("Dates forced into order: 2 samples")))
        << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("samples 3–4 (lines 4–5)")))
        << text.out.toStdString();
}

}  // namespace
