// The faults a real line brings, one table: each row runs varnel-cli against a simulator with
// one fault and states the outcome (success, or the exact message and exit status), that the
// command ended within its bound, and that nothing already taken was lost.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "datafile/DataFile.h"
#include "support/BuildPaths.h"
#include "support/ProgramRun.h"
#include "support/SimulatorProcess.h"
#include "text/LangageSet.h"

namespace {

struct Row {
    const char* name;
    QStringList fault;    // simulator --fault rules
    QStringList command;  // varnel-cli command; "FILE" stands for the output file
    int exit_code;
    QStringList messages;  // one of them on standard error (none: success)
    bool file_written;     // the output file exists afterwards (with at least one sample)
};

const QStringList kInfo = {"--no", "info"};
const QStringList kDownload = {"download", "-o", "FILE"};
const QStringList kRealTime = {"realtime", "--interval", "2s", "--count", "4", "-o", "FILE"};

std::vector<Row> Rows() {
    const QString gone = MessageText(116);
    return {
        {"no reply once", {"noreply:02:1"}, kInfo, 0, {}, false},
        {"no reply at all", {"noreply:all"}, kInfo, 1, {MessageText(107)}, false},
        {"late reply within the time-out", {"late:02:300"}, kInfo, 0, {}, false},
        {"late replies beyond every resend", {"late:02:6000"}, kInfo, 1, {"TimeOut"}, false},
        {"19 ERR replies to a block", {"err:21:19"}, kDownload, 0, {}, true},
        // The 20th error reply is accepted, fails the echo check, and the download is repeated.
        {"20 ERR replies to a block", {"err:21:20"}, kDownload, 0, {}, true},
        {"ERR to everything", {"err:all"}, kInfo, 1, {MessageText(107)}, false},
        {"bad echo once", {"badecho:42:1"}, kInfo, 0, {}, false},
        {"bad echo three times", {"badecho:42:3"}, kInfo, 1, {MessageText(123)}, false},
        {"garbage before a reply", {"garbage:23:1"}, kDownload, 0, {}, true},
        {"reply never ends in CR", {"garbage-only:23"}, kInfo, 1, {"TimeOut"}, false},
        {"unplug during the read",
         {"unplug-after:02:1"},
         kInfo,
         1,
         {"ComPortError", "TimeOut", gone},
         false},
        {"unplug during a download",
         {"unplug-after:21:1"},
         kDownload,
         1,
         {"ComPortError", "TimeOut", gone},
         false},
        // Samples taken before the logger went are kept and written.
        {"unplug during a real-time run",
         {"unplug-after:31:2"},
         kRealTime,
         1,
         {"ComPortError", "TimeOut", gone},
         true},
    };
}

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

class FaultMatrix : public testing::TestWithParam<Row> {};

TEST_P(FaultMatrix, OutcomeBoundAndNothingLost) {
    const Row& row = GetParam();
    QTemporaryDir dir;
    const QString bus = dir.filePath("bus");
    const QString file = dir.filePath("out.csv");
    QStringList sim_options = {"--no-pacing", "--preload", "2500", "--preload-interval", "10s"};
    for (const QString& f : row.fault) {
        sim_options << "--fault" << f;
    }
    SimulatorProcess sim;
    ASSERT_FALSE(sim.Start(LoggerSimPath(), bus, sim_options).isEmpty());

    QStringList args = {"--sim-bus", bus};
    for (const QString& a : row.command) {
        args << (a == "FILE" ? file : a);
    }
    // The messages checked are the catalogue's Japanese ones.
    const ProgramRun run =
        RunProgram(CliPath(), args, 90000, ProgramEnvironment(dir.path(), "ja_JP.UTF-8"));
    EXPECT_EQ(run.exit_code, row.exit_code) << run.err.toStdString();
    if (!row.messages.isEmpty()) {
        EXPECT_TRUE(std::any_of(row.messages.begin(), row.messages.end(), [&](const QString& m) {
            return run.err.contains(m);
        })) << run.err.toStdString();
    }
    if (row.command.contains("FILE")) {
        EXPECT_EQ(QFile::exists(file), row.file_written) << run.err.toStdString();
        if (row.file_written) {
            const auto data = ReadDataFile(file);
            ASSERT_TRUE(data.has_value());
            EXPECT_GE(data->SampleCount(), 1u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Line, FaultMatrix, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<Row>& row_info) {
                             QString name = QString::fromLatin1(row_info.param.name);
                             name.replace(' ', '_').remove(QRegularExpression("[^A-Za-z0-9_]"));
                             return name.toStdString();
                         });

}  // namespace
