// The device watch on a simulated bus, the line pulse, and the two gates.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "app/ApplicationStatus.h"
#include "app/DataFillingWindow.h"
#include "platform/Clock.h"
#include "platform/Ftd2xxSimulated.h"
#include "platform/SettingsStore.h"
#include "platform/SimulatedBus.h"
#include "protocol/LoggerProtocol.h"
#include "protocol/RealTimeWindow.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingFrontend.h"

namespace {

// Counts device opens: each examined device is opened once for its COM number.
class CountingFtd2xx final : public Ftd2xx {
  public:
    explicit CountingFtd2xx(const QString& folder) : inner_(folder) {}
    FtStatus ListDeviceCount(std::uint32_t* count) override {
        return inner_.ListDeviceCount(count);
    }
    FtStatus ListDeviceText(std::uint32_t index, char* buffer, std::uint32_t flags) override {
        return inner_.ListDeviceText(index, buffer, flags);
    }
    // Every open is counted, since the watch opens a device only to learn its COM number. The
    // count shows how many devices a tick examined.
    FtStatus Open(int index, FtHandle* handle) override {
        ++opens;
        return inner_.Open(index, handle);
    }
    FtStatus GetComPortNumber(FtHandle handle, std::int32_t* port) override {
        return inner_.GetComPortNumber(handle, port);
    }
    FtStatus SetBitMode(FtHandle handle, std::uint8_t mask, std::uint8_t mode) override {
        return inner_.SetBitMode(handle, mask, mode);
    }
    FtStatus Close(FtHandle handle) override { return inner_.Close(handle); }
    int opens = 0;

  private:
    Ftd2xxSimulated inner_;
};

// Records what the watch asks of the protocol instead of talking to a logger.
class FakeProtocol final : public LoggerProtocol {
  public:
    void RunOperation(std::uint16_t op) override { operations.push_back(op); }
    void HandleReplies(const ReplyList& replies) override { handled.push_back(replies); }
    void ClearHardStatus() override { ++clears; }
    std::vector<int> operations;
    std::vector<ReplyList> handled;
    int clears = 0;
};

class FakeRealWindow final : public RealTimeWindow {
  public:
    void AllDataSet(const DataSet&) override {}
    void OneDataSet(const std::vector<DataChannel>&, double) override {}
    // Only the end of a run is counted, which is all the removal test needs.
    void RealEnd() override { ++ends; }
    int ends = 0;
};

class DeviceWatchTest : public testing::Test {
  protected:
    // The frontend listens and the protocol is set before any test ticks, so the first tick's
    // requests and window changes are already recorded.
    DeviceWatchTest() {
        frontend_.Listen(status_);
        status_.SetProtocol(&protocol_);
    }

    void Plug(const QString& name, const QString& serial, int com = 3) {
        // Writes a device into the simulated bus folder; its description is the serial plus "
        // USB", which the arrival test expects back.
        ASSERT_TRUE(
            SimulatedBus::WriteDevice(bus_, name, {serial, serial + " USB", com, "/dev/null"}));
    }
    void Unplug(const QString& name) { ASSERT_TRUE(SimulatedBus::RemoveDevice(bus_, name)); }
    QStringList LineLog() const {
        QFile file(SimulatedBus::LineLogPath(bus_));
        // A bus with no line log yet gives an empty list rather than failing.
        return file.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                   : QStringList();
    }

    QTemporaryDir dir_;
    QString bus_ = dir_.filePath("bus");
    SettingsStore settings_{dir_.filePath("config")};
    ManualClock clock_{0, 50};
    RecordingFrontend frontend_;
    FakeSerialPort port_;
    // Declared after bus_ so the folder path exists when the simulated driver is built.
    CountingFtd2xx ftdi_{bus_};
    FakeProtocol protocol_;
    // Declared last, so every reference it takes is to a member already built and still alive when
    // it is destroyed first.
    ApplicationStatus status_{settings_, clock_, frontend_, port_, ftdi_};
};

TEST_F(DeviceWatchTest, NoDeviceChangesNothing) {
    for (int i = 0; i < 3; ++i) {
        status_.CheckDevicePresence();
        // FindLogger reports 0 with an empty bus and opens nothing.
        EXPECT_EQ(status_.Presence().FindLogger(), 0);
    }
    EXPECT_EQ(status_.Presence().GetConnectionState(), 0);
    EXPECT_TRUE(status_.Presence().GetConnectedDevice().IsEmpty());
    EXPECT_TRUE(protocol_.operations.empty());
    EXPECT_EQ(ftdi_.opens, 0);
}

TEST_F(DeviceWatchTest, NonLoggerDeviceIsExaminedEveryTick) {
    Plug("other", "FT9XYZ12");
    for (int i = 1; i <= 3; ++i) {
        status_.CheckDevicePresence();
        // A device whose serial does not qualify is not remembered, so each tick opens it again:
        // one more open per tick.
        EXPECT_EQ(ftdi_.opens, i);
    }
    EXPECT_EQ(status_.Presence().FindLogger(), 1);
    EXPECT_EQ(status_.Presence().GetConnectionState(), 0);
    EXPECT_TRUE(status_.Presence().GetConnectedDevice().IsEmpty());
    EXPECT_TRUE(protocol_.operations.empty());
}

TEST_F(DeviceWatchTest, LoggerArrivesIsRecordedAndConnected) {
    Plug("logger", "ZRK02001", 3);
    status_.CheckDevicePresence();
    const ConnectedDevice& device = status_.Presence().GetConnectedDevice();
    EXPECT_EQ(device.serial_number, "ZRK02001");
    EXPECT_EQ(device.description, "ZRK02001 USB");
    EXPECT_EQ(device.device_index, 0);
    EXPECT_EQ(device.com_port, 3);
    EXPECT_EQ(status_.ConnectedComPort(), 3);
    EXPECT_EQ(status_.Presence().GetConnectionState(), 1);
    // Arrival requests operation 0 from the protocol.
    EXPECT_EQ(protocol_.operations, (std::vector<int>{0}));
    // Main window enabled, then the panel disabled by the request.
    EXPECT_EQ(frontend_.log, (QStringList{"main:1", "panel:0"}));
    // With a logger recorded, a tick only counts devices.
    const int opens = ftdi_.opens;
    status_.CheckDevicePresence();
    EXPECT_EQ(ftdi_.opens, opens);
    EXPECT_EQ(protocol_.operations.size(), 1u);

    status_.PulseAdapterLines();
    // The pulse sets mode 0x20 twice on the recorded device, first with mask 0xFF and then 0xF0.
    EXPECT_EQ(LineLog(),
              (QStringList{"0 ZRK02001 mode=0x20 mask=0xFF", "0 ZRK02001 mode=0x20 mask=0xF0"}));
}

TEST_F(DeviceWatchTest, TwoLoggersTheLowerIndexIsTaken) {
    Plug("a-first", "ZRK02001", 5);
    // The folder names sort so "a-first" is device 0; index 0 with COM 5 shows the lower index
    // wins over the later COM 7.
    Plug("b-second", "ZRK02001", 7);
    status_.CheckDevicePresence();
    EXPECT_EQ(status_.Presence().GetConnectedDevice().device_index, 0);
    EXPECT_EQ(status_.Presence().GetConnectedDevice().com_port, 5);
}

TEST_F(DeviceWatchTest, RemovalNoticedOnlyWhenNoDeviceIsLeft) {
    FakeRealWindow real_window;
    Plug("a-other", "FT9XYZ12");
    Plug("b-logger", "ZRK02001", 3);
    status_.CheckDevicePresence();
    ASSERT_EQ(status_.Presence().GetConnectionState(), 1);
    EXPECT_EQ(status_.Presence().GetConnectedDevice().device_index, 1);
    status_.SetRealDataForm(&real_window);

    Unplug("b-logger");
    status_.CheckDevicePresence();
    // Removal is judged by the device count, not the logger's serial: one bridge left keeps the
    // connection and clears nothing.
    EXPECT_EQ(status_.Presence().GetConnectionState(), 1);  // the other bridge keeps it "connected"
    EXPECT_EQ(protocol_.clears, 0);

    Unplug("a-other");
    frontend_.log.clear();
    status_.CheckDevicePresence();
    EXPECT_EQ(status_.Presence().GetConnectionState(), 0);
    EXPECT_TRUE(status_.Presence().GetConnectedDevice().IsEmpty());
    EXPECT_EQ(protocol_.clears, 1);
    EXPECT_EQ(real_window.ends, 1);
    // Losing the last device ends the open real-time run once, clears the status once, and
    // re-enables the main window after an update.
    EXPECT_EQ(frontend_.log, (QStringList{"update", "main:1"}));
}

TEST_F(DeviceWatchTest, ZrkInsideAnotherSerialIsRecordedButRunsNothing) {
    Plug("odd", "xxZRKyy");
    status_.CheckDevicePresence();
    // The serial only contains ZRK rather than starting with it; it is still recorded as
    // connected, yet no operation starts.
    EXPECT_EQ(status_.Presence().GetConnectedDevice().serial_number, "xxZRKyy");
    EXPECT_EQ(status_.Presence().GetConnectionState(), 1);
    EXPECT_TRUE(protocol_.operations.empty());
    status_.RequestOperation(2);
    EXPECT_TRUE(protocol_.operations.empty());
    // A request for such a device runs nothing and leaves the panel disabled.
    EXPECT_FALSE(frontend_.LastPanelEnabled());
    // Replies for it are dropped.
    status_.CommandRunFinished(ReplyList{"00 VRN10-TH20\r"});
    EXPECT_TRUE(protocol_.handled.empty());
}

// A tick arriving while an earlier step waits inside FindLogger must not start a nested step.
TEST_F(DeviceWatchTest, WatchStepsNeverNest) {
    Plug("other", "FT9XYZ12");
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [this] { status_.CheckDevicePresence(); });
    ticker.start(1);
    status_.CheckDevicePresence();
    ticker.stop();
    // A single open shows the ticks fired during the outer step's wait returned without examining
    // the bus.
    EXPECT_EQ(ftdi_.opens, 1);
}

TEST_F(DeviceWatchTest, CommandRunFinishedHandsRepliesOnAndEnablesThePanel) {
    Plug("logger", "ZRK02001");
    status_.CheckDevicePresence();
    status_.CommandRunFinished(ReplyList{"00 VRN10-TH20\r"});
    ASSERT_EQ(protocol_.handled.size(), 1u);
    // Replies reach the protocol unchanged, and the panel is enabled again afterwards.
    EXPECT_EQ(protocol_.handled[0], (ReplyList{"00 VRN10-TH20\r"}));
    EXPECT_TRUE(frontend_.LastPanelEnabled());
}

// Pulled out during a download: the dropped replies must still end the download's progress.
TEST_F(DeviceWatchTest, UnplugDuringDownloadEndsTheProgress) {
    Plug("logger", "ZRK02001");
    status_.CheckDevicePresence();
    status_.StartProgress(0);
    EXPECT_TRUE(frontend_.progress_shown);
    // StartProgress(0) shows the download's progress with its Japanese caption.
    EXPECT_EQ(frontend_.last_progress_message, QString::fromUtf8("ダウンロード中"));
    Unplug("logger");
    status_.CheckDevicePresence();
    status_.CommandRunFinished(ReplyList{"TimeOut"});
    EXPECT_TRUE(protocol_.handled.empty());
    EXPECT_FALSE(status_.ProgressShown());
    EXPECT_FALSE(frontend_.progress_shown);
    // The dropped "TimeOut" reply still hides the progress and leaves the main window enabled
    // last.
    EXPECT_EQ(frontend_.log.filter("main:").last(), "main:1");
}

}  // namespace
