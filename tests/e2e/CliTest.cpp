// varnel-cli end to end against varnel-logger-sim through its pseudo-terminal: every command,
// the answers to questions, usage errors, and the faults a real line brings.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "common/DayNumber.h"
#include "common/Format.h"
#include "datafile/DataFile.h"
#include "platform/QtSerialPortAdapter.h"
#include "platform/ShiftJisCodec.h"
#include "support/BuildPaths.h"
#include "support/ProgramRun.h"
#include "support/SimulatorProcess.h"
#include "text/LangageSet.h"

namespace {

class CliTest : public testing::Test {
  protected:
    void StartSimulator(QStringList options) {
        options << "--no-pacing";
        pty_ = sim_.Start(LoggerSimPath(), bus_, options);
        ASSERT_FALSE(pty_.isEmpty());
    }

    // The desktop program's settings (the temperature unit) come from the test's folder; the
    // messages checked are the catalogue's Japanese ones.
    ProgramRun Cli(const QStringList& args) {
        return RunProgram(CliPath(), args, 120000, ProgramEnvironment(dir_.path(), "ja_JP.UTF-8"));
    }

    ProgramRun OnBus(QStringList args) { return Cli(QStringList{"--sim-bus", bus_} + args); }

    QString Path(const QString& name) { return dir_.filePath(name); }

    QTemporaryDir dir_;
    QString bus_ = dir_.filePath("bus");
    SimulatorProcess sim_;
    QString pty_;
};

TEST_F(CliTest, InfoAsStatusListAndJson) {
    StartSimulator({"--preload", "20", "--preload-interval", "10s"});
    const ProgramRun text = OnBus({"info"});
    ASSERT_EQ(text.exit_code, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains(InfoFieldLabel(5) + ": VRN10-TH"));
    EXPECT_TRUE(text.out.contains(InfoFieldLabel(7) + ": " + StatusWord(4)));
    EXPECT_TRUE(text.out.contains(InfoFieldLabel(4) + ": 20" + StatusWord(17)));
    const ProgramRun json = OnBus({"info", "--json"});
    ASSERT_EQ(json.exit_code, 0);
    EXPECT_TRUE(json.out.contains("\"model\": \"VRN10-TH\""));
    EXPECT_TRUE(json.out.contains("\"record_count\": 20"));
    EXPECT_TRUE(json.out.contains("\"reserved_start\": null"));
}

TEST_F(CliTest, DownloadWritesTheDataFileAndInspectReadsIt) {
    StartSimulator({"--preload", "2500", "--preload-interval", "5m"});
    const QString file = Path("logger.csv");
    const ProgramRun download = OnBus({"download", "-o", file});
    ASSERT_EQ(download.exit_code, 0) << download.err.toStdString();
    const auto data = ReadDataFile(file);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->SampleCount(), 2500u);
    EXPECT_EQ(data->channels.size(), 3u);
    EXPECT_EQ(data->hard_stat[HardStatusField::IntervalValue].ToInteger(), 5);
    EXPECT_EQ(data->hard_stat[HardStatusField::ModelName].text(), "VRN10-TH");
    // Downloaded: a second download finds the data marked, and it is still there.
    EXPECT_TRUE(OnBus({"info", "--json"}).out.contains("\"downloaded\": true"));

    const ProgramRun inspect = Cli({"inspect", file});
    ASSERT_EQ(inspect.exit_code, 0) << inspect.err.toStdString();
    EXPECT_TRUE(inspect.out.contains(InfoFieldLabel(4) + ": 2500" + StatusWord(17)));
    EXPECT_TRUE(inspect.out.contains(MessageText(1) + " "));
    EXPECT_TRUE(inspect.out.contains(MessageText(3) + " "));
    EXPECT_TRUE(inspect.out.contains(ColumnTitle(13)));
}

TEST_F(CliTest, InspectRefusesBadFiles) {
    QFile bad(Path("bad.csv"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no title line here\r\n1,2,3\r\n");
    bad.close();
    for (const QString& file : {Path("bad.csv"), Path("missing.csv")}) {
        const ProgramRun r = Cli({"inspect", file});
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_TRUE(r.err.contains(MessageText(57)));
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// A value too large to be a number on the file's 12th line: the cause and the line in the
// user's language, and in the JSON for scripts; exit status 1 either way.
TEST_F(CliTest, InspectSaysWhyAndOnWhichLine) {
    QByteArray bytes;
    for (int line = 1; line <= 9; ++line) {
        bytes += "head line " + QByteArray::number(line) + "\r\n";
    }
    bytes += "Number,Date,Humidity [%RH]\r\n";
    bytes += " 1,2026/12/13 11:00:00,45.5\r\n";
    bytes += " 2,2026/12/13 11:00:10,1E999\r\n";
    bytes += " 3,2026/12/13 11:00:20,46\r\n";
    QFile file(Path("bad-value.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    const struct {
        QStringList language;
        QString said;
    } cases[] = {
        {{}, QString::fromUtf8("12 行目: 値が数として大きすぎます")},
        {{"--lang", "en"}, "line 12: a value is too large to be a number"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = Cli(c.language + QStringList{"inspect", file.fileName()});
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_TRUE(r.err.contains(c.said + "\n")) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }

    const ProgramRun json = Cli({"inspect", "--json", file.fileName()});
    EXPECT_EQ(json.exit_code, 1);
    EXPECT_TRUE(json.err.contains(MessageText(57))) << json.err.toStdString();
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(object.value("file"), QFileInfo(file).absoluteFilePath());
    EXPECT_EQ(object.value("error").toObject(),
              (QJsonObject{{"reason", "value_not_finite"}, {"line", 12}}))
        << json.out.toStdString();
}

TEST_F(CliTest, StartStopAndSingleSettings) {
    StartSimulator({});
    ProgramRun r = OnBus({"start", "--id", "0012", "--mode", "loop", "--interval", "2s",
                          "--upper-alarm", "30", "--lower-alarm", "off"});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    r = OnBus({"info", "--json"});
    EXPECT_TRUE(r.out.contains("\"operation\": \"recording\""));
    EXPECT_TRUE(r.out.contains("\"id\": \"0012\""));
    EXPECT_TRUE(r.out.contains("\"upper_alarm_c\": 30"));
    EXPECT_TRUE(r.out.contains("\"upper_alarm_on\": true"));
    EXPECT_TRUE(r.out.contains("\"lower_alarm_on\": false"));

    // Single settings only while the logger is stopped.
    r = OnBus({"set-id", "0042"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.err.contains(StatusWord(5)));

    ASSERT_EQ(OnBus({"stop"}).exit_code, 0);
    const struct {
        QStringList args;
        const char* expected;
    } settings[] = {
        {{"set-id", "42"}, "\"id\": \"0042\""},
        {{"set-mode", "once"}, "\"mode\": \"once\""},
        {{"set-interval", "5m"}, "\"active_interval_s\": 300"},
        {{"set-clock"}, "\"clock\""},
    };
    for (const auto& s : settings) {
        r = OnBus(s.args);
        EXPECT_EQ(r.exit_code, 0) << s.args.join(' ').toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(MessageText(101)));
    }
    // Each setting reads back, none undone by a later one. (One read for all: every run of the
    // program costs the logger's own connection sequence, about two seconds.)
    const QString info = OnBus({"info", "--json"}).out;
    for (const auto& s : settings) {
        EXPECT_TRUE(info.contains(s.expected)) << s.expected;
    }
}

// Regression: a frame of the start that the logger rejects made start say "Communication
// fault" while the logger recorded with part of the settings (the upper alarm as before, mode
// once, id 0000 …). It is stopped again now and the message says so. One row per setting frame
// of the start (the frames that read it back, and replies lost, are rows of the protocol's own
// table: a fault on them here would already fail the connection's read).
class CliFailedStart : public CliTest, public testing::WithParamInterface<const char*> {};

TEST_P(CliFailedStart, LeavesTheLoggerStoppedAndSaysSo) {
    StartSimulator({"--fault", QStringLiteral("err:") + GetParam()});
    const QStringList start = {"start", "--id",          "0042", "--mode",
                               "loop",  "--interval",    "2s",   "--upper-alarm",
                               "30",    "--lower-alarm", "10"};
    ProgramRun r = OnBus(start);
    EXPECT_EQ(r.exit_code, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(MessageText(123) + "\n" + MessageText(275))) << r.err.toStdString();
    sim_.Control("state");
    const QString state = sim_.ReadLine();
    EXPECT_TRUE(state.startsWith("state=stopped")) << state.toStdString();
}

INSTANTIATE_TEST_SUITE_P(SettingFrames, CliFailedStart,
                         testing::Values("46", "43", "01", "18", "19", "11"),
                         [](const testing::TestParamInfo<const char*>& frame) {
                             return std::string("frame_") + frame.param;
                         });

// Regression: start took --upper-alarm 20 --lower-alarm 30 (and sent the upper as 30.1),
// --lower-alarm -500 (sent as -41) and --id 12345; report and inspect took an upper limit below
// the lower one. Each is a usage error now, naming what is wrong, before anything is reached.
TEST_F(CliTest, LimitsAndIdentificationNumbersThatCannotBeMeantAreUsageErrors) {
    QByteArray bytes;
    for (int line = 1; line <= 9; ++line) {
        bytes += "head line " + QByteArray::number(line) + "\r\n";
    }
    bytes += EncodeShiftJis("Number,Date," + ColumnTitle(kKindTemperatureC) + "," +
                            ColumnTitle(kKindHumidity)) +
             "\r\n";
    bytes += " 1,2026/12/13 11:00:00,21.5,45.5\r\n";
    bytes += " 2,2026/12/13 11:00:10,22.5,46.5\r\n";
    const QString file = Path("data.csv");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    const QStringList start = {"--sim-bus", bus_, "start", "--mode", "once", "--interval", "10s"};
    const struct {
        QStringList args;
        int exit_code;
        QStringList said;
    } cases[] = {
        {start + QStringList{"--id", "12345"}, 2, {"0123456789", "12345"}},
        {start + QStringList{"--id", "12a"}, 2, {"0123456789", "12a"}},
        {{"--sim-bus", bus_, "set-id", "12345"}, 2, {"0123456789", "12345"}},
        {start + QStringList{"--id", "1", "--upper-alarm", "20", "--lower-alarm", "30"},
         2,
         {"上限温度 20.0℃", "下限温度 30.0℃"}},
        {start + QStringList{"--id", "1", "--upper-alarm", "20", "--lower-alarm", "20"},
         2,
         {"0.1℃"}},
        {start + QStringList{"--id", "1", "--lower-alarm", "-500"}, 2, {"-40.0℃～125.0℃"}},
        {start + QStringList{"--id", "1", "--upper-alarm", "300"}, 2, {"-40.0℃～125.0℃"}},
        {{"report", file, "-o", Path("r.pdf"), "--upper", "20", "--lower", "25"},
         2,
         {"--upper 20.0", "--lower 25.0"}},
        {{"inspect", file, "--humidity-upper", "120"}, 2, {"--humidity-upper", "0.0～100.0"}},
        {{"inspect", file, "--upper", "130"}, 2, {"--upper", "-40.0℃～125.0℃"}},
        // Equal report limits may stand: every other value is out of them.
        {{"inspect", "--json", file, "--upper", "22", "--lower", "22"}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProgramRun r = Cli(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err.toStdString();
        for (const QString& part : c.said) {
            EXPECT_TRUE(r.err.contains(part)) << part.toStdString() << "\n" << r.err.toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(Path("r.pdf")));
}

// Regression: a serial port that another program holds gave "通信を開始できませんでした" and no
// more; the message names the port and the program now.
TEST_F(CliTest, APortHeldByAnotherProgramIsNamed) {
    StartSimulator({});
    QtSerialPortAdapter holder(PortPaths::Fixed(pty_));
    holder.Open();
    ASSERT_FALSE(holder.HasError()) << holder.LastErrorText().toStdString();
    const ProgramRun r = Cli({"--port", pty_, "info"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.err.contains(MessageText(107))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(pty_ + " は他のプログラムが使用中です")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("PID %1").arg(QCoreApplication::applicationPid())))
        << r.err.toStdString();
    // In the terminal's language.
    const ProgramRun english = Cli({"--lang", "en", "--port", pty_, "info"});
    EXPECT_TRUE(english.err.contains(pty_ + " is held by another program"))
        << english.err.toStdString();
    holder.Close();
    EXPECT_EQ(Cli({"--port", pty_, "info"}).exit_code, 0);
}

TEST_F(CliTest, ReserveInsideAndOutsideTheWindow) {
    StartSimulator({});
    const QDateTime soon = QDateTime::currentDateTime().addSecs(3600);
    ProgramRun r = OnBus({"reserve", "--at", soon.toString("yyyy-MM-dd hh:mm"), "--id", "7",
                          "--mode", "once", "--interval", "10s"});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_TRUE(OnBus({"info", "--json"}).out.contains("\"reservation\": \"reserved\""));
    ASSERT_EQ(OnBus({"stop"}).exit_code, 0);
    EXPECT_TRUE(OnBus({"info", "--json"}).out.contains("\"reservation\": \"none\""));

    const QDateTime far = QDateTime::currentDateTime().addDays(40);
    r = OnBus({"reserve", "--at", far.toString("yyyy-MM-dd hh:mm"), "--id", "7", "--mode", "once",
               "--interval", "10s"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.err.contains(MessageText(119)));
}

TEST_F(CliTest, NeverDownloadedDataIsAskedAbout) {
    StartSimulator({"--preload", "30", "--preload-interval", "10s"});
    const QStringList start = {"start", "--id", "1", "--mode", "once", "--interval", "10s"};
    ProgramRun r = OnBus(start);  // no answer given
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.err.contains(MessageText(69)));
    EXPECT_TRUE(r.err.contains("--yes"));

    // Yes downloads instead of starting.
    const QString file = Path("first.csv");
    r = Cli(QStringList{"--sim-bus", bus_, "--yes"} + start + QStringList{"-o", file});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(OnBus({"info", "--json"}).out.contains("\"operation\": \"stopped\""));
}

TEST_F(CliTest, RealTimeTakesTheSamplesAndWritesThem) {
    StartSimulator({});
    const QString file = Path("live.csv");
    const ProgramRun r = OnBus({"realtime", "--interval", "2s", "--count", "2", "-o", file});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    const auto data = ReadDataFile(file);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->SampleCount(), 2u);
    EXPECT_NEAR((data->dates[1] - data->dates[0]) * 86400, 2.0, 1.01);
    EXPECT_EQ(data->hard_stat[HardStatusField::IntervalValue].ToInteger(), 2);
}

TEST_F(CliTest, DirectPortWithoutTheWatch) {
    StartSimulator({"--preload", "5", "--preload-interval", "10s"});
    const ProgramRun r = Cli({"--port", pty_, "info", "--json"});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("\"record_count\": 5"));
    const ProgramRun nothing = Cli({"--port", dir_.filePath("no-such-tty"), "info"});
    EXPECT_EQ(nothing.exit_code, 1);
}

TEST_F(CliTest, UsageErrors) {
    const QStringList cases[] = {
        {},
        {"frobnicate"},
        {"--wait"},
        {"--sim-bus", "x", "--port", "y", "info"},
        {"download"},
        {"start", "--id", "1"},
        {"realtime", "--interval", "2s", "--count", "0", "-o", "x.csv"},
        {"info", "--bogus"},
    };
    for (const QStringList& args : cases) {
        const ProgramRun r = Cli(args);
        EXPECT_EQ(r.exit_code, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("Usage") || r.err.contains("varnel-cli"))
            << args.join(' ').toStdString();
    }
    const ProgramRun help = Cli({"--lang", "en", "--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_TRUE(help.out.contains("Commands:"));
    EXPECT_EQ(Cli({"download", "--help"}).exit_code, 0);
}

TEST_F(CliTest, NoLoggerWithinTheWait) {
    const ProgramRun none = Cli({"--sim-bus", bus_, "--wait", "1", "info"});
    EXPECT_EQ(none.exit_code, 1);
    EXPECT_TRUE(none.err.contains(MessageText(116)));
    // --wait belongs before the command.
    EXPECT_EQ(Cli({"--sim-bus", bus_, "info", "--wait", "1"}).exit_code, 2);
}

}  // namespace
