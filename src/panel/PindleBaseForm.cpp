// The operation panel: its controls in twips, its four log-group states, the fold-out row, and
// the clicks forwarded to the panel workflow and the two dialogs.
#include "panel/PindleBaseForm.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPushButton>

#include "app/Frontend.h"
#include "app/LoggerRecord.h"
#include "app/TempModeSetting.h"
#include "app/Twips.h"
#include "panel/PanelWidgets.h"
#include "panel/PindleStatusPicture.h"
#include "panel/RealStartForm.h"
#include "panel/RecStartForm.h"
#include "panel/StatusList.h"
#include "protocol/RealTimeWindow.h"
#include "text/LangageSet.h"

namespace {

// Sizes in twips.
constexpr double kWidth = 7095;
// The two heights differ by 825 twips, which is exactly the settings row's frame height (6135 −
// 5250 − 60). The folded height of 5310 is what remains once the row is hidden.
constexpr double kFoldedHeight = 5310;
constexpr double kOpenHeight = 6135;
constexpr double kPictureWidth = 3975;
constexpr double kPictureHeight = 4335;
// The right-hand column of buttons.
constexpr double kColumnLeft = 4395;
constexpr double kColumnWidth = 2610;
constexpr double kButtonInset = 135;
// 2610 − 2 × 135 = 2340 twips, so each log and real-time button leaves 135 twips of its frame
// showing on both sides.
constexpr double kButtonWidth = kColumnWidth - 2 * kButtonInset;
// The settings row: four buttons, 1550 × 495, at 160 from the row's top.
constexpr double kRowTop = 5250;
constexpr double kRowButtonTop = 160;
// The lefts step by 1680 twips, a button's 1550 plus a 130 gap. The last button ends at 5160 +
// 1550 = 6710, inside the panel's 7095.
constexpr double kRowButtonLefts[4] = {120, 1800, 3480, 5160};
constexpr double kRowButtonWidth = 1550;
constexpr double kRowButtonHeight = 495;

// Qt's parent–child ownership puts the button under parent, so the caller never deletes it. The
// object name is what the widget can later be found by.
QPushButton* NewButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QGroupBox* NewFrame(QWidget* parent, const QString& name, const QString& title) {
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(name);
    return frame;
}

}  // namespace

// The build steps must run before the refresh because the refresh writes into status_picture_,
// interval_command_ and the log and real-time controls they create.
PindleBaseForm::PindleBaseForm(const PanelParts& parts, PanelWorkflow& workflow, QWidget* parent)
    : QWidget(parent), parts_(parts), workflow_(workflow) {
    setObjectName(QStringLiteral("PindleBaseForm"));
    setWindowTitle(MessageText(20));  // "Varnel操作ﾊﾟﾈﾙ"
    setAccessibleName(MessageText(20));
    BuildStatusGroup();
    BuildCommandGroups();
    BuildSettingRow();
    // The panel starts open, and the refresh comes after this call. That way a log state whose
    // controls say fold_row can still fold the row on the first refresh.
    Open();
    UpdatePindleInfomation();
    // A change of the temperature unit (ﾂｰﾙ → 設定) shows the alarms in the new unit at once,
    // not only once the logger is read again.
    connect(&parts_.temp_unit, &TempModeSetting::TempModeChanged, this,
            [this] { UpdatePindleInfomation(); });
}

void PindleBaseForm::BuildStatusGroup() {
    status_frame_ = NewFrame(this, QStringLiteral("PindleStatusFrame"), MessageText(19));
    // The frame is 3975 + 240 = 4215 twips wide and the picture sits at left 120, so 120 twips of
    // frame show on each side of it.
    PlaceTwips(status_frame_, 90, 45, kPictureWidth + 240, 5160);
    status_picture_ = new PindleStatusPicture(status_frame_);
    status_picture_->setObjectName(QStringLiteral("PindleStatusPicture"));
    PlaceTwips(status_picture_, 120, 285, kPictureWidth, kPictureHeight);
    info_command_ = NewButton(status_frame_, QStringLiteral("PindleInfoCommand"), MessageText(86));
    // The button is right-aligned with the picture: left = 120 + 3975 − 1500 = 2595, so its right
    // edge is 4095, the picture's right edge. Its top is 285 + 4335 + 45 = 4665, 45 twips under
    // the picture.
    PlaceTwips(info_command_, 120 + kPictureWidth - 1500, 285 + kPictureHeight + 45, 1500, 405);
    connect(info_command_, &QPushButton::clicked, this, [this] { workflow_.UpdateInformation(); });
}

void PindleBaseForm::BuildCommandGroups() {
    logo_ = new LogoPicture(this);
    logo_->setObjectName(QStringLiteral("LogoPicture"));
    // The column stacks with 90-twip gaps: logo 90–750, log frame 840–2880, real-time frame
    // 2970–4170. The settings button sits lower, at 4680–5130.
    PlaceTwips(logo_, kColumnLeft, 90, kColumnWidth, 660);

    log_frame_ = NewFrame(this, QStringLiteral("LogFrame"), MessageText(67));  // "ログ"
    PlaceTwips(log_frame_, kColumnLeft, 840, kColumnWidth, 2040);
    log_command_[0] = NewButton(log_frame_, QStringLiteral("LogCommand0"), MessageText(82));
    PlaceTwips(log_command_[0], kButtonInset, 330, kButtonWidth, 690);
    log_command_[1] = NewButton(log_frame_, QStringLiteral("LogCommand1"), MessageText(42));
    PlaceTwips(log_command_[1], kButtonInset, 1170, kButtonWidth, 690);
    // The start button goes through LogCommand0_Click, which branches on the workflow's decision.
    // The second button goes straight to the workflow, and ApplyLogGroup sets its caption for the
    // current state.
    connect(log_command_[0], &QPushButton::clicked, this, [this] { LogCommand0_Click(); });
    connect(log_command_[1], &QPushButton::clicked, this, [this] { workflow_.StopOrDownload(); });

    real_frame_ = NewFrame(this, QStringLiteral("RealFrame"), MessageText(62));  // "リアルタイム"
    PlaceTwips(real_frame_, kColumnLeft, 2970, kColumnWidth, 1200);
    real_command_ = NewButton(real_frame_, QStringLiteral("RealCommand"), MessageText(103));
    PlaceTwips(real_command_, kButtonInset, 330, kButtonWidth, 690);
    connect(real_command_, &QPushButton::clicked, this, [this] { RealCommand_Click(); });

    setting_command_ = NewButton(this, QStringLiteral("SettingCommand"), MessageText(8));
    PlaceTwips(setting_command_, kColumnLeft, 4680, kColumnWidth, 450);
    connect(setting_command_, &QPushButton::clicked, this, [this] { SettingCommand_Click(); });
}

void PindleBaseForm::BuildSettingRow() {
    // The row's frame has no title. Its height is 6135 − 5250 − 60 = 825 twips, so it ends 60
    // twips above the open panel's bottom.
    setting_frame_ = NewFrame(this, QStringLiteral("SettingFrame"), QString());
    PlaceTwips(setting_frame_, 0, kRowTop, kWidth, kOpenHeight - kRowTop - 60);
    // Each entry ties a member pointer to its object name and caption key. The loop below fills
    // those pointers, so the connects after it must stay after it.
    const struct {
        QPushButton** button;
        const char* name;
        int caption;
    } row[] = {
        {&clock_set_command_, "ClockSetCommand", 91},          // "時計設定"
        {&reco_name_set_command_, "RecoNameSetCommand", 111},  // "識別番号設定"
        {&rec_mode_set_command_, "RecModeSetCommand", 78},     // "記録モード設定"
        {&interval_command_, "IntervalCommand", 126},          // "記録間隔設定"
    };
    // The index also reads kRowButtonLefts, so row and kRowButtonLefts must keep the same length
    // of four.
    for (std::size_t i = 0; i < std::size(row); ++i) {
        *row[i].button = NewButton(setting_frame_, QString::fromLatin1(row[i].name),
                                   MessageText(row[i].caption));
        PlaceTwips(*row[i].button, kRowButtonLefts[i], kRowButtonTop, kRowButtonWidth,
                   kRowButtonHeight);
    }
    // open_single takes a RecStartForm member and returns a slot that builds a new setup dialog on
    // every click and calls that member on it. For example, the clock button runs ClockSet, that
    // is ShowSingle(SetupMode::Clock). Each dialog deletes itself on close through
    // WA_DeleteOnClose.
    const auto open_single = [this](void (RecStartForm::*single_form)()) {
        return [this, single_form] { (NewSetupForm()->*single_form)(); };
    };
    connect(clock_set_command_, &QPushButton::clicked, this, open_single(&RecStartForm::ClockSet));
    connect(reco_name_set_command_, &QPushButton::clicked, this,
            open_single(&RecStartForm::RecoNameSet));
    connect(rec_mode_set_command_, &QPushButton::clicked, this,
            open_single(&RecStartForm::RecModeSet));
    connect(interval_command_, &QPushButton::clicked, this,
            open_single(&RecStartForm::IntervalOnlySet));
}

// The workflow's view picks what the picture shows: a word for the not-connected and real-time
// states, the status list otherwise. After that, the real-time group and the log group are applied
// in every case.
void PindleBaseForm::UpdatePindleInfomation() {
    const PanelView view = workflow_.View();
    switch (view.word) {
        case PanelView::Word::NotConnected:
            status_picture_->ShowWord(MessageText(MessageId::NotConnected), Qt::black);
            break;
        case PanelView::Word::RealTimeRunning:
            status_picture_->ShowWord(MessageText(65), QColor(255, 0, 0));  // "リアルタイム測定中"
            break;
        case PanelView::Word::None:
            status_picture_->ShowLines(
                BuildStatusList(parts_.record.GetHardStatus(), parts_.temp_unit.GetTempMode()));
            // The interval button is only updated when the list is shown. In the two word states
            // it keeps whatever enabled state it had before.
            interval_command_->setEnabled(view.interval_enabled);
            break;
    }
    // The log group comes last because its state may fold the row. An Unchanged state in either
    // group leaves those controls exactly as they were.
    ApplyRealGroup(view.real);
    ApplyLogGroup(view.log);
}

// ControlsFor turns one state into six enabled flags and captions plus a fold flag. Unchanged
// returns before any of them is touched.
void PindleBaseForm::ApplyLogGroup(LogGroupState state) {
    if (state == LogGroupState::Unchanged) {
        return;
    }
    const LogGroupControls c = PanelRules::ControlsFor(state);
    log_command_[0]->setEnabled(c.start_enabled);
    log_command_[1]->setText(MessageText(c.stop_caption_key));
    log_command_[1]->setEnabled(c.stop_enabled);
    info_command_->setEnabled(c.info_enabled);
    log_frame_->setEnabled(c.frame_enabled);
    setting_command_->setEnabled(c.settings_enabled);
    // This step can only fold the row. A state without fold_row leaves the row open or folded as
    // the user left it.
    if (c.fold_row) {
        Fold();
    }
}

void PindleBaseForm::ApplyRealGroup(RealGroupState state) {
    switch (state) {
        case RealGroupState::Enabled:
            FormSet_Real_Enabled(true);
            break;
        case RealGroupState::Disabled:
            FormSet_Real_Enabled(false);
            break;
        case RealGroupState::Running:
            FormSet_Real_Recoding();
            break;
        case RealGroupState::Unchanged:
            break;
    }
}

// The public state setters all pass through ApplyLogGroup, so they use the same table as the
// refresh from the workflow's view.
void PindleBaseForm::FormSet_Log_Disabled() {
    ApplyLogGroup(LogGroupState::Disabled);
}

void PindleBaseForm::FormSet_Log_RecStopping() {
    ApplyLogGroup(LogGroupState::RecStopping);
}

void PindleBaseForm::FormSet_Log_Recording() {
    ApplyLogGroup(LogGroupState::Recording);
}

void PindleBaseForm::FormSet_Log_Reserving() {
    ApplyLogGroup(LogGroupState::Reserving);
}

// The title and caption are reset here as well, because FormSet_Real_Recoding may have switched
// the caption to the stop text.
void PindleBaseForm::FormSet_Real_Enabled(bool enabled) {
    real_frame_->setTitle(MessageText(62));    // "リアルタイム"
    real_command_->setText(MessageText(103));  // "測定開始"
    real_frame_->setEnabled(enabled);
    real_command_->setEnabled(enabled);
}

// While measuring, the frame and button are always enabled. That keeps the click that ends the
// measurement through RealCommand_Click available.
void PindleBaseForm::FormSet_Real_Recoding() {
    real_frame_->setTitle(MessageText(62));
    real_command_->setText(MessageText(105));  // "測定終了"
    real_frame_->setEnabled(true);
    real_command_->setEnabled(true);
}

// setFixedSize fixes both dimensions, so the panel cannot be resized by hand. The settings button
// then offers the opposite action in both its caption and its accessible name.
void PindleBaseForm::Fold() {
    folded_ = true;
    setFixedSize(Twips::ToPixels(kWidth, kFoldedHeight));
    setting_command_->setText(MessageText(8));              // "▼　各種設定　▼"
    setting_command_->setAccessibleName(MessageText(256));  // "各種設定を開く"
    setting_frame_->hide();
    // An MDI sub-window does not follow its child's new fixed size by itself, so it is resized to
    // fit. When there is no sub-window parent, only the panel changes size.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->adjustSize();
    }
}

void PindleBaseForm::Open() {
    folded_ = false;
    setFixedSize(Twips::ToPixels(kWidth, kOpenHeight));
    setting_command_->setText(MessageText(6));              // "▲　各種設定　▲"
    setting_command_->setAccessibleName(MessageText(257));  // "各種設定を閉じる"
    setting_frame_->show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->adjustSize();
    }
}

// Focus goes to the row's first button when the row opens, and to the info button when it folds,
// so it never rests on a button inside the hidden frame.
void PindleBaseForm::SettingCommand_Click() {
    if (folded_) {
        Open();
        clock_set_command_->setFocus();
    } else {
        Fold();
        info_command_->setFocus();
    }
}

// Of the three outcomes, only OpenSetup opens a dialog. A refusal without a message key shows
// nothing, and Downloading needs no action here.
void PindleBaseForm::LogCommand0_Click() {
    const PanelWorkflow::StartDecision decision = workflow_.StartSequence();
    switch (decision.kind) {
        case PanelWorkflow::StartDecision::Kind::OpenSetup:
            NewSetupForm()->ShowFullForm();
            break;
        case PanelWorkflow::StartDecision::Kind::Refused:
            if (decision.message) {
                parts_.frontend.ShowMessage(MessageText(*decision.message));
            }
            break;
        case PanelWorkflow::StartDecision::Kind::Downloading:
            break;
    }
}

// The same button both starts and ends: if a real-time window already exists, the click ends its
// measurement and no dialog opens.
void PindleBaseForm::RealCommand_Click() {
    if (RealTimeWindow* running = parts_.measuring.RealDataForm()) {
        running->RealEnd();
        return;
    }
    QWidget* main_window = window();
    QWidget* centre = main_window;
    // The dialog is centred over the main window's central widget when the top-level window is a
    // QMainWindow that has one. Otherwise it is centred over the top-level window itself.
    if (auto* main = qobject_cast<QMainWindow*>(main_window); main && main->centralWidget()) {
        centre = main->centralWidget();
    }
    // The std::function is copied into the dialog here, so a later change to open_real_time_window
    // does not reach a dialog that is already open. The dialog deletes itself on close.
    auto* form = new RealStartForm(parts_.record, centre, open_real_time_window, main_window);
    form->ShowModal();
}

// Each call builds a new dialog parented to the top-level window. Callers keep no pointer to it,
// because WA_DeleteOnClose frees it when it closes.
RecStartForm* PindleBaseForm::NewSetupForm() {
    return new RecStartForm(parts_, workflow_, window());
}

// Until SetClosingForGood is called, the close box only hides. The panel and its state survive and
// can be shown again.
void PindleBaseForm::closeEvent(QCloseEvent* event) {
    if (closing_for_good_) {
        event->accept();
        return;
    }
    event->ignore();
    // In an MDI area the sub-window is hidden rather than the panel, so no empty sub-window frame
    // is left behind.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->hide();
    } else {
        hide();
    }
}
