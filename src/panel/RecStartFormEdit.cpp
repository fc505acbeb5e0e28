// The recording setup dialog's editing: loading the working record, identification number,
// interval list and unit, alarms and their arrows, and the reservation field.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include "app/Frontend.h"
#include "app/LoggerRecord.h"
#include "app/TempModeSetting.h"
#include "panel/PanelWidgets.h"
#include "panel/RecStartForm.h"
#include "panel/RecordSetupRules.h"
#include "panel/ReserveCheckPicture.h"
#include "panel/SetupFormView.h"
#include "platform/Clock.h"
#include "text/LangageSet.h"

namespace {

using F = HardStatusField;
namespace Rules = RecordSetupRules;

}  // namespace

// Loads the record first because every later step reads `record_`. The reservation box is unticked
// under a blocker, so no signal fires. `ReserveCheck_Click(false)` is then called directly so that
// `mode_` returns to Start and the reservation picture and arrows are disabled even when the box
// was already unticked.
void RecStartForm::DispHardStatus() {
    // The copy with never-set alarms OFF at their defaults and the limits to one decimal.
    record_ = PanelRules::SetupRecord(parts_.record.GetHardStatus());
    RecognitionName_INIT();
    // The controls are set quietly from the record; they act only on the user's changes.
    QRadioButton* mode =
        Holds(record_[F::RecordModeSetting], kLoop) ? loop_option_ : one_time_option_;
    {
        const QSignalBlocker quiet(mode);
        mode->setChecked(true);
    }
    ShowInterval();
    ShowAlarms();
    {
        const QSignalBlocker quiet(reserve_check_);
        reserve_check_->setChecked(false);
    }
    ReserveCheck_Click(false);
}

void RecStartForm::RecognitionName_INIT() {
    // `RecoNameText_Change` returns at once while this flag is set, so writing the box from the
    // record is not taken as a user edit and is not checked again.
    restoring_name_ = true;
    reco_name_text_->setText(record_[F::RecognitionName].ToText());
    restoring_name_ = false;
}

void RecStartForm::RecoNameText_Change() {
    if (restoring_name_) {
        return;
    }
    const QString text = reco_name_text_->text();
    // The check trims spaces at both ends and accepts at most four digits, so " 12 " gives "12"
    // while "12345" and "1a" give no value.
    const std::optional<QString> accepted = Rules::CheckIdentificationNumber(text);
    if (!accepted) {
        // A rejected edit is reported and the box is put back to the record's value, which is the
        // last accepted one.
        Tell(MessageText(MessageId::IdentificationDigits));
        RecognitionName_INIT();
        return;
    }
    record_[F::RecognitionName] = FieldValue::Text(*accepted);
    // The accepted text can differ from what was typed only by trimmed spaces; the guard keeps the
    // rewrite from being checked a second time.
    if (*accepted != text) {
        restoring_name_ = true;
        reco_name_text_->setText(*accepted);
        restoring_name_ = false;
    }
}

void RecStartForm::ShowInterval() {
    // Any unit value other than minutes, including an empty field, is shown as seconds.
    const int unit =
        record_[F::IntervalUnit].ToInteger() == Rules::kMinutes ? Rules::kMinutes : Rules::kSeconds;
    // The value the unit does not offer becomes 10.
    Rules::SelectIntervalUnit(record_, unit);
    QRadioButton* unit_option = unit == Rules::kMinutes ? min_option_ : sec_option_;
    {
        const QSignalBlocker quiet_option(unit_option);
        unit_option->setChecked(true);
    }
    const QStringList entries =
        Rules::IntervalEntries(unit, Rules::MinimumIntervalSeconds(record_));
    const int value = static_cast<int>(record_[F::IntervalValue].ToInteger());
    // The blocker covers `clear`, `addItems` and `setCurrentIndex`, so rebuilding the list never
    // reaches `IntervalCombo_Click`.
    const QSignalBlocker quiet(interval_combo_);
    interval_combo_->clear();
    interval_combo_->addItems(entries);
    // The value is found by its text, so it is selected only if it appears among the entries built
    // for this unit and minimum.
    interval_combo_->setCurrentIndex(
        static_cast<int>(entries.indexOf(Rules::IntervalText(unit, value))));
}

void RecStartForm::SelectIntervalUnit(int unit) {
    record_[F::IntervalUnit] = FieldValue::Integer(unit);
    // Switching units can replace the value (for example, 120 under seconds becomes 10), so the
    // list is rebuilt from the record rather than kept.
    ShowInterval();
    ClocksetTimer_Timer();
}

void RecStartForm::IntervalCombo_Click(int index) {
    // The chosen entry is read back against the current minimum; text that cannot be read or is
    // not offered leaves the record unchanged.
    const auto entry = Rules::ParseIntervalText(interval_combo_->itemText(index),
                                                Rules::MinimumIntervalSeconds(record_));
    if (entry) {
        record_[F::IntervalValue] = FieldValue::Integer(entry->second);
        ClocksetTimer_Timer();
    }
}

void RecStartForm::ShowAlarms() {
    Rules::RoundAlarmFields(record_);
    // The temperature mode is read on every call, so the labels follow the unit currently in use.
    const std::uint8_t temp_mode = parts_.temp_unit.GetTempMode();
    for (const bool upper : {true, false}) {
        // Index 0 holds the upper controls and index 1 the lower, matching the `alarms_` layout.
        const AlarmControls& c = alarms_[upper ? 0 : 1];
        const SetupFormView::AlarmDisplay display = SetupFormView::Alarm(record_, upper, temp_mode);
        c.frame->setEnabled(display.present);
        // An alarm that is not present only has its frame disabled; its buttons, arrows and label
        // keep whatever they last showed.
        if (!display.present) {
            continue;
        }
        QRadioButton* option = display.on ? c.on : c.off;
        {
            const QSignalBlocker quiet(option);
            option->setChecked(true);
        }
        // The arrows work only while the alarm is on, so an alarm that is off cannot be stepped.
        c.arrows->setEnabled(display.on);
        ShowLabelValue(c.label, display.text);
    }
    alarm_frame_->setEnabled(SetupFormView::AlarmFrameEnabled(record_));
}

void RecStartForm::SetAlarmSwitch(bool upper, bool on) {
    record_[upper ? F::UpperAlarmSwitch : F::LowerAlarmSwitch] =
        FieldValue::Integer(on ? kAlarmOn : kAlarmOff);
    ShowAlarms();
}

void RecStartForm::StepAlarm(bool upper, int direction) {
    // Steps 0.1 in the unit in use and may push the opposite limit; `ShowAlarms` then shows both
    // limits.
    Rules::StepAlarm(record_, upper, direction, parts_.temp_unit.GetTempMode());
    ShowAlarms();
}

void RecStartForm::ReserveCheck_Click(bool ticked) {
    mode_ = ticked ? SetupMode::Reserve : SetupMode::Start;
    reserve_picture_->setEnabled(ticked);
    reserve_arrows_->setEnabled(ticked);
    if (ticked) {
        // Ticking the box always restarts from the default time; the selected part is kept from
        // before.
        SetUpReservation();
    }
    reserve_picture_->update();
    ClocksetTimer_Timer();
}

void RecStartForm::SetUpReservation() {
    // Taken from the clock at the moment of ticking, for example 10:37:20 gives 10:40.
    reservation_ = Rules::DefaultReservation(parts_.clock.NowDayNumber());
    reserve_picture_->ShowTime(reservation_, selected_part_);
    ClocksetTimer_Timer();
}

void RecStartForm::StepReservation(int direction) {
    // Any selection other than the date or the hour part is treated as the minute part before
    // stepping.
    selected_part_ = Rules::PartAfterStep(selected_part_);
    reservation_ = Rules::StepReservation(reservation_, selected_part_, direction,
                                          parts_.clock.NowDayNumber());
    reserve_picture_->ShowTime(reservation_, selected_part_);
    ClocksetTimer_Timer();
}

void RecStartForm::SelectReservationPart(int part) {
    selected_part_ = part;
    // Only the highlight moves; the reservation time itself is unchanged.
    reserve_picture_->ShowTime(reservation_, selected_part_);
}
