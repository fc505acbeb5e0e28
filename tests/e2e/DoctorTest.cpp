// varnel-cli doctor on a simulated bus: the bridges it lists, whether a logger answers, and the
// exit status that follows.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "support/BuildPaths.h"
#include "support/ProgramRun.h"
#include "support/SimulatorProcess.h"

namespace {

// Each test gets a fresh fixture, and with it its own temporary folder and bus path inside it.
class DoctorCliTest : public testing::Test {
  protected:
    // Runs varnel-cli doctor on that bus with "--wait 2" in the given language, under a bound of
    // 60000, with an environment rooted in the temporary folder.
    ProgramRun Doctor(const QString& language) {
        return RunProgram(CliPath(),
                          {"--lang", language, "--sim-bus", bus_, "--wait", "2", "doctor"}, 60000,
                          ProgramEnvironment(dir_.path()));
    }

    QTemporaryDir dir_;
    QString bus_ = dir_.filePath("bus");
    SimulatorProcess sim_;
};

TEST_F(DoctorCliTest, SimulatedLoggerAnswers) {
    const QString pty = sim_.Start(LoggerSimPath(), bus_, {"--no-pacing"});
    ASSERT_FALSE(pty.isEmpty());
    const ProgramRun run = Doctor("en");
    EXPECT_EQ(run.exit_code, 0) << run.out.toStdString();
    // The device line must name the exact pty path the simulator returned, so the bridge listed is
    // the simulated one.
    EXPECT_TRUE(run.out.contains("[ok] Serial device " + pty + ": you can open it"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("[ok] A logger answers: VRN10-TH (ZRK02001)"))
        << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("[problem]"));
}

TEST_F(DoctorCliTest, EmptyBusHasNoLoggerToAnswer) {
    // The bus folder exists but holds nothing, so doctor ends with status 1 and lists no serial
    // device.
    ASSERT_TRUE(QDir().mkpath(bus_));
    const ProgramRun run = Doctor("ja");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.out.contains("[問題] 応答するロガーはありません: ")) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("シリアルデバイス"));
}

}  // namespace
