// The varnel-logger-sim program end to end: the "pty:" line, the bus entry, a frame answered
// through the pseudo-terminal, clean-up on SIGTERM, and unplug/plug on the control channel.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/SimulatedBus.h"

namespace {

class LoggerSimProgram : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(bus.isValid());
        sim.setProgram(QStringLiteral(VARNEL_LOGGER_SIM));
        sim.setArguments({"--bus", bus.path(), "--no-pacing", "--clock", "2024-01-15 10:00:00"});
        sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sim.start();
        ASSERT_TRUE(sim.waitForStarted());
    }

    void TearDown() override {
        if (sim.state() != QProcess::NotRunning) {
            sim.kill();
            sim.waitForFinished();
        }
    }

    // The next line on the program's standard output, without its line end.
    QString ReadLine() {
        while (!sim.canReadLine()) {
            if (!sim.waitForReadyRead(10000)) {
                ADD_FAILURE() << "no output line";
                return {};
            }
        }
        return QString::fromLocal8Bit(sim.readLine()).trimmed();
    }

    QString ReadPtyPath() {
        const QString line = ReadLine();
        EXPECT_TRUE(line.startsWith(QStringLiteral("pty: "))) << line.toStdString();
        return line.mid(5);
    }

    void Control(const char* line) {
        sim.write(line);
        sim.write("\n");
        sim.waitForBytesWritten();
    }

    QTemporaryDir bus;
    QProcess sim;
};

// Writes a frame on the serial side of the pseudo-terminal and reads up to the reply's CR.
QByteArray Exchange(const QString& tty, const QByteArray& frame) {
    const int fd = ::open(tty.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0) {
        ADD_FAILURE() << "cannot open " << tty.toStdString();
        return {};
    }
    termios settings{};
    tcgetattr(fd, &settings);
    cfmakeraw(&settings);
    tcsetattr(fd, TCSANOW, &settings);
    EXPECT_EQ(::write(fd, frame.constData(), frame.size()), frame.size());
    QByteArray reply;
    pollfd wait{fd, POLLIN, 0};
    while (!reply.endsWith('\r') && ::poll(&wait, 1, 10000) > 0) {
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        reply.append(buffer, n);
    }
    ::close(fd);
    return reply;
}

TEST_F(LoggerSimProgram, ServesOnItsPtyAndCleansUpOnSigterm) {
    const QString tty = ReadPtyPath();
    const std::vector<SimulatedDevice> devices = SimulatedBus::ReadDevices(bus.path());
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0], (SimulatedDevice{"ZRK02001", "VRN10-TH USB", 3, tty}));

    EXPECT_EQ(Exchange(tty, "00 \r"), "00 VRN10-TH20\r");
    // A client that closed and opened the port again is served as well.
    EXPECT_EQ(Exchange(tty, "02 \r").left(13), "02 18010F0A00");

    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(10000));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
    EXPECT_TRUE(SimulatedBus::ReadDevices(bus.path()).empty());
}

TEST_F(LoggerSimProgram, ControlChannelUnplugsAndPlugsAgain) {
    const QString first = ReadPtyPath();
    // Control lines are obeyed in order, so the state line comes after the unplug is done.
    Control("unplug");
    Control("state");
    EXPECT_TRUE(ReadLine().contains(QStringLiteral("plugged=0")));
    EXPECT_TRUE(SimulatedBus::ReadDevices(bus.path()).empty());

    Control("advance 60");
    Control("plug");
    const QString second = ReadPtyPath();
    const std::vector<SimulatedDevice> devices = SimulatedBus::ReadDevices(bus.path());
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].tty_path, second);
    EXPECT_EQ(Exchange(second, "02 \r").left(13), "02 18010F0A01");
}

}  // namespace
