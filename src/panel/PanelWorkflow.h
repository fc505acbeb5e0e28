// PanelWorkflow: what the operation panel allows for a logger state, and the sequences behind
// its buttons (the start sequence with the never-downloaded question and the battery check, the
// setup sequence of the recording setup dialog). The panel window and varnel-cli both run their
// logger actions through it, so both do the same thing for the same logger state.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "common/HardStatus.h"
#include "text/MessageId.h"

class LoggerPresence;
class LoggerRecord;
class ProtocolHost;

// The four states of the panel's log group, and "not reported" (the group stays as it was).
enum class LogGroupState { Unchanged, Disabled, RecStopping, Recording, Reserving };
// The real-time group: idle and usable, idle and disabled, measuring; or left as it was.
enum class RealGroupState { Unchanged, Enabled, Disabled, Running };

// What the panel shows for one state of the logger.
struct PanelView {
    // Instead of the status list: "未接続" (no logger) or "リアルタイム測定中" in red.
    enum class Word { None, NotConnected, RealTimeRunning } word = Word::None;
    LogGroupState log = LogGroupState::Disabled;
    RealGroupState real = RealGroupState::Disabled;
    // The record-interval button: only for firmware above 0.01.
    bool interval_enabled = false;
};

// The log group's controls in one of its states.
struct LogGroupControls {
    bool start_enabled = false;     // "記録開始／予約登録"
    int stop_caption_key = 42;      // MessageText key of the second log button
    bool stop_enabled = false;      // the second log button
    bool info_enabled = false;      // "更新"
    bool frame_enabled = false;     // the "ログ" frame
    bool fold_row = false;          // the settings row is folded
    bool settings_enabled = false;  // the fold-out toggle
};

// The actions of the panel.
enum class PanelAction {
    UpdateInformation,  // "更新"
    StartOrReserve,     // "記録開始／予約登録"
    StopOrDownload,  // "ダウンロード" / "記録を停止しダウンロード" / "予約登録を取消"
    RealTime,        // "測定開始"
    SingleSettings,  // clock, identification number, record mode, record interval
};

// What OK in the recording setup dialog does, by the dialog's mode.
enum class SetupMode : int {
    Start = 0,
    Reserve = 1,
    Clock = 2,
    RecognitionName = 3,
    RecordMode = 4,
    IntervalOnly = 6,
};

namespace PanelRules {

PanelView ViewFor(bool connected, bool real_time_running, const HardStatus& record);
LogGroupControls ControlsFor(LogGroupState state);
// True when the panel offers the action in this view.
bool Allows(const PanelView& view, PanelAction action);
// The second log button: cancel the reservation (operation 8) when reserved, else stop and
// download (operation 4).
std::uint16_t StopOrDownloadOperation(const HardStatus& record);
// The operation OK requests in each mode of the setup dialog.
std::uint16_t SetupOperation(SetupMode mode);
// The setup dialog's working record: a copy of the published record with the never-set alarms
// OFF at their defaults and the limits rounded to one decimal.
HardStatus SetupRecord(const HardStatus& published);
// The three lines of the never-downloaded question.
QString NeverDownloadedQuestion();

}  // namespace PanelRules

class PanelWorkflow {
  public:
    // host: the gate for operations, the clock, the measuring window and the user's answers.
    PanelWorkflow(const LoggerPresence& presence, LoggerRecord& record, ProtocolHost& host)
        : presence_(presence), record_(record), host_(host) {}

    // The view of the current state (connection, real-time window, published record).
    PanelView View() const;
    bool Allows(PanelAction action) const { return PanelRules::Allows(View(), action); }

    // "更新": reads the logger information again.
    void UpdateInformation();
    // The second log button: cancel the reservation, or stop and download.
    void StopOrDownload();

    // The start sequence before the setup dialog opens.
    struct StartDecision {
        enum class Kind {
            OpenSetup,    // go on to the setup dialog
            Downloading,  // the user chose to download first: the download was requested
            Refused,      // stopped with a message for the user (the battery)
        } kind = Kind::OpenSetup;
        std::optional<MessageId> message;
    };
    StartDecision StartSequence();

    // OK in the setup dialog: the working record goes to the protocol as the recording settings
    // and the mode's operation is requested. A start or a reservation needs alarms the logger can
    // hold (RecordSetupRules::CheckAlarms), and in reserve mode the reservation time must lie in
    // the allowed window; when they do not, nothing is requested and the text comes back for the
    // user, with the field it is about.
    struct SetupOutcome {
        enum class Field { None, UpperAlarm, LowerAlarm, Reservation };
        bool requested = false;
        QString refusal;
        Field field = Field::None;
    };
    SetupOutcome ConfirmSetup(SetupMode mode, const HardStatus& record,
                              std::optional<double> reservation = std::nullopt);

  private:
    const LoggerPresence& presence_;
    LoggerRecord& record_;
    ProtocolHost& host_;
};
