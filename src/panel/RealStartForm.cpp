// The real-time start dialog: unit options, interval list, the 500,000-sample note, start and
// cancel.
#include "panel/RealStartForm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "app/LoggerRecord.h"
#include "app/Twips.h"
#include "panel/PanelWidgets.h"
#include "panel/RecordSetupRules.h"
#include "text/LangageSet.h"

// The minimum interval is read from the record's status once, here, so the list reflects the
// logger as it was when the dialog opened.
RealStartForm::RealStartForm(const LoggerRecord& record, QWidget* centre_over,
                             std::function<void(const QString&)> open_real_time_window,
                             QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      choice_(RecordSetupRules::MinimumIntervalSeconds(record.GetHardStatus())),
      centre_over_(centre_over),
      open_real_time_window_(std::move(open_real_time_window)) {
    setObjectName(QStringLiteral("RealStartForm"));
    // With this attribute, every close() ends in the dialog's deletion, so nothing may touch it
    // after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(MessageText(64));  // "リアルタイム測定"
    if (parent != nullptr) {
        setWindowIcon(parent->window()->windowIcon());
    }
    // The dialog is fixed at 5040 × 2115 twips.
    setFixedSize(Twips::ToPixels(5040, 2115));
    BuildControls();
    ShowInterval();
}

void RealStartForm::BuildControls() {
    interval_frame_ = new QGroupBox(MessageText(84), this);  // "記録間隔"
    interval_frame_->setObjectName(QStringLiteral("IntervalFrame"));
    PlaceTwips(interval_frame_, 90, 60, 4860, 900);
    sec_option_ = new QRadioButton(StatusWord(0), interval_frame_);  // "秒"
    sec_option_->setObjectName(QStringLiteral("IntervalUnitSecOption"));
    PlaceTwips(sec_option_, 240, 360, 720, 330);
    min_option_ = new QRadioButton(StatusWord(1), interval_frame_);  // "分"
    min_option_->setObjectName(QStringLiteral("IntervalUnitMinOption"));
    PlaceTwips(min_option_, 1080, 360, 720, 330);
    interval_combo_ = new QComboBox(interval_frame_);
    interval_combo_->setObjectName(QStringLiteral("IntervalCombo"));
    interval_combo_->setAccessibleName(MessageText(84));
    interval_combo_->setMaxVisibleItems(12);
    PlaceTwips(interval_combo_, 2040, 330, 1800, 390);

    mess_label_ = new QLabel(MessageText(125), this);  // "※リアルタイム測定は50万点で…"
    mess_label_->setObjectName(QStringLiteral("MessLabel"));
    PlaceTwips(mess_label_, 150, 1050, 4800, 330);

    // Index 0 is the start button, which is also the default for Enter. Index 1 is the other
    // button. Finish receives true for the first and false for the second.
    for (int i = 0; i < 2; ++i) {
        action_command_[i] = new QPushButton(MessageText(i == 0 ? 103 : 38), this);
        action_command_[i]->setObjectName(QStringLiteral("ActionCommand%1").arg(i));
        PlaceTwips(action_command_[i], i == 0 ? 2310 : 3660, 1500, 1230, 420);
    }
    action_command_[0]->setDefault(true);

    // The unit options act when they become checked, by mouse, keys or a screen reader alike.
    for (QRadioButton* option : {sec_option_, min_option_}) {
        const int unit =
            option == min_option_ ? RecordSetupRules::kMinutes : RecordSetupRules::kSeconds;
        // Only the newly checked option acts. The toggled(false) of the option being unchecked is
        // ignored, so one switch runs SelectUnit just once.
        connect(option, &QRadioButton::toggled, this, [this, unit](bool checked) {
            if (checked) {
                choice_.SelectUnit(unit);
                ShowInterval();
            }
        });
    }
    connect(action_command_[0], &QPushButton::clicked, this, [this] { Finish(true); });
    connect(action_command_[1], &QPushButton::clicked, this, [this] { Finish(false); });
}

void RealStartForm::ShowInterval() {
    // The option is checked with its signals blocked. Otherwise toggled(true) would call
    // SelectUnit and ShowInterval again from inside ShowInterval.
    QRadioButton* option = choice_.Unit() == RecordSetupRules::kMinutes ? min_option_ : sec_option_;
    {
        const QSignalBlocker quiet(option);
        option->setChecked(true);
    }
    // The list is cleared and refilled for the current unit. If SelectedIndex gives −1,
    // setCurrentIndex leaves no entry selected.
    interval_combo_->clear();
    interval_combo_->addItems(choice_.Entries());
    interval_combo_->setCurrentIndex(choice_.SelectedIndex());
}

// The text and the function are read before close(), so the code after close() uses none of the
// dialog's members.
void RealStartForm::Finish(bool start) {
    const QString interval_text = interval_combo_->currentText();
    const auto open = open_real_time_window_;
    close();
    // Cancelling, or having no function set, closes the dialog without opening anything.
    if (start && open) {
        open(interval_text);
    }
}

void RealStartForm::ShowModal() {
    setWindowModality(Qt::ApplicationModal);
    // The window's frame is known only once it is shown: centred before, and again after.
    CentreOverClientArea();
    show();
    CentreOverClientArea();
    activateWindow();
}

// The dialog is moved so its frame's centre lands on the widget's global centre. Example: centre
// (800, 500) with a 300 × 150 frame gives an offset of (149, 74), so the top-left goes to (651,
// 426).
void RealStartForm::CentreOverClientArea() {
    // centre_over_ is a QPointer. If that widget has been destroyed, it reads null and the dialog
    // stays where it is.
    if (!centre_over_) {
        return;
    }
    const QPoint centre = centre_over_->mapToGlobal(centre_over_->rect().center());
    const QRect frame = frameGeometry();
    move(centre - (frame.center() - frame.topLeft()));
}
