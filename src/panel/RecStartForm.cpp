// The recording setup dialog's controls and their places (in twips), its full and single-setting
// forms, the clock timer, and OK and Cancel.
#include "panel/RecStartForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include "app/Frontend.h"
#include "app/LoggerRecord.h"
#include "app/TempModeSetting.h"
#include "app/Twips.h"
#include "panel/PanelWidgets.h"
#include "panel/RecordSetupRules.h"
#include "panel/ReserveCheckPicture.h"
#include "panel/SetupFormView.h"
#include "platform/Clock.h"
#include "text/LangageSet.h"

namespace {

// Each rectangle holds a left, top, width and height in twips, and is passed to PlaceTwips as they
// stand.
struct TwipsRect {
    double left, top, width, height;
};

// The full form, 7380 × 3615: clock, identification number, record mode and interval on the
// left; reservation, alarms and the buttons on the right. Every left-hand group also fits the
// single-setting form's width of 3780.
constexpr double kFullWidth = 7380;
constexpr double kFullHeight = 3615;
// The left column is the clock (90–2190) beside the name (2250–3330), then mode (840–1470) and
// interval (1530–3150) below. The right column runs from 3390 to 7290, 90 twips short of the full
// width.
constexpr TwipsRect kClockFrame{90, 60, 2100, 720};
constexpr TwipsRect kNameFrame{2250, 60, 1080, 720};
constexpr TwipsRect kModeFrame{90, 840, 3240, 630};
constexpr TwipsRect kIntervalFrame{90, 1530, 3240, 1620};
constexpr TwipsRect kReserveFrame{3390, 60, 3900, 1140};
constexpr TwipsRect kAlarmFrame{3390, 1260, 3900, 1620};
// The buttons' strip spans 3780–7290 across and 2970–3510 down. ShowSingle moves it in the
// single-setting form.
constexpr TwipsRect kCommandPicture{3780, 2970, 3510, 540};

void Place(QWidget* widget, const TwipsRect& r) {
    PlaceTwips(widget, r.left, r.top, r.width, r.height);
}

// The name is taken as Latin-1, matching the plain ASCII names passed in.
QGroupBox* NewFrame(QWidget* parent, const char* name, const QString& title) {
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(QString::fromLatin1(name));
    return frame;
}

QRadioButton* NewOption(QWidget* parent, const QString& name, const QString& caption) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    return option;
}

// Selects the whole identification number whenever its box gets the focus.
class SelectAllOnFocus final : public QObject {
  public:
    using QObject::QObject;

  protected:
    // selectAll is deferred to the next turn of the event loop, after the focus change and any
    // click that places the cursor have been handled. Selecting at once could be undone by them.
    // The event itself is never consumed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
                QTimer::singleShot(0, edit, &QLineEdit::selectAll);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

// The clock timer is created last. Its first tick runs straight away, so both labels show text
// before the first 10 ms timeout.
RecStartForm::RecStartForm(const PanelParts& parts, PanelWorkflow& workflow, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      parts_(parts),
      workflow_(workflow) {
    setObjectName(QStringLiteral("RecStartForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (parent != nullptr) {
        setWindowIcon(parent->window()->windowIcon());
    }
    setWindowTitle(SetupFormView::Title(SetupMode::Start));
    setFixedSize(Twips::ToPixels(kFullWidth, kFullHeight));
    BuildClockAndName();
    BuildModeAndInterval();
    BuildAlarms();
    BuildReservation();
    BuildButtons();
    DispHardStatus();

    clockset_timer_ = new QTimer(this);
    clockset_timer_->setObjectName(QStringLiteral("ClocksetTimer"));
    connect(clockset_timer_, &QTimer::timeout, this, [this] { ClocksetTimer_Timer(); });
    ClocksetTimer_Timer();
    // At 10 ms the clock and end-date labels are refreshed up to 100 times a second.
    clockset_timer_->start(10);
}

void RecStartForm::BuildClockAndName() {
    clock_set_frame_ = NewFrame(this, "ClockSetFrame", InfoFieldLabel(19));  // "時計"
    Place(clock_set_frame_, kClockFrame);
    clock_set_label_ = new QLabel(clock_set_frame_);
    clock_set_label_->setObjectName(QStringLiteral("ClockSetLabel"));
    clock_set_label_->setAccessibleName(InfoFieldLabel(19));
    clock_set_label_->setAlignment(Qt::AlignCenter);
    PlaceTwips(clock_set_label_, 60, 270, kClockFrame.width - 120, 375);

    reco_name_frame_ = NewFrame(this, "RecoNameFrame", InfoFieldLabel(0));  // "識別番号"
    Place(reco_name_frame_, kNameFrame);
    reco_name_text_ = new QLineEdit(reco_name_frame_);
    reco_name_text_->setObjectName(QStringLiteral("RecoNameText"));
    reco_name_text_->setAccessibleName(InfoFieldLabel(0));
    // The identification number takes at most four characters.
    reco_name_text_->setMaxLength(4);
    reco_name_text_->setFont(PanelFont(font(), 9.75));
    // The filter is parented to the line edit, so it is deleted along with it.
    reco_name_text_->installEventFilter(new SelectAllOnFocus(reco_name_text_));
    PlaceTwips(reco_name_text_, 150, 285, kNameFrame.width - 300, 360);
    connect(reco_name_text_, &QLineEdit::textChanged, this, [this] { RecoNameText_Change(); });
}

void RecStartForm::BuildModeAndInterval() {
    rec_mode_frame_ = NewFrame(this, "RecModeFrame", InfoFieldLabel(10));  // "記録モード"
    Place(rec_mode_frame_, kModeFrame);
    one_time_option_ =
        NewOption(rec_mode_frame_, QStringLiteral("RecModeOneTimeOption"), StatusWord(kOneTime));
    PlaceTwips(one_time_option_, 180, 270, 1440, 300);
    loop_option_ =
        NewOption(rec_mode_frame_, QStringLiteral("RecModelLoopOption"), StatusWord(kLoop));
    PlaceTwips(loop_option_, 1740, 270, 1440, 300);
    // Options act when they become checked, by mouse, keys or a screen reader alike.
    connect(one_time_option_, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) {
            // The mode options write straight into record_. The unchecked side's toggled(false) is
            // ignored.
            record_[HardStatusField::RecordModeSetting] = FieldValue::Integer(kOneTime);
        }
    });
    connect(loop_option_, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) {
            record_[HardStatusField::RecordModeSetting] = FieldValue::Integer(kLoop);
        }
    });

    interval_frame_ = NewFrame(this, "IntervalFrame", InfoFieldLabel(3));  // "記録間隔"
    Place(interval_frame_, kIntervalFrame);
    sec_option_ = NewOption(interval_frame_, QStringLiteral("IntervalUnitSecOption"),
                            StatusWord(RecordSetupRules::kSeconds));
    PlaceTwips(sec_option_, 180, 330, 660, 300);
    min_option_ = NewOption(interval_frame_, QStringLiteral("IntervalUnitMinOption"),
                            StatusWord(RecordSetupRules::kMinutes));
    PlaceTwips(min_option_, 900, 330, 660, 300);
    interval_combo_ = new QComboBox(interval_frame_);
    interval_combo_->setObjectName(QStringLiteral("IntervalCombo"));
    interval_combo_->setAccessibleName(InfoFieldLabel(3));
    interval_combo_->setMaxVisibleItems(12);
    PlaceTwips(interval_combo_, 1680, 285, 1440, 390);
    rec_end_date_frame_ = NewFrame(interval_frame_, "RecEndDateFrame", MessageText(122));
    // The nested frame is 3240 − 360 = 2880 twips wide. Its label, at left 60 and 2760 wide, ends
    // 60 twips short of the frame's right edge.
    PlaceTwips(rec_end_date_frame_, 180, 780, kIntervalFrame.width - 360, 720);
    rec_end_date_label_ = new QLabel(rec_end_date_frame_);
    rec_end_date_label_->setObjectName(QStringLiteral("RecEndDateLabel"));
    rec_end_date_label_->setAccessibleName(MessageText(122));  // "(15,000点日時)"
    rec_end_date_label_->setAlignment(Qt::AlignCenter);
    PlaceTwips(rec_end_date_label_, 60, 270, kIntervalFrame.width - 480, 375);
    connect(sec_option_, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) {
            SelectIntervalUnit(RecordSetupRules::kSeconds);
        }
    });
    connect(min_option_, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) {
            SelectIntervalUnit(RecordSetupRules::kMinutes);
        }
    });
    // currentIndexChanged also fires when the list is changed from code, for example by clear() or
    // addItems(), so IntervalCombo_Click sees those changes too.
    connect(interval_combo_, &QComboBox::currentIndexChanged, this,
            [this](int index) { IntervalCombo_Click(index); });
}

void RecStartForm::BuildAlarms() {
    alarm_frame_ = NewFrame(this, "AlarmFrame", InfoFieldLabel(11));  // "アラーム"
    Place(alarm_frame_, kAlarmFrame);
    BuildAlarmGroup(true);
    BuildAlarmGroup(false);
}

void RecStartForm::BuildAlarmGroup(bool upper) {
    // alarms_[0] is always the upper alarm and alarms_[1] the lower one. SetTabOrder and
    // ActionCommand_Click rely on that order.
    AlarmControls& c = alarms_[upper ? 0 : 1];
    const QString part = upper ? QStringLiteral("Upper") : QStringLiteral("Lower");
    c.frame = new QGroupBox(InfoFieldLabel(upper ? 12 : 13), alarm_frame_);  // "上限温度"
    c.frame->setObjectName(QStringLiteral("Alarm%1Frame").arg(part));
    // Each group is 1845 wide: the upper one spans 90–1935 and the lower one 1995–3840, leaving 60
    // twips between them and 60 before the frame's 3900 edge.
    PlaceTwips(c.frame, upper ? 90 : 1995, 255, 1845, 1260);
    c.off = NewOption(c.frame, QStringLiteral("Alarm%1OffOption").arg(part), StatusWord(kAlarmOff));
    PlaceTwips(c.off, 90, 285, 870, 300);
    c.on = NewOption(c.frame, QStringLiteral("Alarm%1OnOption").arg(part), StatusWord(kAlarmOn));
    PlaceTwips(c.on, 1005, 285, 750, 300);
    c.label = new QLabel(c.frame);
    c.label->setObjectName(QStringLiteral("Alarm%1Label").arg(part));
    c.label->setAccessibleName(InfoFieldLabel(upper ? 14 : 15));  // "アラーム上限温度"
    c.label->setFrameShape(QFrame::Panel);
    c.label->setFrameShadow(QFrame::Sunken);
    c.label->setAlignment(Qt::AlignCenter);
    PlaceTwips(c.label, 90, 705, 1335, 390);
    c.arrows = new ArrowPair(c.frame);
    c.arrows->setObjectName(QStringLiteral("Alarm%1VScroll").arg(part));
    // "上限温度を上げる", "上限温度を下げる"; "下限温度を…"
    c.arrows->SetAccessibleNames(InfoFieldLabel(upper ? 14 : 15), MessageText(upper ? 250 : 252),
                                 MessageText(upper ? 251 : 253));
    PlaceTwips(c.arrows, 1485, 705, 255, 390);
    // Each option calls SetAlarmSwitch only once it is checked, with upper telling which alarm to
    // switch.
    connect(c.off, &QRadioButton::toggled, this, [this, upper](bool checked) {
        if (checked) {
            SetAlarmSwitch(upper, false);
        }
    });
    connect(c.on, &QRadioButton::toggled, this, [this, upper](bool checked) {
        if (checked) {
            SetAlarmSwitch(upper, true);
        }
    });
    // The step direction from the arrow pair is passed unchanged to StepAlarm for this group's
    // alarm.
    connect(c.arrows, &ArrowPair::Stepped, this,
            [this, upper](int direction) { StepAlarm(upper, direction); });
}

void RecStartForm::BuildReservation() {
    reserve_frame_ = NewFrame(this, "ReserveFrame", InfoFieldLabel(20));  // "予約"
    Place(reserve_frame_, kReserveFrame);
    reserve_check_ = new QCheckBox(MessageText(83), reserve_frame_);  // "記録開始日時を予約する"
    reserve_check_->setObjectName(QStringLiteral("ReserveCheck"));
    PlaceTwips(reserve_check_, 180, 270, kReserveFrame.width - 360, 330);
    reserve_picture_ = new ReserveCheckPicture(reserve_frame_);
    reserve_picture_->setObjectName(QStringLiteral("ReserveCheckPicture"));
    PlaceTwips(reserve_picture_, 180, 660, 3240, 375);
    reserve_arrows_ = new ArrowPair(reserve_frame_);
    reserve_arrows_->setObjectName(QStringLiteral("ReserveDateVScroll"));
    reserve_arrows_->SetAccessibleNames(InfoFieldLabel(17), MessageText(254), MessageText(255));
    PlaceTwips(reserve_arrows_, 3450, 660, 270, 375);
    // toggled also fires when the box is set from code, so ReserveCheck_Click runs for those
    // changes as well as for clicks.
    connect(reserve_check_, &QCheckBox::toggled, this,
            [this](bool ticked) { ReserveCheck_Click(ticked); });
    connect(reserve_picture_, &ReserveCheckPicture::PartPressed, this,
            [this](int part) { SelectReservationPart(part); });
    connect(reserve_arrows_, &ArrowPair::Stepped, this,
            [this](int direction) { StepReservation(direction); });
}

void RecStartForm::BuildButtons() {
    command_picture_ = new QWidget(this);
    command_picture_->setObjectName(QStringLiteral("CommandPicture"));
    Place(command_picture_, kCommandPicture);
    for (int i = 0; i < 2; ++i) {
        action_command_[i] = new QPushButton(MessageText(i == 0 ? 81 : 38), command_picture_);
        action_command_[i]->setObjectName(QStringLiteral("ActionCommand%1").arg(i));
        PlaceTwips(action_command_[i], i == 0 ? 525 : 1815, 60, 1170, 420);
        connect(action_command_[i], &QPushButton::clicked, this,
                [this, i] { ActionCommand_Click(i); });
    }
    action_command_[0]->setDefault(true);
    // The tab order is set last, because its chain includes the two buttons created just above.
    SetTabOrder();
}

// The order is set pair by pair along the chain: A→B, then B→C, and so on. Each arrow pair joins
// the chain only through its up arrow. The clock shows only a label, so the chain starts at the
// identification number.
void RecStartForm::SetTabOrder() {
    // Reading order: the left column from the top (clock, identification number, record mode,
    // interval), then the right one (reservation, upper and lower alarm), then the buttons.
    QWidget* const chain[] = {reco_name_text_,
                              one_time_option_,
                              loop_option_,
                              sec_option_,
                              min_option_,
                              interval_combo_,
                              reserve_check_,
                              reserve_arrows_->UpArrow(),
                              alarms_[0].off,
                              alarms_[0].on,
                              alarms_[0].arrows->UpArrow(),
                              alarms_[1].off,
                              alarms_[1].on,
                              alarms_[1].arrows->UpArrow(),
                              action_command_[0],
                              action_command_[1]};
    for (std::size_t i = 1; i < std::size(chain); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}

// This is the Fahrenheit minimum width from the rules, returned as it stands.
double RecStartForm::UPPER_LOWER_MIN_WIDTH_F() {
    return RecordSetupRules::kFahrenheitMinimumWidth;
}

// A reservation is reported only in Reserve mode. In any other mode the result is nullopt, even
// when reservation_ holds a value, so the end date and the request ignore it.
std::optional<double> RecStartForm::Reservation() const {
    if (mode_ != SetupMode::Reserve) {
        return std::nullopt;
    }
    return reservation_;
}

// The dialog is shown as the constructor built it, at full size with every group visible.
void RecStartForm::ShowFullForm() {
    ShowModal();
}

void RecStartForm::ClockSet() {
    ShowSingle(SetupMode::Clock);
}

void RecStartForm::RecoNameSet() {
    ShowSingle(SetupMode::RecognitionName);
}

void RecStartForm::RecModeSet() {
    ShowSingle(SetupMode::RecordMode);
}

void RecStartForm::IntervalOnlySet() {
    ShowSingle(SetupMode::IntervalOnly);
}

// The dialog is hidden while it is resized and rearranged. The right-hand frames are hidden, only
// the group matching the mode stays visible, and that group and the buttons are moved to the
// single form's geometry. If the mode matches none of the four groups, all four are hidden and the
// size stays as it was.
void RecStartForm::ShowSingle(SetupMode mode) {
    hide();
    const struct {
        SetupFormView::Group group;
        QGroupBox* frame;
        TwipsRect place;
    } groups[] = {
        {SetupFormView::Group::Clock, clock_set_frame_, kClockFrame},
        {SetupFormView::Group::RecognitionName, reco_name_frame_, kNameFrame},
        {SetupFormView::Group::RecordMode, rec_mode_frame_, kModeFrame},
        {SetupFormView::Group::Interval, interval_frame_, kIntervalFrame},
    };
    alarm_frame_->hide();
    reserve_frame_->hide();
    const auto shown = SetupFormView::SingleGroup(mode);
    for (const auto& g : groups) {
        g.frame->setVisible(shown == g.group);
        if (shown != g.group) {
            continue;
        }
        const SetupFormView::SingleFormGeometry form = SetupFormView::SingleForm(
            g.place.width, g.place.height, kCommandPicture.width, kCommandPicture.height);
        setFixedSize(Twips::ToPixels(form.width, form.height));
        PlaceTwips(g.frame, form.group_left, form.group_top, g.place.width, g.place.height);
        PlaceTwips(command_picture_, form.buttons_left, form.buttons_top, kCommandPicture.width,
                   kCommandPicture.height);
    }
    setWindowTitle(SetupFormView::Title(mode));
    action_command_[0]->setText(SetupFormView::ConfirmCaption(mode));
    // mode_ is set before the timer tick because Reservation(), and so the end date, reads it.
    mode_ = mode;
    ClocksetTimer_Timer();
    ShowModal();
}

// Application-modal, but show() returns at once, so the caller is not blocked.
void RecStartForm::ShowModal() {
    setWindowModality(Qt::ApplicationModal);
    show();
    activateWindow();
}

// Both labels use the same instant: the clock shows it directly, and the end date is computed from
// it and the current record and reservation.
void RecStartForm::ClocksetTimer_Timer() {
    const double now = parts_.clock.NowDayNumber();
    ShowLabelValue(clock_set_label_, SetupFormView::ClockText(now));
    ShowLabelValue(rec_end_date_label_, SetupFormView::EndDateText(record_, now, Reservation()));
}

// messages_up_ is above zero only while ShowMessage runs. A counter rather than a flag keeps this
// correct if one message leads to another.
void RecStartForm::Tell(const QString& text) {
    ++messages_up_;
    parts_.frontend.ShowMessage(text);
    --messages_up_;
}

// Escape and the close box reach reject(). They are ignored while a request or a message is in
// progress, so neither can end the dialog in that span.
void RecStartForm::reject() {
    if (confirming_ || messages_up_ > 0) {
        return;
    }
    QDialog::reject();
}

// The second button closes the dialog through close(), which this confirming_ guard does not
// cover.
void RecStartForm::ActionCommand_Click(int index) {
    if (index != 0) {
        close();
        return;
    }
    // The request below may serve events while it waits; a second OK must not request twice.
    if (confirming_) {
        return;
    }
    confirming_ = true;
    const PanelWorkflow::SetupOutcome outcome =
        workflow_.ConfirmSetup(mode_, record_, Reservation());
    confirming_ = false;
    // On a refusal the message is shown first. An alarm field then gets focus on its arrow pair,
    // and every other refusal goes to SetUpReservation.
    if (!outcome.requested) {
        using Field = PanelWorkflow::SetupOutcome::Field;
        Tell(outcome.refusal);
        if (outcome.field == Field::UpperAlarm || outcome.field == Field::LowerAlarm) {
            // The alarm named gets the focus: the pair's tab stop, whose Up and Down keys step it.
            const bool upper = outcome.field == Field::UpperAlarm;
            alarms_[upper ? 0 : 1].arrows->UpArrow()->setFocus();
        } else {
            SetUpReservation();
        }
        return;
    }
    // The request went through, so the dialog closes and its WA_DeleteOnClose frees it.
    close();
}
