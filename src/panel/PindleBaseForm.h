// PindleBaseForm: the operation panel, the main window's fixed-size child: the logger's status
// list, the buttons that act on it through PanelWorkflow, and a fold-out row of single settings.
#pragma once

#include <QWidget>
#include <functional>

#include "panel/PanelParts.h"
#include "panel/PanelWorkflow.h"

class PindleStatusPicture;
class QGroupBox;
class LogoPicture;
class QPushButton;
class RecStartForm;

class PindleBaseForm final : public QWidget {
    Q_OBJECT

  public:
    PindleBaseForm(const PanelParts& parts, PanelWorkflow& workflow, QWidget* parent = nullptr);

    // Refreshes the whole panel from the connection, the real-time window and the published
    // logger information.
    void UpdatePindleInfomation();

    // The log group's four states.
    void FormSet_Log_Disabled();
    void FormSet_Log_RecStopping();
    void FormSet_Log_Recording();
    void FormSet_Log_Reserving();
    // The real-time group idle (usable or not), or measuring.
    void FormSet_Real_Enabled(bool enabled);
    void FormSet_Real_Recoding();

    // From now on the close box closes the panel for good (the program ends).
    void SetClosingForGood() { closing_for_good_ = true; }
    // True while the settings row is folded away.
    bool Folded() const { return folded_; }

    // Opens a real-time data window measuring at the interval text ("10秒", "5分"); set by the
    // main window. The real-time start dialog calls it.
    std::function<void(const QString& interval_text)> open_real_time_window;

  protected:
    // The close box only hides the panel (its sub-window when it has one).
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildStatusGroup();
    void BuildCommandGroups();
    void BuildSettingRow();
    void ApplyLogGroup(LogGroupState state);
    void ApplyRealGroup(RealGroupState state);
    void Fold();
    void Open();

    void SettingCommand_Click();
    void LogCommand0_Click();
    void RealCommand_Click();
    // A setup dialog over the main window; shown modally by the caller.
    RecStartForm* NewSetupForm();

    PanelParts parts_;
    PanelWorkflow& workflow_;
    bool folded_ = false;
    bool closing_for_good_ = false;

    QGroupBox* status_frame_ = nullptr;
    PindleStatusPicture* status_picture_ = nullptr;
    QPushButton* info_command_ = nullptr;
    LogoPicture* logo_ = nullptr;
    QGroupBox* log_frame_ = nullptr;
    QPushButton* log_command_[2] = {nullptr, nullptr};
    QGroupBox* real_frame_ = nullptr;
    QPushButton* real_command_ = nullptr;
    QPushButton* setting_command_ = nullptr;
    QGroupBox* setting_frame_ = nullptr;
    QPushButton* clock_set_command_ = nullptr;
    QPushButton* reco_name_set_command_ = nullptr;
    QPushButton* rec_mode_set_command_ = nullptr;
    QPushButton* interval_command_ = nullptr;
};
