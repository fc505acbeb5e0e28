// varnel-cli doctor on a simulated bus: the bridges it lists, whether a logger answers, and the
// exit status that follows.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "support/SimulatorProcess.h"

namespace {

struct DoctorRun {
    int exit_code = -1;
    QString out;
};

class DoctorCliTest : public testing::Test {
  protected:
    DoctorRun Doctor(const QString& language) {
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
        cli.setProcessEnvironment(env);
        cli.start(VARNEL_CLI, {"--lang", language, "--sim-bus", bus_, "--wait", "2", "doctor"});
        DoctorRun run;
        if (!cli.waitForFinished(60000)) {
            cli.kill();
            cli.waitForFinished();
            ADD_FAILURE() << "varnel-cli doctor did not end";
            return run;
        }
        run.exit_code = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
        run.out = QString::fromUtf8(cli.readAllStandardOutput());
        return run;
    }

    QTemporaryDir dir_;
    QString bus_ = dir_.filePath("bus");
    SimulatorProcess sim_;
};

TEST_F(DoctorCliTest, SimulatedLoggerAnswers) {
    const QString pty = sim_.Start(VARNEL_LOGGER_SIM, bus_, {"--no-pacing"});
    ASSERT_FALSE(pty.isEmpty());
    const DoctorRun run = Doctor("en");
    EXPECT_EQ(run.exit_code, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("[ok] Serial device " + pty + ": you can open it"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("[ok] A logger answers: VRN10-TH (ZRK02001)"))
        << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("[problem]"));
}

TEST_F(DoctorCliTest, EmptyBusHasNoLoggerToAnswer) {
    ASSERT_TRUE(QDir().mkpath(bus_));
    const DoctorRun run = Doctor("ja");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.out.contains("[問題] 応答するロガーはありません: ")) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("シリアルデバイス"));
}

}  // namespace
