// RecStartForm: the recording setup dialog, full (start now or reserve) or for one setting; it
// edits a copy of the published logger information and hands it to PanelWorkflow on OK.
#pragma once

#include <QDialog>
#include <optional>

#include "common/HardStatus.h"
#include "panel/PanelParts.h"
#include "panel/PanelWorkflow.h"

class ArrowPair;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class ReserveCheckPicture;

class RecStartForm final : public QDialog {
    Q_OBJECT

  public:
    RecStartForm(const PanelParts& parts, PanelWorkflow& workflow, QWidget* parent = nullptr);

    // Shows the dialog modally, without blocking the caller; it destroys itself when it closes.
    // The full form: start now (mode 0) or, with the reservation box ticked, reserve (mode 1).
    void ShowFullForm();
    // The single-setting forms.
    void ClockSet();
    void RecoNameSet();
    void RecModeSet();
    void IntervalOnlySet();

    // Loads the working record from the published logger information and sets every control.
    void DispHardStatus();
    // Puts the working record's identification number into its box.
    void RecognitionName_INIT();
    // The smallest distance between the two alarms in degrees Fahrenheit.
    static double UPPER_LOWER_MIN_WIDTH_F();

    // What a caller (and a test) may look at.
    SetupMode Mode() const { return mode_; }
    const HardStatus& WorkingRecord() const { return record_; }
    std::optional<double> Reservation() const;
    int SelectedPart() const { return selected_part_; }

  protected:
    // Escape, the close box and ｷｬﾝｾﾙ: refused while OK is sending the settings to the logger or
    // a message of the dialog is up (a logger's exchange can run inside either and let a click
    // through); the dialog goes once they are done.
    void reject() override;

  private:
    // Construction, in RecStartForm.cpp.
    void BuildClockAndName();
    void BuildModeAndInterval();
    void BuildAlarms();
    void BuildAlarmGroup(bool upper);
    void BuildReservation();
    void BuildButtons();
    void SetTabOrder();
    void ShowSingle(SetupMode mode);
    void ShowModal();
    void ClocksetTimer_Timer();
    void ActionCommand_Click(int index);

    // Editing, in RecStartFormEdit.cpp.
    void RecoNameText_Change();
    void ShowInterval();
    void SelectIntervalUnit(int unit);
    void IntervalCombo_Click(int index);
    void ShowAlarms();
    void SetAlarmSwitch(bool upper, bool on);
    void StepAlarm(bool upper, int direction);
    void ReserveCheck_Click(bool ticked);
    void SetUpReservation();
    void StepReservation(int direction);
    void SelectReservationPart(int part);

    struct AlarmControls {
        QGroupBox* frame = nullptr;
        QRadioButton* off = nullptr;
        QRadioButton* on = nullptr;
        QLabel* label = nullptr;
        ArrowPair* arrows = nullptr;
    };

    PanelParts parts_;
    PanelWorkflow& workflow_;
    HardStatus record_;
    SetupMode mode_ = SetupMode::Start;
    double reservation_ = 0;
    int selected_part_ = 0;
    bool confirming_ = false;
    // Messages of this dialog whose boxes are up: the dialog stays until they are answered.
    int messages_up_ = 0;
    // Shows a message over the dialog (counted in messages_up_).
    void Tell(const QString& text);
    bool restoring_name_ = false;

    QTimer* clockset_timer_ = nullptr;
    QGroupBox* clock_set_frame_ = nullptr;
    QLabel* clock_set_label_ = nullptr;
    QGroupBox* reco_name_frame_ = nullptr;
    QLineEdit* reco_name_text_ = nullptr;
    QGroupBox* rec_mode_frame_ = nullptr;
    QRadioButton* one_time_option_ = nullptr;
    QRadioButton* loop_option_ = nullptr;
    QGroupBox* interval_frame_ = nullptr;
    QRadioButton* sec_option_ = nullptr;
    QRadioButton* min_option_ = nullptr;
    QComboBox* interval_combo_ = nullptr;
    QGroupBox* rec_end_date_frame_ = nullptr;
    QLabel* rec_end_date_label_ = nullptr;
    QGroupBox* alarm_frame_ = nullptr;
    AlarmControls alarms_[2];  // 0 upper, 1 lower
    QGroupBox* reserve_frame_ = nullptr;
    QCheckBox* reserve_check_ = nullptr;
    ReserveCheckPicture* reserve_picture_ = nullptr;
    ArrowPair* reserve_arrows_ = nullptr;
    QWidget* command_picture_ = nullptr;
    QPushButton* action_command_[2] = {nullptr, nullptr};
};
