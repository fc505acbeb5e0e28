// varnel-cli against varnel-logger-sim for scripts and terminals: live samples on a pipe (and the
// reader of the pipe going away), the line formats as their readers parse them, the messages in
// the user's language, a journal that cannot be written, and the progress line.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

#include "common/DayNumber.h"
#include "datafile/DataFile.h"
#include "datafile/DataFileLines.h"
#include "support/BuildPaths.h"
#include "support/ProgramRun.h"
#include "support/SimulatorProcess.h"
#include "text/LangageSet.h"

namespace {

// A line of the InfluxDB line protocol taken apart as a reader would: backslash escapes in the
// measurement and tags, floats as fields, and an integer time stamp.
struct InfluxPoint {
    QString measurement;
    QMap<QString, QString> tags;
    QMap<QString, double> fields;
    qint64 time_ns = 0;
};

// Splits at `separator` where it is not escaped by a backslash; the escapes are kept.
QStringList SplitOutsideEscapes(const QString& text, QChar separator) {
    QStringList parts{QString()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            parts.last() += text.mid(i++, 2);
        } else if (text[i] == separator) {
            parts << QString();
        } else {
            parts.last() += text[i];
        }
    }
    return parts;
}

QString Unescape(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            ++i;
        }
        out += text[i];
    }
    return out;
}

std::optional<InfluxPoint> ParseInflux(const QString& line) {
    const QStringList sections = SplitOutsideEscapes(line, u' ');
    if (sections.size() != 3) {
        return std::nullopt;
    }
    InfluxPoint point;
    QStringList head = SplitOutsideEscapes(sections[0], u',');
    point.measurement = Unescape(head.takeFirst());
    for (const QString& tag : head) {
        const QStringList kv = SplitOutsideEscapes(tag, u'=');
        if (kv.size() != 2 || kv[0].isEmpty() || kv[1].isEmpty()) {
            return std::nullopt;
        }
        point.tags.insert(Unescape(kv[0]), Unescape(kv[1]));
    }
    for (const QString& field : sections[1].split(u',')) {
        const QStringList kv = field.split(u'=');
        bool ok = false;
        const double value = kv.size() == 2 ? kv[1].toDouble(&ok) : 0.0;
        if (!ok) {
            return std::nullopt;
        }
        point.fields.insert(kv[0], value);
    }
    // An integer: digits only, no sign, point or exponent.
    if (sections[2].isEmpty() ||
        !std::all_of(sections[2].begin(), sections[2].end(), [](QChar c) { return c.isDigit(); })) {
        return std::nullopt;
    }
    point.time_ns = sections[2].toLongLong();
    return point;
}

class CliLiveEndToEnd : public testing::Test {
  protected:
    void StartSimulator(QStringList options = {}) {
        options << "--no-pacing";
        ASSERT_FALSE(sim_.Start(LoggerSimPath(), bus_, options).isEmpty());
    }

    // Runs a program with the locale given (and no other locale variable).
    ProgramRun Run(const QString& program, const QStringList& args, const QString& lang = "C") {
        QProcessEnvironment env = ProgramEnvironment(dir_.path(), lang);
        env.insert("XDG_STATE_HOME", state_home_);
        return RunProgram(program, args, 90000, env);
    }

    ProgramRun Cli(const QStringList& args, const QString& lang = "C") {
        return Run(CliPath(), QStringList{"--sim-bus", bus_} + args, lang);
    }

    // The command as a shell runs "varnel-cli ARGS | READER": the reader's output, then the
    // status of varnel-cli (128 + the signal when a signal ended it).
    ProgramRun Piped(const QStringList& args, const QString& reader) {
        QString command = "\"$0\" --sim-bus \"$1\"";
        for (const QString& a : args) {
            command += " '" + a + "'";
        }
        command += " | " + reader + "; echo \"status ${PIPESTATUS[0]}\"";
        return Run("bash", {"-c", command, CliPath(), bus_});
    }

    QTemporaryDir dir_;
    QString bus_ = dir_.filePath("bus");
    // Where the journals of real-time runs go.
    QString state_home_ = dir_.filePath("state");
    SimulatorProcess sim_;
};

// Regression: a closed pipe was noticed only when the next sample was written, so a run with
// minutes between its samples held the logger (and the pipeline) until then.
TEST_F(CliLiveEndToEnd, ReaderGoneEndsTheRunWithStatusZero) {
    StartSimulator();
    const QString file = dir_.filePath("kept.csv");
    const struct {
        const char* name;
        QStringList options;
        bool writes_file;
    } cases[] = {
        {"the count", {"--interval", "2s", "--count", "3", "-o", "-"}, false},
        // Without --count only the closed pipe can end the run.
        {"the next sample", {"--interval", "2s", "-o", "-"}, false},
        // Four hours to the next sample: the run ends as the pipe closes, not then.
        {"no sample for hours", {"--interval", "240m", "-o", "-"}, false},
        {"no sample for hours, to a file", {"--interval", "240m", "-o", file}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        const ProgramRun r =
            Piped(QStringList{"realtime", "--format", "jsonl"} + c.options, "head -n 1");
        ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
        EXPECT_EQ(lines[1], "status 0") << r.err.toStdString();
        QJsonParseError error;
        const QJsonObject sample = QJsonDocument::fromJson(lines[0].toUtf8(), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << lines[0].toStdString();
        EXPECT_EQ(sample["number"].toInteger(), 1);
        EXPECT_TRUE(sample["temperature_c"].isDouble());
        EXPECT_TRUE(sample["humidity"].isDouble());
        EXPECT_TRUE(sample["logger"].isString());
        EXPECT_FALSE(sample.contains("new_segment"));
        EXPECT_FALSE(r.err.contains("Broken pipe"));
        // The samples taken are written as Ctrl-C would have them written.
        EXPECT_EQ(QFile::exists(file), c.writes_file);
        if (c.writes_file) {
            const auto data = ReadDataFile(file);
            ASSERT_TRUE(data.has_value());
            EXPECT_EQ(data->SampleCount(), 1u);
        }
    }
}

TEST_F(CliLiveEndToEnd, InfluxLinesParse) {
    StartSimulator();
    ASSERT_EQ(Cli({"set-id", "12"}).exit_code, 0);
    const ProgramRun r =
        Cli({"realtime", "--interval", "2s", "--count", "2", "--format", "influx"});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    const qint64 now_s = QDateTime::currentSecsSinceEpoch();
    qint64 previous_ns = 0;
    for (const QString& line : lines) {
        const auto point = ParseInflux(line);
        ASSERT_TRUE(point.has_value()) << line.toStdString();
        EXPECT_EQ(point->measurement, "varnel");
        EXPECT_EQ(point->tags, (QMap<QString, QString>{{"logger", "0012"}}));
        EXPECT_EQ(point->fields.keys(), (QStringList{"dew_point_c", "humidity", "temperature_c"}));
        EXPECT_EQ(point->time_ns % 1'000'000'000, 0);
        EXPECT_LT(std::abs(point->time_ns / 1'000'000'000 - now_s), 600) << line.toStdString();
        EXPECT_GT(point->time_ns, previous_ns);
        previous_ns = point->time_ns;
    }
}

TEST_F(CliLiveEndToEnd, CsvLinesAreTheDataFileSamples) {
    StartSimulator();
    const QString file = dir_.filePath("live.csv");
    const ProgramRun r =
        Cli({"realtime", "--interval", "2s", "--count", "2", "--format", "csv", "-o", file});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    const auto written = ReadTextLines(file);
    ASSERT_TRUE(written.has_value());
    ASSERT_EQ(written->size(), 12u);
    EXPECT_EQ(r.out, QString::fromLatin1((*written)[10]) + "\n" +
                         QString::fromLatin1((*written)[11]) + "\n");
}

TEST_F(CliLiveEndToEnd, NoLoggerSaidInTheUsersLanguage) {
    const struct {
        QString lang;
        QStringList options;
        QString unconnected;
        QString within;
    } cases[] = {
        {"C", {}, MessageText(1, 116), "no logger found within 1 s"},
        {"ja_JP.UTF-8", {}, MessageText(0, 116), "1 秒以内"},
        {"ja_JP.UTF-8", {"--lang", "en"}, MessageText(1, 116), "no logger found within 1 s"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = Cli(c.options + QStringList{"--wait", "1", "info"}, c.lang);
        EXPECT_EQ(r.exit_code, 1) << c.lang.toStdString();
        EXPECT_TRUE(r.err.startsWith(c.unconnected + ": ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.within)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(bus_)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("--wait")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("README")) << r.err.toStdString();
    }
}

// Regression: with a state folder that could not be written, realtime ran without its journal
// and said nothing, so a crash lost every sample.
TEST_F(CliLiveEndToEnd, UnwritableJournalIsToldOnceAndTheRunGoesOn) {
    StartSimulator();
    // A folder under a regular file cannot be made, even by root.
    QFile file(dir_.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    state_home_ = dir_.filePath("file/state");
    const QString journal = state_home_ + "/varnel-controller/realtime-";
    const struct {
        QString lang;
        QString warning;
        QString rest;
    } cases[] = {
        {"C", "warning: the journal " + journal,
         "): this run cannot be recovered after a crash; it goes on"},
        {"ja_JP.UTF-8", "警告: リアルタイム測定の記録ファイル " + journal,
         "）。この測定はプログラムが異常終了すると復元できません。測定は続けます。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang.toStdString());
        const QString csv = dir_.filePath("run.csv");
        const ProgramRun r =
            Cli({"realtime", "--interval", "2s", "--count", "3", "-o", csv}, c.lang);
        ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
        const QStringList warnings = r.err.split(u'\n').filter(c.warning);
        ASSERT_EQ(warnings.size(), 1) << r.err.toStdString();
        EXPECT_TRUE(warnings.first().startsWith(c.warning)) << r.err.toStdString();
        EXPECT_TRUE(warnings.first().endsWith(c.rest)) << r.err.toStdString();
        const auto data = ReadDataFile(csv);
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(data->SampleCount(), 3u);
    }
}

TEST_F(CliLiveEndToEnd, ProgressLineEndsWithTheCommand) {
    // A download that ends well, and one cut short by the logger pulled out: either way the
    // progress line is ended, and what follows starts a line of its own.
    const struct {
        QStringList fault;
        int exit_code;
    } cases[] = {{{}, 0}, {{"--fault", "unplug-after:21:3"}, 1}};
    for (const auto& c : cases) {
        sim_.Stop();
        StartSimulator(QStringList{"--preload", "3000", "--preload-interval", "10s"} + c.fault);
        // On a terminal: script(1) gives varnel-cli a pseudo-terminal and copies what it shows.
        const QString cli = QStringLiteral("'%1' --sim-bus '%2' download -o '%3'")
                                .arg(CliPath(), bus_, dir_.filePath("down.csv"));
        const ProgramRun r = Run("script", {"-qec", cli, "/dev/null"});
        ASSERT_EQ(r.exit_code, c.exit_code) << r.out.toStdString();
        const qsizetype percent = r.out.lastIndexOf(u'%');
        ASSERT_GE(percent, 0) << r.out.toStdString();
        const QString after = r.out.mid(percent + 1);
        EXPECT_TRUE(after.startsWith("\r\n") || after.startsWith("\n")) << r.out.toStdString();
        EXPECT_TRUE(r.out.endsWith("\n"));
    }
}

// varnel-cli realtime started in the background: its JSON lines as they come, and its end.
class BackgroundRun {
  public:
    BackgroundRun(const QProcessEnvironment& env, const QStringList& args) {
        process_.setProcessEnvironment(env);
        process_.start(CliPath(), args);
    }
    ~BackgroundRun() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    // Waits (at most 60 s) until `count` lines have come on standard output.
    bool WaitForLines(int count) {
        while (lines_.size() < count && process_.waitForReadyRead(60000)) {
            while (process_.canReadLine()) {
                lines_ << QString::fromUtf8(process_.readLine()).trimmed();
            }
        }
        return lines_.size() >= count;
    }
    // Waits (at most 90 s) for the end; the exit status, or -1.
    int Finish() {
        if (!process_.waitForFinished(90000) || process_.exitStatus() != QProcess::NormalExit) {
            return -1;
        }
        for (const QString& line :
             QString::fromUtf8(process_.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            lines_ << line.trimmed();
        }
        err_ = QString::fromUtf8(process_.readAllStandardError());
        return process_.exitCode();
    }
    QJsonObject Line(int i) const { return QJsonDocument::fromJson(lines_[i].toUtf8()).object(); }
    const QStringList& Lines() const { return lines_; }
    const QString& Err() const { return err_; }

  private:
    QProcess process_;
    QStringList lines_;
    QString err_;
};

// Regression: a logger that did not answer for four seconds ended an unattended run
// ("TimeOut"), however long it had been meant to go on.
TEST_F(CliLiveEndToEnd, AGapIsRiddenOutMarkedAndTold) {
    StartSimulator();
    QProcessEnvironment env = ProgramEnvironment(dir_.path(), "C");
    env.insert("XDG_STATE_HOME", state_home_);
    const QString file = dir_.filePath("gap.csv");
    BackgroundRun run(env, {"--sim-bus", bus_, "realtime", "--interval", "2s", "--count", "3",
                            "--format", "jsonl", "-o", file});
    ASSERT_TRUE(run.WaitForLines(1));
    // Every try of the next measurement goes unanswered: the engine gives up on it.
    sim_.Control("fault noreply:31:5");
    const int status = run.Finish();
    ASSERT_EQ(status, 0) << run.Err().toStdString();
    ASSERT_EQ(run.Lines().size(), 3) << run.Lines().join(u'\n').toStdString();
    EXPECT_FALSE(run.Line(0).contains("new_segment"));
    EXPECT_EQ(run.Line(1)["new_segment"], true) << run.Lines()[1].toStdString();
    EXPECT_FALSE(run.Line(2).contains("new_segment"));
    EXPECT_TRUE(
        run.Err().contains("the logger does not answer (TimeOut): asking again; the run "
                           "ends if it does not answer for 10 min (--give-up-after)"))
        << run.Err().toStdString();
    EXPECT_TRUE(run.Err().contains("the logger answers again after ")) << run.Err().toStdString();
    const auto data = ReadDataFile(file);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->SampleCount(), 3u);
}

TEST_F(CliLiveEndToEnd, AGapLongerThanGiveUpAfterEndsTheRunWithItsSamples) {
    StartSimulator();
    QProcessEnvironment env = ProgramEnvironment(dir_.path(), "C");
    env.insert("XDG_STATE_HOME", state_home_);
    const QString file = dir_.filePath("given-up.csv");
    BackgroundRun run(env, {"--sim-bus", bus_, "realtime", "--interval", "2s", "--give-up-after",
                            "6s", "--format", "jsonl", "-o", file});
    ASSERT_TRUE(run.WaitForLines(1));
    sim_.Control("fault noreply:31");
    const int status = run.Finish();
    EXPECT_EQ(status, 1) << run.Err().toStdString();
    EXPECT_TRUE(
        run.Err().contains("the logger did not answer for 6 s (--give-up-after): the run "
                           "ends"))
        << run.Err().toStdString();
    const auto data = ReadDataFile(file);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->SampleCount(), static_cast<std::size_t>(run.Lines().size()));

    const struct {
        QString value;
        int status;
    } options[] = {{"0s", 2}, {"10", 2}, {"1441m", 2}, {"soon", 2}};
    for (const auto& o : options) {
        const ProgramRun r = Cli({"realtime", "--interval", "2s", "--give-up-after", o.value, "-o",
                                  dir_.filePath("never.csv")});
        EXPECT_EQ(r.exit_code, o.status) << o.value.toStdString();
        EXPECT_TRUE(r.err.contains("--give-up-after takes 1s to 1440m")) << r.err.toStdString();
    }
}

}  // namespace
