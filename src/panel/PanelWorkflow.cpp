// The panel's rules by logger state, and its start and setup sequences.
#include "panel/PanelWorkflow.h"

#include "app/ApplicationStatus.h"
#include "app/LoggerPresence.h"
#include "app/LoggerRecord.h"
#include "panel/PanelParts.h"
#include "panel/RecordSetupRules.h"
#include "panel/StatusList.h"
#include "platform/Clock.h"
#include "protocol/LoggerOperation.h"
#include "protocol/ProtocolHost.h"
#include "text/LangageSet.h"

namespace PanelRules {

using F = HardStatusField;

PanelView ViewFor(bool connected, bool real_time_running, const HardStatus& r) {
    PanelView view;
    // Only the word is set; log and real keep PanelView's defaults (Disabled), and the interval
    // button stays off.
    if (!connected) {
        view.word = PanelView::Word::NotConnected;
        return view;
    }
    // The log group stays at its Disabled default while real-time measuring runs.
    if (real_time_running) {
        view.word = PanelView::Word::RealTimeRunning;
        view.real = RealGroupState::Running;
        return view;
    }
    // Set before the state checks, so it holds in every branch below; a firmware field that is not
    // a number disables the button.
    view.interval_enabled = r[F::FirmwareNumber].IsNumber() && r[F::FirmwareNumber].ToReal() > 0.01;
    // The reservation is checked first, so a reserved logger shows as Reserving whatever its
    // operation state says.
    if (Holds(r[F::ReservationState], kReserved)) {
        view.log = LogGroupState::Reserving;
        view.real = RealGroupState::Disabled;
    } else if (Holds(r[F::OperationState], kStopped)) {
        view.log = LogGroupState::RecStopping;
        view.real = RealGroupState::Enabled;
    } else if (Holds(r[F::OperationState], kRecording) || Holds(r[F::OperationState], kPaused)) {
        view.log = LogGroupState::Recording;
        view.real = RealGroupState::Disabled;
    } else {
        view.log = LogGroupState::Unchanged;
        view.real = RealGroupState::Unchanged;
    }
    return view;
}

// Each list gives the fields in declaration order: start, caption key, stop, info, frame, fold,
// settings. Recording, for example, disables start and settings, shows caption 80 and folds the
// row. Unchanged returns the defaults, which differ from Disabled only in leaving the row
// unfolded.
LogGroupControls ControlsFor(LogGroupState state) {
    LogGroupControls c;
    switch (state) {
        case LogGroupState::RecStopping:
            return {true, 42, true, true, true, false, true};
        case LogGroupState::Recording:
            return {false, 80, true, true, true, true, false};
        case LogGroupState::Reserving:
            return {false, 118, true, true, true, true, false};
        case LogGroupState::Disabled:
            return {false, 42, false, false, false, true, false};
        case LogGroupState::Unchanged:
            break;
    }
    return c;
}

// In an Unchanged view every log action is refused, because the default controls are all off;
// RealTime depends only on the real group, so a Running or Unchanged group refuses it.
bool Allows(const PanelView& view, PanelAction action) {
    const LogGroupControls log = ControlsFor(view.log);
    switch (action) {
        case PanelAction::UpdateInformation:
            return log.info_enabled;
        case PanelAction::StartOrReserve:
            return log.start_enabled;
        case PanelAction::StopOrDownload:
            return log.stop_enabled;
        case PanelAction::RealTime:
            return view.real == RealGroupState::Enabled;
        case PanelAction::SingleSettings:
            return log.settings_enabled;
    }
    return false;
}

std::uint16_t StopOrDownloadOperation(const HardStatus& r) {
    return Holds(r[F::ReservationState], kReserved) ? kStopRecording : kStopAndDownload;
}

std::uint16_t SetupOperation(SetupMode mode) {
    switch (mode) {
        case SetupMode::Start:
            return kStartRecording;
        case SetupMode::Reserve:
            return kReserveRecording;
        case SetupMode::Clock:
            return kSetClock;
        case SetupMode::RecognitionName:
            return kSetRecognitionName;
        case SetupMode::RecordMode:
            return kSetRecordMode;
        case SetupMode::IntervalOnly:
            return kSetIntervalOnly;
    }
    // Reached only for a SetupMode value outside the listed ones, such as 5, and then a start is
    // requested.
    return kStartRecording;
}

HardStatus SetupRecord(const HardStatus& published) {
    HardStatus record = published;
    // Defaults are applied before the rounding, so the default alarm values pass through the
    // rounding as well.
    RecordSetupRules::ApplyAlarmDefaults(record);
    RecordSetupRules::RoundAlarmFields(record);
    return record;
}

QString NeverDownloadedQuestion() {
    // The three lines are joined by CR LF, with no line end after the last one.
    return MessageText(MessageId::NeverDownloaded) + QStringLiteral("\r\n") +
           MessageText(MessageId::StartLosesData) + QStringLiteral("\r\n") +
           MessageText(MessageId::DownloadQuestion);
}

}  // namespace PanelRules

PanelView PanelWorkflow::View() const {
    // Real-time measuring counts as running exactly while the host has a real-data window.
    return PanelRules::ViewFor(presence_.GetConnectionState() == LoggerPresence::kLoggerConnected,
                               host_.RealDataForm() != nullptr, record_.GetHardStatus());
}

void PanelWorkflow::UpdateInformation() {
    host_.RequestOperation(kReadInformation);
}

void PanelWorkflow::StopOrDownload() {
    host_.RequestOperation(PanelRules::StopOrDownloadOperation(record_.GetHardStatus()));
}

PanelWorkflow::StartDecision PanelWorkflow::StartSequence() {
    using F = HardStatusField;
    const HardStatus r = record_.GetHardStatus();
    // Yes requests the download and returns without the battery check; No falls through to the
    // battery check and then to the setup dialog.
    if (CountOf(r[F::RecordCount]) > 0 && Holds(r[F::DownloadState], kNotDownloaded)) {
        if (host_.AskYesNo(PanelRules::NeverDownloadedQuestion())) {
            StopOrDownload();
            return {StartDecision::Kind::Downloading, std::nullopt};
        }
    }
    if (BatteryNeedsReplacing(r)) {
        return {StartDecision::Kind::Refused, MessageId::ReplaceBattery};
    }
    return {StartDecision::Kind::OpenSetup, std::nullopt};
}

PanelWorkflow::SetupOutcome PanelWorkflow::ConfirmSetup(SetupMode mode, const HardStatus& record,
                                                        std::optional<double> reservation) {
    using Field = SetupOutcome::Field;
    if (mode == SetupMode::Start || mode == SetupMode::Reserve) {
        // Only the first problem found is returned; the setup is refused before any settings are
        // stored in the record.
        if (const auto problem = RecordSetupRules::CheckAlarms(record, host_.GetTempMode())) {
            return {false, problem->text, problem->upper ? Field::UpperAlarm : Field::LowerAlarm};
        }
    }
    HardStatus settings = record;
    // The settings are stored before the reservation check, so a refused reservation still leaves
    // them in the record, although nothing is requested.
    record_.SetRecordSettings(settings);
    if (mode == SetupMode::Reserve) {
        const double now = host_.GetClock().NowDayNumber();
        // The 0.0 only gives a number to pass along; an absent reservation is refused by the first
        // test before the value is used.
        const double at = reservation.value_or(0.0);
        if (!reservation || !RecordSetupRules::ReservationValid(at, now)) {
            return {false, RecordSetupRules::ReservationWindowMessage(now), Field::Reservation};
        }
        RecordSetupRules::ApplyReservation(settings, at);
        // Stored a second time so that the requested operation sees the settings with the
        // reservation applied.
        record_.SetRecordSettings(settings);
    }
    host_.RequestOperation(PanelRules::SetupOperation(mode));
    return {true, QString(), Field::None};
}

PanelParts PanelPartsOf(ApplicationStatus& app, Frontend& frontend) {
    // The application object itself fills the measuring slot, so the panel reaches the measuring
    // window's registry through ApplicationStatus.
    return PanelParts{app.Record(), app.TempUnit(), app, app.GetClock(), frontend};
}
