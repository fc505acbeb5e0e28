// ApplicationStatus: the application's core, made of small parts it owns: the logger's presence
// on the bus (LoggerPresence), the published logger information (LoggerRecord), the chain of
// operations in flight (OperationChain), the progress display's logic (ProgressLogic) and the
// stored temperature unit (TempModeSetting), beside the command engine and the logger protocol.
// It is what the protocol and a real-time recorder talk to, runs the device watch's steps and
// the two gates every logger operation passes through, and ties the parts together where one
// event touches several. Each part announces its own news as signals: the desktop, the terminal
// and the tests listen to the same ones. Whoever makes this object hands the parts to the windows
// that use them.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <utility>

#include "app/LoggerPresence.h"
#include "app/LoggerRecord.h"
#include "app/OperationChain.h"
#include "app/ProgressLogic.h"
#include "app/TempModeSetting.h"
#include "common/DataSet.h"
#include "common/HardStatus.h"
#include "convert/SorelCorrectionModule.h"
#include "link/CommandControl.h"
#include "protocol/ProtocolHost.h"
#include "protocol/RealTimeWindow.h"

class Clock;
class CommandZRK02001;
class Frontend;
class Ftd2xx;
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

    // The parts, for whoever makes this object to hand to the windows and listeners.
    LoggerPresence& Presence() { return presence_; }
    const LoggerPresence& Presence() const { return presence_; }
    LoggerRecord& Record() { return record_; }
    const LoggerRecord& Record() const { return record_; }
    OperationChain& Chain() { return chain_; }
    const OperationChain& Chain() const { return chain_; }
    ProgressLogic& Progress() { return progress_; }
    const ProgressLogic& Progress() const { return progress_; }
    TempModeSetting& TempUnit() { return temp_unit_; }

    // The device watch's tick.
    static constexpr int kWatchIntervalMs = 100;
    // One step of the device watch (one per tick of the 100 ms watch timer): a logger that
    // arrived is connected and read, one that left ends what it was doing.
    void CheckDevicePresence();

    // Returns after at least ms milliseconds on the tick counter, processing pending events all
    // the while (at least once, even for 0). Correct across the wrap of the 32-bit tick.
    void WaitMilliseconds(std::int32_t ms);

    // --- The two gates ---
    // Every logger operation is requested here; it runs only for a "ZRK02001" logger.
    void RequestOperation(std::uint16_t op) override;
    // The engine hands every finished run's replies here.
    void CommandRunFinished(const ReplyList& replies);

    // The logger protocol (the ZRK02001 protocol unless a test puts another in its place).
    CommandZRK02001& Protocol() { return *zrk02001_; }
    void SetProtocol(LoggerProtocol* protocol) { protocol_ = protocol; }
    SorelCorrectionModule& Correction() { return correction_; }

    // --- What the protocol needs (ProtocolHost) ---
    CommandControl& Engine() override { return engine_; }
    Clock& GetClock() override { return clock_; }
    std::uint8_t GetTempMode() const override { return temp_unit_.GetTempMode(); }
    HardStatus GetRecordSettings() const override { return record_.GetRecordSettings(); }
    // Storing the record refreshes whatever shows the logger's state.
    void SetHardStatus(const HardStatus& record) override { record_.Publish(record); }
    void PulseAdapterLines() override { presence_.PulseAdapterLines(); }
    std::int32_t ConnectedComPort() const override { return presence_.ConnectedComPort(); }
    void StartProgress(std::uint8_t kind) override { progress_.StartProgress(kind); }
    void EndProgress() override { progress_.EndProgress(); }
    bool ProgressShown() const override { return progress_.ProgressShown(); }
    std::uint8_t ProgressKind() const override { return progress_.ProgressKind(); }
    // What the protocol shows the user (through the front end), noted for the chain.
    void ShowMessage(MessageId id) override;
    void ShowReplyFailure(const QString& reply) override;
    bool AskYesNo(const QString& text) override;
    void NoteFailure(MessageId id) override;
    void EnablePanel(bool enabled) override { chain_.AnnouncePanel(enabled); }
    void OpenDataWindow(const DataSet& data) override { Q_EMIT DataSetReady(data); }

    // --- A real-time recorder's measurements (MeasurementRequester) ---
    void SetRealDataForm(RealTimeWindow* window) override {
        if (std::exchange(real_data_form_, window) != window) {
            Q_EMIT RealTimeRunChanged();
        }
    }
    RealTimeWindow* RealDataForm() const override { return real_data_form_; }
    void RequestMeasurement(bool first) override;
    void EndMeasurements() override;
    void RealTimeStateChanged() override { record_.AnnounceStateChanged(); }
    void ShowLimitReached() override;

    static const QString kModelCode;  // "ZRK02001"

  Q_SIGNALS:
    // A data set is ready for a new data window.
    void DataSetReady(const DataSet& data);
    // A real-time run began or ended (RealDataForm changed).
    void RealTimeRunChanged();

  private:
    // A failure to reach the logger, with the program that holds the port named when one does.
    QString WithPortHolder(const QString& text) const;
    void LoggerArrived();
    void LoggerRemoved();
    void EndChainIfIdle();
    void EndChain();

    Clock& clock_;
    Frontend& frontend_;
    SerialPort& port_;
    CommandControl engine_;
    TempModeSetting temp_unit_;
    LoggerPresence presence_;
    LoggerRecord record_;
    OperationChain chain_;
    ProgressLogic progress_;
    SorelCorrectionModule correction_;
    std::unique_ptr<CommandZRK02001> zrk02001_;
    LoggerProtocol* protocol_ = nullptr;
    RealTimeWindow* real_data_form_ = nullptr;
};
