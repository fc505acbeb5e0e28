// The varnel-logger-sim program end to end: the "pty:" line, the bus entry, a frame answered
// through the pseudo-terminal, clean-up on SIGTERM, unplug/plug on the control channel, what each
// option does to the logger and the bus entry, and how a bad option ends the program.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/SimulatedBus.h"
#include "support/BuildPaths.h"
#include "support/ProgramRun.h"
#include "support/SimulatorProcess.h"

namespace {

class LoggerSimProgram : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(bus.isValid());
        sim.setProgram(LoggerSimPath());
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

// Every option that sets up the logger shows in what the PC reads over the line.
TEST(LoggerSimOptions, ShapeTheLoggerAsThePcSeesIt) {
    const struct {
        QStringList options;
        const char* frame;
        const char* reply;
    } cases[] = {
        {{}, "00 \r", "00 VRN10-TH20\r"},
        {{"--firmware", "1.10"}, "00 \r", "00 VRN10-TH1A\r"},
        {{"--firmware", "0.01"}, "61 \r", "ERR\r"},
        {{"--battery", "1234"}, "45 \r", "45 04D2\r"},
        {{"--correction", "1,2,3,4"}, "63 \r", "63 0300\r"},
        {{"--speed", "0"}, "02 \r", "02 18010F0A0000\r"},
        // A preloaded recording ends at the start clock unless told where it starts.
        {{"--preload", "500", "--preload-interval", "10s"}, "23 \r", "23 07D0\r"},
        {{"--preload", "500", "--preload-interval", "10s"}, "13 \r", "13 18010F082428\r"},
        {{"--preload", "3", "--preload-start", "2023-06-01 12:00:00"},
         "13 \r",
         "13 1706010C0000\r"},
        {{"--preload", "7", "--preload-loops", "2"}, "44 \r", "44 0102\r"},
        {{"--preload", "7"}, "42 \r", "42 00\r"},
        {{"--preload", "7", "--preload-running"}, "42 \r", "42 01\r"},
        {{"--fault", "err:00", "--fault", "noreply:02"}, "00 \r", "ERR\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString() + " " + c.frame);
        QTemporaryDir bus;
        ASSERT_TRUE(bus.isValid());
        SimulatorProcess sim;
        const QString tty =
            sim.Start(LoggerSimPath(), bus.path(),
                      QStringList{"--no-pacing", "--clock", "2024-01-15 10:00:00"} + c.options);
        EXPECT_EQ(Exchange(tty, c.frame), QByteArray(c.reply));
    }
}

// The bridge's texts and COM port go into the bus entry, named after the serial number unless
// --entry names it.
TEST(LoggerSimOptions, DescribeTheBridgeOnTheBus) {
    const struct {
        QStringList options;
        const char* entry;
        const char* serial;
        const char* description;
        int com;
    } cases[] = {
        {{}, "ZRK02001", "ZRK02001", "VRN10-TH USB", 3},
        {{"--serial", "ZRK09999", "--description", "Bench logger", "--com", "12"},
         "ZRK09999",
         "ZRK09999",
         "Bench logger",
         12},
        {{"--entry", "left", "--serial", "ZRK00007"}, "left", "ZRK00007", "VRN10-TH USB", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        QTemporaryDir bus;
        ASSERT_TRUE(bus.isValid());
        SimulatorProcess sim;
        const QString tty = sim.Start(LoggerSimPath(), bus.path(), c.options);
        EXPECT_TRUE(QFile::exists(bus.filePath(QString::fromLatin1(c.entry) + ".device")));
        const std::vector<SimulatedDevice> devices = SimulatedBus::ReadDevices(bus.path());
        ASSERT_EQ(devices.size(), 1u);
        EXPECT_EQ(devices[0], (SimulatedDevice{c.serial, c.description, c.com, tty}));
    }
}

// A bad option ends the program at once with one line on standard error; "{bus}" stands for a
// usable bus folder, "{file}" for a plain file where the bus folder should be.
TEST(LoggerSimOptions, BadOptionEndsTheProgramWithAReason) {
    const struct {
        QStringList arguments;
        int exit_code;
        const char* error;
    } cases[] = {
        {{}, 2, "--bus DIR is required (see --help)"},
        {{"--bus", "{bus}", "--clock", "2024-13-01 00:00:00"},
         2,
         "--clock: expected YYYY-MM-DD hh:mm:ss"},
        {{"--bus", "{bus}", "--firmware", "16.0"},
         2,
         "--firmware: expected X.YY with both parts 0..15, e.g. 2.0 or 0.01"},
        {{"--bus", "{bus}", "--battery", "70000"},
         2,
         "--battery: \"70000\" is not a number from 0 to 65535"},
        {{"--bus", "{bus}", "--correction", "1,2,3"},
         2,
         "--correction: expected four values 0.00..99.99 separated by commas"},
        {{"--bus", "{bus}", "--preload", "15001"},
         2,
         "--preload: \"15001\" is not a number from 0 to 15000"},
        {{"--bus", "{bus}", "--preload", "5", "--preload-interval", "0s"},
         2,
         "--preload-interval: expected 1..255 followed by s or m"},
        {{"--bus", "{bus}", "--preload", "5", "--preload-start", "2024-01-15"},
         2,
         "--preload-start: expected YYYY-MM-DD hh:mm:ss"},
        {{"--bus", "{bus}", "--fault", "late:02"},
         2,
         "--fault late:02: late needs a delay in milliseconds"},
        {{"--bus", "{bus}", "--com", "256"}, 2, "--com: \"256\" is not a number from 0 to 255"},
        {{"--bus", "{file}"}, 2, "cannot write the bus entry in {file}"},
        {{"--bus", "{bus}", "--bogus"}, 1, "Unknown option 'bogus'."},
    };
    QTemporaryDir bus;
    ASSERT_TRUE(bus.isValid());
    const QString file = bus.filePath(QStringLiteral("not-a-folder"));
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    auto fill_in = [&](QString text) {
        return text.replace(QStringLiteral("{bus}"), bus.path())
            .replace(QStringLiteral("{file}"), file);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        QStringList arguments;
        for (const QString& argument : c.arguments) {
            arguments << fill_in(argument);
        }
        const ProgramRun run = RunProgram(LoggerSimPath(), arguments, 10000);
        EXPECT_EQ(run.exit_code, c.exit_code);
        EXPECT_EQ(run.err, "varnel-logger-sim: " + fill_in(QString::fromLatin1(c.error)) + "\n");
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(SimulatedBus::ReadDevices(bus.path()).empty());
    }
}

}  // namespace
