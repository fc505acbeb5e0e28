// varnel-cli's outputs end to end: a download marks the logger only once its file is safe; no
// writer replaces its own input, a device or a FIFO; every command fails when what it printed
// did not reach standard output; a file-size limit is a full disk, not a killed program.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <functional>

#include "datafile/DataFile.h"
#include "dataview/RealTimeJournal.h"
#include "support/BuildPaths.h"
#include "support/ProgramRun.h"
#include "support/SimulatorProcess.h"
#include "text/LangageSet.h"

namespace {

// What a test changes in the program's process before it starts: a file-size limit (with
// SIGXFSZ at its default, as a shell leaves it), standard output to a file or closed.
struct ChildSetup {
    rlim_t file_size_limit = RLIM_INFINITY;
    QString standard_output;  // a file to write standard output to; empty: collected
    bool close_standard_output = false;
};

ChildSetup FileSizeLimit(rlim_t bytes) {
    ChildSetup setup;
    setup.file_size_limit = bytes;
    return setup;
}

ChildSetup StandardOutputTo(const QString& file) {
    ChildSetup setup;
    setup.standard_output = file;
    return setup;
}

ChildSetup StandardOutputClosed() {
    ChildSetup setup;
    setup.close_standard_output = true;
    return setup;
}

ProgramRun RunWith(const QStringList& arguments, const QProcessEnvironment& environment,
                   const ChildSetup& setup) {
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!setup.standard_output.isEmpty()) {
        process.setStandardOutputFile(setup.standard_output, QIODevice::Append);
    }
    process.setChildProcessModifier([setup] {
        ::signal(SIGXFSZ, SIG_DFL);
        if (setup.file_size_limit != RLIM_INFINITY) {
            rlimit limit{setup.file_size_limit, setup.file_size_limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (setup.close_standard_output) {
            ::close(STDOUT_FILENO);
        }
    });
    process.start(CliPath(), arguments);
    ProgramRun run;
    if (!process.waitForStarted(10000) || !process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "varnel-cli " << arguments.join(u' ').toStdString() << " did not end";
        return run;
    }
    run.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool IsFifo(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

class CliOutputsTest : public testing::Test {
  protected:
    void StartSimulator(const QStringList& options) {
        pty_ = sim_.Start(LoggerSimPath(), bus_, options + QStringList{"--no-pacing"});
        ASSERT_FALSE(pty_.isEmpty());
    }
    QProcessEnvironment Environment() const {
        return ProgramEnvironment(dir_.path(), "en_US.UTF-8");
    }
    ProgramRun Cli(const QStringList& args, const ChildSetup& setup = {}) {
        return RunWith(args, Environment(), setup);
    }
    ProgramRun OnBus(const QStringList& args, const ChildSetup& setup = {}) {
        return Cli(QStringList{"--sim-bus", bus_} + args, setup);
    }
    bool Downloaded() {
        const ProgramRun info = OnBus({"info", "--json"});
        EXPECT_EQ(info.exit_code, 0) << info.err.toStdString();
        return info.out.contains("\"downloaded\": true");
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    // A data file of the simulator's samples, downloaded once for the file commands.
    QString DataFile() {
        const QString path = Path("data.csv");
        if (!QFile::exists(path)) {
            StartSimulator({"--preload", "40", "--preload-interval", "10s"});
            const ProgramRun r = OnBus({"download", "-o", path});
            EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
        }
        return path;
    }

    QTemporaryDir dir_;
    QString bus_ = dir_.filePath("bus");
    SimulatorProcess sim_;
    QString pty_;
};

// The logger's memory is the only copy of its samples until the file is safe: every failed
// write leaves it marked as never downloaded (so a new recording still asks before erasing),
// and says why. Only a file written and read back marks it.
TEST_F(CliOutputsTest, DownloadMarksTheLoggerOnlyOnceItsFileIsSafe) {
    StartSimulator({"--preload", "3000", "--preload-interval", "10s", "--preload-running"});
    QDir(dir_.path()).mkdir("a-folder");
    const struct {
        const char* name;
        QString output;
        ChildSetup setup;
        int exit_code;
        QString why;
    } cases[] = {
        {"missing folder", Path("missing/x.csv"), {}, 1, "the folder does not exist"},
        {"file-size limit", Path("big.csv"), FileSizeLimit(4096), 1,
         "the file size limit was reached"},
        {"a folder", Path("a-folder"), {}, 2, "it is a folder"},
        // Past the pipe's buffer: without care the program died by SIGPIPE, saying nothing.
        {"a FIFO whose reader leaves early", Path("fifo"), {}, 1, "the output was closed"},
    };
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo")).constData(), 0600), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess reader;
        if (IsFifo(c.output)) {
            reader.start("head", {"-c", "100", c.output});
            ASSERT_TRUE(reader.waitForStarted());
        }
        const ProgramRun r = OnBus({"download", "-o", c.output}, c.setup);
        reader.waitForFinished(30000);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.why)) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo(c.output).isFile());
        EXPECT_FALSE(Downloaded());
    }
    const ProgramRun good = OnBus({"download", "-o", Path("good.csv")});
    ASSERT_EQ(good.exit_code, 0) << good.err.toStdString();
    const auto data = ReadDataFile(Path("good.csv"));
    ASSERT_TRUE(data.has_value());
    EXPECT_GE(data->SampleCount(), 3000u);  // still recording: maybe one more
    EXPECT_TRUE(Downloaded());
}

// Every writer and a target it must not replace: its own input (also through a link) is refused
// before anything is written; a FIFO or a device is written into and stays what it is.
TEST_F(CliOutputsTest, WritersNeverReplaceTheirInputADeviceOrAFifo) {
    const QString data = DataFile();
    const QByteArray data_bytes = Contents(data);
    ASSERT_FALSE(data_bytes.isEmpty());
    ASSERT_TRUE(QFile::link(data, Path("link.pdf")));
    const QString fifo = Path("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A device of our own (a copy of the null device), never the machine's own /dev/null.
    const QString device = Path("null-device");
    const bool have_device =
        ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;

    const struct {
        const char* name;
        QStringList args;
        QString target;
        int exit_code;
        QByteArray starts_with;  // what a reader of a FIFO target receives
    } cases[] = {
        {"report onto its data file", {"report", data, "-o", data}, data, 2, {}},
        {"report onto a link to it", {"report", data, "-o", Path("link.pdf")}, data, 2, {}},
        {"report into a FIFO", {"report", data, "-o", fifo}, fifo, 0, "%PDF-"},
        {"download into a FIFO",
         {"--sim-bus", bus_, "download", "-o", fifo},
         fifo,
         0,
         "\x83_\x83"
         "E\x83\x93\x83\x8D\x81[\x83h"},
        {"report into a device", {"report", data, "-o", device}, device, 0, {}},
        {"download into a device", {"--sim-bus", bus_, "download", "-o", device}, device, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.target == device && !have_device) {
            continue;  // making a device needs root
        }
        QProcess reader;
        if (c.target == fifo) {
            reader.start("cat", {fifo});
            ASSERT_TRUE(reader.waitForStarted());
        }
        const ProgramRun r = Cli(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err.toStdString();
        if (c.exit_code == 2) {
            EXPECT_TRUE(r.err.contains("the output is the file being read")) << r.err.toStdString();
        }
        if (c.target == fifo) {
            ASSERT_TRUE(reader.waitForFinished(30000));
            EXPECT_TRUE(reader.readAllStandardOutput().startsWith(c.starts_with));
            EXPECT_TRUE(IsFifo(fifo));
        } else if (c.target == device) {
            EXPECT_FALSE(QFileInfo(device).isFile());
        }
        EXPECT_EQ(Contents(data), data_bytes);
        EXPECT_TRUE(QFileInfo(Path("link.pdf")).isSymLink());
    }
    // The run a crash left behind is its journal until recover has written it: recover onto
    // that journal would lose the run; realtime onto the serial device it talks to is refused.
    const QString journal_folder = Path("state/varnel-controller");
    ASSERT_TRUE(QDir().mkpath(journal_folder));
    const QString journal = RealTimeJournal::NewPath(journal_folder);
    {
        RealTimeJournal::Writer writer;
        RealTimeJournal::Header header;
        header.interval_text = QStringLiteral("10秒");
        header.channel_kinds = {kKindTemperatureC, kKindHumidity, kKindDewPointC};
        ASSERT_TRUE(writer.Open(journal, header));
        const double values[] = {21.5, 40.0, 7.5};
        writer.Append(46000.5, values);
        ASSERT_TRUE(writer.Flush());
        writer.Close();
    }
    const QByteArray journal_bytes = Contents(journal);
    const ProgramRun recover = Cli({"recover", "-o", journal});
    EXPECT_EQ(recover.exit_code, 2) << recover.err.toStdString();
    EXPECT_EQ(Contents(journal), journal_bytes);
    const ProgramRun realtime =
        Cli({"--port", pty_, "realtime", "--interval", "2s", "--count", "1", "-o", pty_});
    EXPECT_EQ(realtime.exit_code, 2) << realtime.err.toStdString();
    EXPECT_TRUE(realtime.err.contains("the output is the file being read"))
        << realtime.err.toStdString();
}

// A report that cannot be written whole (here: past a file-size limit, as on a full disk, with
// the signal at its default) fails with why and leaves the earlier report as it was.
TEST_F(CliOutputsTest, AReportThatDoesNotFitKeepsTheOldOne) {
    const QString data = DataFile();
    const QString report = Path("report.pdf");
    ASSERT_EQ(Cli({"report", data, "-o", report}).exit_code, 0);
    const QByteArray good = Contents(report);
    ASSERT_TRUE(good.startsWith("%PDF-"));
    const ProgramRun r = Cli({"report", data, "-o", report, "--title", "second"},
                             FileSizeLimit(static_cast<rlim_t>(good.size() / 2)));
    EXPECT_EQ(r.exit_code, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("the file size limit was reached")) << r.err.toStdString();
    EXPECT_EQ(Contents(report), good);
    EXPECT_EQ(QDir(dir_.path()).entryList({".report.pdf*"}, QDir::Hidden | QDir::Files),
              QStringList());
}

// Every command and a standard output that fails: a full device, or a closed descriptor. The
// command exits 1 and says why on standard error, whatever else it did.
TEST_F(CliOutputsTest, EveryCommandFailsWhenStandardOutputFails) {
    const QString data = DataFile();
    const QStringList commands[] = {
        {"--sim-bus", bus_, "info"},
        {"--sim-bus", bus_, "info", "--json"},
        {"--sim-bus", bus_, "download", "-o", Path("again.csv"), "--json"},
        {"inspect", data},
        {"inspect", data, "--json"},
        {"--sim-bus", bus_, "realtime", "--interval", "2s", "--count", "1", "--format", "csv", "-o",
         "-"},
        {"--help"},
        {"inspect", "--help"},
    };
    const struct {
        const char* name;
        ChildSetup setup;
        QString why;
    } outputs[] = {
        {"full", StandardOutputTo("/dev/full"), "disk full"},
        {"closed", StandardOutputClosed(), "standard output could not be written"},
    };
    for (const auto& output : outputs) {
        for (const QStringList& command : commands) {
            SCOPED_TRACE(std::string(output.name) + ": " + command.join(u' ').toStdString());
            const ProgramRun r = Cli(command, output.setup);
            EXPECT_EQ(r.exit_code, 1) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(output.why)) << r.err.toStdString();
        }
    }
}

}  // namespace
