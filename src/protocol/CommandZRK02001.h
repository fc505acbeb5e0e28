// CommandZRK02001: the protocol of the ZRK02001 logger. It builds the frames of every numbered
// operation, hands them to the command engine, checks the replies that come back, parses them
// into the working information record and runs each operation's result handler: publishing the
// record, messages, the download into a data window, the real-time samples, or the next
// operation of a chain.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/DataSet.h"
#include "common/HardStatus.h"
#include "link/CommandControl.h"
#include "protocol/LoggerOperation.h"
#include "protocol/LoggerProtocol.h"
#include "text/MessageId.h"

class ProtocolHost;
class SorelCorrectionModule;

// The download arrays, one entry per sample (index 0 is sample 1).
struct DownloadArrays {
    std::vector<std::uint16_t> raw_temperature;
    std::vector<std::uint16_t> raw_humidity;
    std::vector<double> dates;
    std::vector<int> marks;
    std::vector<double> humidity;
    std::vector<double> temperature_c;
    std::vector<double> dew_point_c;
    std::vector<double> temperature_f;
    std::vector<double> dew_point_f;

    void Resize(std::size_t n);
};

class CommandZRK02001 final : public LoggerProtocol {
  public:
    static constexpr int kMemorySamples = 15000;
    static constexpr int kBlockSamples = 1000;

    CommandZRK02001(ProtocolHost& host, SorelCorrectionModule& correction);

    // --- Operations ---
    void RunOperation(std::uint16_t op) override;
    void HandleReplies(const ReplyList& replies) override;
    void ClearHardStatus() override;

    // --- Command list ---
    void ResetCommandList(std::uint16_t op);
    static QString BuildFrame(const QString& code, const QString& parameter);
    void AddFrame(const QString& code, const QString& frame);
    void AddCommand(const QString& code);
    void ApplyPortSettings();
    // What the echo check of a reply list decided.
    enum class EchoCheck { Passed = 0, RunAgain = 2, GiveUp = 3 };
    EchoCheck CheckEchoes(const ReplyList& replies);
    static bool IsTransportFailure(const QString& reply);
    void RecoverFromError();

    // --- Information record ---
    bool ParseReply(const QString& code, const QString& reply);
    static QString IdentificationNumber(const QString& value);
    const HardStatus& WorkingHardStatus() const { return hard_status_; }

    // --- Download ---
    void PrepareTimeStamps();
    void AddBlockRequests();
    bool AssembleDownload(const ReplyList& replies);
    template <typename T>
    std::vector<T> UnrollRing(const std::vector<T>& memory) const;
    void DecodeDownload();
    void HandOverDownload();
    const DownloadArrays& Download() const { return download_; }

    // --- Real time ---
    // The three channels of one measurement, or none when a reading is not a number.
    std::optional<std::vector<DataChannel>> DecodeRealTime(const ReplyList& replies) const;

    // --- State ---
    std::uint16_t CurrentOperation() const { return current_operation_; }
    const FrameList& OutputComm() const { return output_comm_; }
    const QStringList& CommandCodes() const { return command_codes_; }
    int LoggerPort() const { return logger_port_; }
    void SetLoggerPort(int port) { logger_port_ = port; }
    // By default a download marks the logger downloaded as soon as its data window has opened.
    // The command line marks it itself, once the data file has been written and read back, so
    // that a failed write leaves the samples marked as never downloaded.
    void LeaveDownloadMarkToCaller(bool leave) { leave_download_mark_ = leave; }
    double LastFirmwareNumber() const { return last_firmware_number_; }
    void SetLastFirmwareNumber(double number) { last_firmware_number_ = number; }
    int EchoFailureCount() const { return echo_failure_count_; }

  private:
    // The frames of an operation that writes the recording settings (true), or of any other
    // operation (true); false when the number is no such operation.
    bool BuildRecordingOperation(std::uint16_t op, const HardStatus& settings);
    bool BuildOtherOperation(std::uint16_t op);

    // Frame builders.
    void AddReadList();
    void AddNameFrame(const HardStatus& settings);
    void AddModeFrame(const HardStatus& settings);
    void AddClockFrame();
    void AddAlarmFrames(const HardStatus& settings);
    void AddAlarmFrame(const QString& code, const FieldValue& limit, const FieldValue& sw,
                       double default_limit);
    void AddIntervalFrame(const HardStatus& settings);
    void AddReservationFrames(const HardStatus& settings);
    void AddActiveIntervalFrame(const HardStatus& settings);
    void AddMeasureFrames();
    void SendList();
    static QString IntervalParameter(const FieldValue& unit, const FieldValue& value);

    // Result handlers.
    void Connect();
    void IdentifyResult(const ReplyList& replies);
    void ParseInformationRead(const ReplyList& replies);
    void RunResultHandler(const ReplyList& replies);
    void StartRecordingResult(const ReplyList& replies);
    void StopAndDownloadResult(const ReplyList& replies);
    void DownloadResult(const ReplyList& replies);
    void SettingResult(const ReplyList& replies);
    void MarkDownloadedResult(const ReplyList& replies);
    // A start or a reservation failed (failed_at: the frame whose reply failed, or the number of
    // frames when the echo check gave up; why: what went wrong, as the user would read it). True
    // when the logger may have begun with part of the settings and is being stopped again; the
    // user is told once that stop has run. Also true when that stop's run failed itself: the
    // user is told whether the stop went through.
    bool UndoFailedStart(const ReplyList& replies, qsizetype failed_at, const QString& why);
    void UndoStartResult(const ReplyList& replies);
    void RealTimeResult(const ReplyList& replies);
    // A real-time measurement failed (why: what would be shown): true when its run rides it out
    // as a gap, and the failure is then neither shown nor recovered from.
    bool RealTimeGap(const QString& why);
    void ShowMessage(MessageId id);
    bool EchoFailed();

    // Reply parsers (each returns ParseReply's result).
    bool ParseIdentification(const QString& d);
    bool ParseDateTime(const QString& d, HardStatusField field);
    bool ParseInterval(const QString& d, HardStatusField unit_field, HardStatusField value_field);
    bool ParseReservation(const QString& d);
    bool ParseAlarm(const QString& d, bool upper);
    bool ParseMemoryPosition(const QString& d);
    bool ParseStateBits(const QString& d);
    bool ParseLoopMode(const QString& d);
    bool ParseBattery(const QString& d);
    bool ParseRecognitionName(const QString& d);
    bool ParseCorrectionValue(const QString& d, int index);

    ProtocolHost& host_;
    SorelCorrectionModule& correction_;
    HardStatus hard_status_;
    DownloadArrays download_;

    std::uint16_t current_operation_ = 0;
    FrameList output_comm_;
    QStringList command_codes_;
    int echo_failure_count_ = 0;
    int logger_port_ = 1;
    bool leave_download_mark_ = false;
    // What made a start or a reservation fail, told once the logger has been stopped again.
    QString undo_reason_;
    double last_firmware_number_ = 0.0;
    // Correction values delivered by the read being parsed.
    std::array<double, 4> read_correction_{};
    std::array<bool, 4> read_correction_seen_{};
};
