// The engine and the protocol over the real serial stack: QSerialPort on the pseudo-terminal of
// varnel-logger-sim, found through the simulated bus, on the real clock.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "app/ApplicationStatus.h"
#include "app/SignalWait.h"
#include "platform/Clock.h"
#include "platform/Ftd2xxSimulated.h"
#include "platform/QtSerialPortAdapter.h"
#include "platform/SettingsStore.h"
#include "protocol/CommandZRK02001.h"
#include "protocol/RealTimeWindow.h"
#include "support/BuildPaths.h"
#include "support/EventLoop.h"
#include "support/RecordingFrontend.h"
#include "support/SimulatorProcess.h"

namespace {

using F = HardStatusField;

// Counts the samples that reach the real-time window: a whole data set adds its sample count, and
// each live sample adds one.
class CollectingRealWindow final : public RealTimeWindow {
  public:
    void AllDataSet(const DataSet& data) override {
        samples += static_cast<int>(data.SampleCount());
    }
    void OneDataSet(const std::vector<DataChannel>&, double) override { ++samples; }
    void RealEnd() override {}
    int samples = 0;
};

// Members are built in declaration order, so dir_ must come before bus_ and settings_, and
// everything passed to status_ must be declared above it, or status_ would get references to
// unbuilt objects.
class CoreOverPty : public testing::Test {
  protected:
    // frontend_ is declared before status_, but both are built before this body runs, so listening
    // here is valid.
    CoreOverPty() { frontend_.Listen(status_); }
    void StartSimulator(const QStringList& options) {
        pty_ = sim_.Start(LoggerSimPath(), bus_, options);
        ASSERT_FALSE(pty_.isEmpty());
    }

    // Serves events until the condition holds; fails the test after a bound instead of hanging.
    template <typename Condition>
    void ServeUntil(Condition done, int bound_ms = 30000) {
        ASSERT_TRUE(ServeEventsUntil(done, bound_ms)) << "not done within " << bound_ms << " ms";
    }

    // Until the chain in flight has ended, as the core announces it.
    void ServeUntilIdle() { ASSERT_TRUE(WaitUntilIdle(status_, 30000)) << "the chain never ended"; }

    QTemporaryDir dir_;
    QString bus_ = dir_.filePath("bus");
    SettingsStore settings_{dir_.filePath("config")};
    SystemClock clock_;
    RecordingFrontend frontend_;
    // Both the serial adapter and the simulated FTDI layer find the simulator's pseudo-terminal
    // through the bus folder that sim_.Start is given.
    QtSerialPortAdapter port_{PortPaths(bus_)};
    Ftd2xxSimulated ftdi_{bus_};
    ApplicationStatus status_{settings_, clock_, frontend_, port_, ftdi_};
    SimulatorProcess sim_;
    QString pty_;
};

TEST_F(CoreOverPty, EngineSendsAFrameListAndGetsTheReplies) {
    StartSimulator({"--preload", "5", "--preload-interval", "10s"});
    CommandControl& engine = status_.Engine();
    int port = 3;
    engine.Port_Setting(port, PortSettings{});
    ReplyList replies;
    bool done = false;
    // The handler receives one reply per frame, in the order the frames were sent; done lets
    // ServeUntil stop serving events.
    engine.SetRunFinishedHandler([&](const ReplyList& r) {
        replies = r;
        done = true;
    });
    engine.ComStart({"00 \r", "23 \r", "21 00010005\r", "99 \r"});
    ServeUntil([&] { return done; });
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(replies[0], "00 VRN10-TH20\r");
    EXPECT_EQ(replies[1], "23 0014\r");
    EXPECT_TRUE(replies[2].startsWith("21 "));
    EXPECT_EQ(replies[2].count(','), 4);
    EXPECT_EQ(replies[3], "ERR\r");  // the 20th error reply is accepted
}

TEST_F(CoreOverPty, ConnectReadDownloadAndMeasure) {
    StartSimulator({"--preload", "30", "--preload-interval", "10s"});
    // The presence check only starts a chain; the hard status is read only after ServeUntilIdle
    // sees that chain end.
    status_.CheckDevicePresence();
    ServeUntilIdle();
    const HardStatus read = status_.Record().GetHardStatus();
    EXPECT_EQ(read[F::ModelName].text(), "VRN10-TH");
    EXPECT_EQ(read[F::RecordCount].ToInteger(), 30);
    EXPECT_TRUE(frontend_.messages.isEmpty());

    // The download's chain must end before its window is checked and the logger's download state
    // is read back.
    status_.RequestOperation(kStopAndDownload);
    ServeUntilIdle();
    ASSERT_EQ(frontend_.opened_windows.size(), 1u);
    EXPECT_EQ(frontend_.opened_windows[0].SampleCount(), 30u);
    EXPECT_EQ(status_.Record().GetHardStatus()[F::DownloadState].ToInteger(), 16);

    CollectingRealWindow window;
    // The window has to be set before the first real-time request so that its samples land here;
    // it lives until the test ends.
    status_.SetRealDataForm(&window);
    status_.RequestOperation(kRealTimeFirst);
    ServeUntilIdle();
    status_.RequestOperation(kRealTimeNext);
    ServeUntilIdle();
    // One sample from the first request and one from the next.
    EXPECT_EQ(window.samples, 2);
    EXPECT_TRUE(frontend_.messages.isEmpty());
    EXPECT_TRUE(frontend_.LastPanelEnabled());
}

}  // namespace
