// ApplicationStatus: the application's shared state (connected logger, published logger
// information, recording settings), its identity, the stored temperature unit, the responsive
// millisecond wait, the device watch, the two gates every logger operation passes through, and
// the progress logic. It owns the command engine and the FTDI bridge access, and announces what
// happened as signals: the desktop, the terminal and the tests listen to the same ones.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>

#include "app/ChainResult.h"
#include "app/ConnectedDevice.h"
#include "common/DataSet.h"
#include "common/HardStatus.h"
#include "convert/SorelCorrectionModule.h"
#include "link/CommandControl.h"
#include "link/Module_FT232R.h"
#include "protocol/ProtocolHost.h"
#include "protocol/RealTimeWindow.h"

class Clock;
class CommandZRK02001;
class DataFillingWindow;
class Frontend;
class Ftd2xx;
class Ftd2xxLinux;
class LoggerProtocol;
class SerialPort;
class SettingsStore;

class ApplicationStatus final : public QObject, public ProtocolHost, public MeasurementRequester {
    Q_OBJECT

  public:
    // Everything passed in must outlive this object.
    ApplicationStatus(SettingsStore& settings, Clock& clock, Frontend& frontend, SerialPort& port,
                      Ftd2xx& ftdi);
    ~ApplicationStatus() override;

    static QString ProductName();
    static QString AppTitle();
    static QString VersionText();

    // Stored temperature unit: 0 degrees Celsius, 1 degrees Fahrenheit. A stored text is read as
    // a number, rounded half to even; anything but 0 or 1 reads as 0 (and is not rewritten).
    std::uint8_t GetTempMode() const override;
    bool SaveTempMode(std::uint8_t value);

    // Returns after at least ms milliseconds on the tick counter, processing pending events all
    // the while (at least once, even for 0). Correct across the wrap of the 32-bit tick.
    void WaitMilliseconds(std::int32_t ms);

    // Whether a logger is connected (the numbers are the state's stored values).
    enum ConnectionState : std::uint8_t { kNoLogger = 0, kLoggerConnected = 1 };
    // The device watch's tick, the pause before each device is looked at, the steps of the line
    // pulse, and the progress display's refresh.
    static constexpr int kWatchIntervalMs = 100;
    static constexpr int kDeviceLookPauseMs = 100;
    static constexpr int kLinePulseStepMs = 100;
    static constexpr int kProgressRefreshMs = 100;

    // Connected logger and connection state.
    const ConnectedDevice& GetConnectedDevice() const { return connected_device_; }
    void ClearConnectedDevice() { connected_device_ = ConnectedDevice(); }
    // A logger reached without the USB watch (a serial device named directly): recorded as
    // connected at once.
    void SetDirectlyConnectedDevice(const ConnectedDevice& device) {
        connected_device_ = device;
        connection_state_ = kLoggerConnected;
    }
    std::uint8_t GetConnectionState() const { return connection_state_; }

    // The published logger information, held by value: storing it refreshes the operation panel.
    void SetHardStatus(const HardStatus& record) override;
    HardStatus GetHardStatus() const { return published_; }

    // Recording settings on their way to the logger, held by value.
    void SetRecordSettings(const HardStatus& record) { record_settings_ = record; }
    HardStatus GetRecordSettings() const override { return record_settings_; }

    // --- Device watch (one step per tick of the front end's 100 ms watch timer) ---
    void CheckDevicePresence();
    // 0 no FTDI device, 1 devices but no new logger (or one already recorded), 2 a logger found
    // and recorded.
    std::uint8_t FindLogger();
    void LoggerArrived();
    void LoggerRemoved();
    // The desktop program's look at a logger's bridge before connecting, on the real USB bus
    // only: a bridge the user may not open is reported once per plugging, with the command that
    // fixes it, and is connected only once it can be opened.
    void EnableBridgeDoctor() { bridge_doctor_ = true; }
    // The CBUS line pulse on the recorded logger (all lines high, then low).
    void PulseAdapterLines() override;
    std::int32_t ConnectedComPort() const override;

    // --- The two gates ---
    // Every logger operation is requested here; it runs only for a "ZRK02001" logger.
    void RequestOperation(std::uint16_t op) override;
    // The engine hands every finished run's replies here.
    void CommandRunFinished(const ReplyList& replies);
    // True from a request until its chain has ended.
    bool ChainRunning() const { return chain_.has_value(); }

    // --- Progress of a download or of filling a data window from a file (ProgressKindCode) ---
    void StartProgress(std::uint8_t kind) override;
    void ProgressTick();
    void EndProgress() override;
    bool ProgressShown() const override { return progress_running_; }
    std::uint8_t ProgressKind() const override { return progress_kind_; }

    // The logger protocol (the ZRK02001 protocol unless a test puts another in its place).
    CommandZRK02001& Protocol() { return *zrk02001_; }
    void SetProtocol(LoggerProtocol* protocol) { protocol_ = protocol; }
    SorelCorrectionModule& Correction() { return correction_; }

    // Windows the state refers to.
    void SetRealDataForm(RealTimeWindow* window) override { real_data_form_ = window; }
    RealTimeWindow* RealDataForm() const override { return real_data_form_; }
    void SetFillingDataForm(DataFillingWindow* window) { filling_data_form_ = window; }
    DataFillingWindow* FillingDataForm() const { return filling_data_form_; }

    CommandControl& Engine() override { return engine_; }
    Module_FT232R& FT232R() { return ft232r_; }
    SettingsStore& Settings() { return settings_; }
    Clock& GetClock() override { return clock_; }
    Frontend& GetFrontend() { return frontend_; }

    // --- What the protocol shows the user (through the front end), noted for the chain ---
    void ShowMessage(MessageId id) override;
    void ShowReplyFailure(const QString& reply) override;
    bool AskYesNo(const QString& text) override;
    void NoteFailure(MessageId id) override;
    void EnablePanel(bool enabled) override;
    void OpenDataWindow(const DataSet& data) override;

    // --- A real-time recorder's measurements ---
    void RequestMeasurement(bool first) override;
    void EndMeasurements() override;
    void RealTimeStateChanged() override;
    void ShowLimitReached() override;

    static const QString kModelCode;  // "ZRK02001"

  Q_SIGNALS:
    // A chain of operations ended (the panel is usable again), with how it went.
    void OperationChainEnded(const ChainResult& result);
    // A new copy of the logger information was published.
    void HardStatusPublished(const HardStatus& record);
    // The progress display changed: percent and its message; and it closed.
    void ProgressChanged(double rate, const QString& message);
    void ProgressClosed();
    // A data set is ready for a new data window.
    void DataSetReady(const DataSet& data);
    // A logger arrived on the bus (its reading begins), or left it.
    void LoggerConnected();
    void LoggerDisconnected();
    // A command run's replies have been handled (another run may have started from them).
    void CommandRunEnded();

  private:
    bool BridgeBlocked();
    void ShowDownloadProgress();
    void ShowDataSettingProgress();
    void ShowProgress(double rate, const QString& message);
    // The chain in flight: begun by the outermost request, ended when nothing is left to run.
    void BeginChain(std::uint16_t op);
    void EndChainIfIdle();
    void EndChain();
    void NoteOutcome(ChainResult::Outcome outcome, std::optional<MessageId> id,
                     const QString& text);

    SettingsStore& settings_;
    Clock& clock_;
    Frontend& frontend_;
    Module_FT232R ft232r_;
    CommandControl engine_;
    SorelCorrectionModule correction_;
    std::unique_ptr<CommandZRK02001> zrk02001_;
    LoggerProtocol* protocol_ = nullptr;
    RealTimeWindow* real_data_form_ = nullptr;
    DataFillingWindow* filling_data_form_ = nullptr;

    ConnectedDevice connected_device_;
    ConnectionState connection_state_ = kNoLogger;
    HardStatus published_;
    HardStatus record_settings_;
    bool watch_step_running_ = false;
    Ftd2xxLinux* usb_bus_ = nullptr;  // the FTDI access when it is the real USB bus
    bool bridge_doctor_ = false;
    QString bridge_reported_;  // the bridge whose problem was shown last

    std::optional<ChainResult> chain_;
    int request_depth_ = 0;

    QTimer progress_timer_;
    std::uint8_t progress_kind_ = 0;
    bool progress_running_ = false;
};
