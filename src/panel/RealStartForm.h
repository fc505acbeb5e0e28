// RealStartForm: the small modal dialog that chooses a real-time measurement's interval; start
// hands the list's text ("10秒", "5分") to the function that opens the real-time window.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

#include "panel/RealStartChoice.h"

class LoggerRecord;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class RealStartForm final : public QDialog {
    Q_OBJECT

  public:
    // centre_over: the main window's client area, over which the dialog is centred.
    RealStartForm(const LoggerRecord& record, QWidget* centre_over,
                  std::function<void(const QString& interval_text)> open_real_time_window,
                  QWidget* parent = nullptr);

    // Shows the dialog modally (without blocking the caller) and destroys it when it closes.
    void ShowModal();

  private:
    void BuildControls();
    // Puts the dialog's centre on the centre of the main window's client area.
    void CentreOverClientArea();
    // Selects the unit's option, fills the list and selects the entry of the interval number.
    void ShowInterval();
    // Either button: read the list's text, close; start opens the measurement's window.
    void Finish(bool start);

    RealStartChoice choice_;
    QPointer<QWidget> centre_over_;
    std::function<void(const QString&)> open_real_time_window_;

    QGroupBox* interval_frame_ = nullptr;
    QRadioButton* sec_option_ = nullptr;
    QRadioButton* min_option_ = nullptr;
    QComboBox* interval_combo_ = nullptr;
    QLabel* mess_label_ = nullptr;
    QPushButton* action_command_[2] = {nullptr, nullptr};
};
