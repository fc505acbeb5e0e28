// The recording setup dialog on the simulated logger: what it shows, intervals, identification
// number, alarm arrows, reservation field, OK's window check, and each form's operation.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "PanelGuiRig.h"
#include "panel/PanelWidgets.h"
#include "panel/RecStartForm.h"
#include "panel/RecordSetupRules.h"
#include "panel/ReserveCheckPicture.h"
#include "protocol/LoggerOperation.h"
#include "support/Screenshot.h"
#include "text/LangageSet.h"

namespace {

using F = HardStatusField;

// Builds a day number on the fixed test day that the simulated logger's clock shows; seconds
// default to zero.
double At(int hour, int minute, int second = 0) {
    return DayNumberFromParts(2019, 1, 11, hour, minute, second);
}

// The full form opened from the panel for a connected, stopped logger.
RecStartForm* OpenFullForm(PanelGuiRig& rig) {
    // LogCommand0 is the panel's record button; the helper expects, rather than asserts, because
    // it returns a value.
    rig.Click("LogCommand0");
    RecStartForm* form = rig.OpenDialog<RecStartForm>();
    EXPECT_NE(form, nullptr);
    return form;
}

// Collects every entry in order so whole lists can be compared at once.
QStringList Entries(QComboBox* combo) {
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) {
        entries << combo->itemText(i);
    }
    return entries;
}

void Choose(QComboBox* combo, const QString& entry) {
    // findText gives -1 when no entry matches; the ASSERT then ends only this helper and prints
    // the missing entry.
    const int index = combo->findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString();
    combo->setCurrentIndex(index);
}

// Presses the upper (+1) or lower (-1) arrow of an arrow pair.
void Press(QWidget* arrows, int direction) {
    // An arrow pair must hold exactly two tool buttons; the wanted one is picked by its arrow
    // type, not by child order.
    const auto buttons = arrows->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 2);
    for (QToolButton* button : buttons) {
        if (button->arrowType() == (direction > 0 ? Qt::UpArrow : Qt::DownArrow)) {
            PanelGuiRig::Click(button);
        }
    }
}

TEST(RecStartForm, FullFormShowsTheLoggerAndTheClock) {
    PanelGuiRig rig;
    rig.ConnectLogger();
    RecStartForm* form = OpenFullForm(rig);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "記録開始");
    EXPECT_EQ(form->size(), QSize(rig.Pixels(7380), rig.Pixels(3615)));
    EXPECT_EQ(form->Mode(), SetupMode::Start);
    // The simulated logger's clock reads 10:20:30 at connect; the end date below is counted from
    // it.
    EXPECT_EQ(rig.Find<QLabel>(form, "ClockSetLabel")->text(), "2019/01/11 10:20:30");
    // A logger that was never named opens with the identification number 0000.
    EXPECT_EQ(rig.Find<QLineEdit>(form, "RecoNameText")->text(), "0000");
    EXPECT_TRUE(rig.Find<QAbstractButton>(form, "RecModeOneTimeOption")->isChecked());
    EXPECT_TRUE(rig.Find<QAbstractButton>(form, "IntervalUnitSecOption")->isChecked());
    EXPECT_EQ(rig.Find<QComboBox>(form, "IntervalCombo")->currentText(), "10秒");
    // 15,000 samples of 10 s from now: 41 h 40 min later.
    EXPECT_EQ(rig.Find<QLabel>(form, "RecEndDateLabel")->text(), "2019/01/13 04:00:30");
    EXPECT_EQ(rig.Find<QAbstractButton>(form, "ActionCommand0")->text(), "記録開始");
    EXPECT_EQ(rig.Find<QAbstractButton>(form, "ActionCommand1")->text(), "ｷｬﾝｾﾙ");
    // The reservation field and its arrows stay disabled until ReserveCheck is ticked.
    EXPECT_FALSE(rig.Find(form, "ReserveCheckPicture")->isEnabled());
    EXPECT_FALSE(rig.Find(form, "ReserveDateVScroll")->isEnabled());
    // The logger never had its alarms set: both open OFF at 35.0 and 15.0 ℃.
    for (const char* part : {"Upper", "Lower"}) {
        SCOPED_TRACE(part);
        const QString name = QStringLiteral("Alarm%1").arg(QLatin1String(part));
        EXPECT_EQ(form->findChild<QLabel*>(name + "Label")->text(), "ＯＦＦ");
        EXPECT_FALSE(form->findChild<QWidget*>(name + "VScroll")->isEnabled());
    }
    // The default upper limit is 35.0 ℃; the lower's Fahrenheit value 59.0 is 15.0 × 1.8 + 32, so
    // both scales are filled in.
    EXPECT_DOUBLE_EQ(form->WorkingRecord()[F::UpperAlarmC].ToReal(), 35.0);
    EXPECT_DOUBLE_EQ(form->WorkingRecord()[F::LowerAlarmF].ToReal(), 59.0);
    // Switching the upper alarm on shows its stored limit and enables its arrows.
    rig.Click(rig.Find<QAbstractButton>(form, "AlarmUpperOnOption"));
    EXPECT_EQ(rig.Find<QLabel>(form, "AlarmUpperLabel")->text(), "35.0℃");
    EXPECT_TRUE(rig.Find(form, "AlarmUpperVScroll")->isEnabled());
    // Every combo, line edit, reservation picture and arrow button must carry an accessible name;
    // a failure prints the control's object name.
    for (QWidget* control : form->findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(control) || qobject_cast<QLineEdit*>(control) ||
            qobject_cast<ReserveCheckPicture*>(control) || qobject_cast<QToolButton*>(control)) {
            EXPECT_FALSE(control->accessibleName().isEmpty())
                << control->objectName().toStdString();
        }
    }
    EXPECT_TRUE(SaveScreenshot(*form, "RecStartForm_full"));
}

TEST(RecStartForm, IntervalListsAndUnitSwitching) {
    // Each case picks entry in from_unit, switches to to_unit and expects selected: 30秒 keeps its
    // number as 30分, while 120分 has no seconds entry and 1分 falls below the 2-second start, so
    // both become 10秒.
    const struct {
        const char* from_unit;
        const char* entry;
        const char* to_unit;
        const char* selected;
    } cases[] = {
        {"IntervalUnitSecOption", "30秒", "IntervalUnitMinOption", "30分"},
        {"IntervalUnitMinOption", "120分", "IntervalUnitSecOption", "10秒"},
        {"IntervalUnitMinOption", "1分", "IntervalUnitSecOption", "10秒"},
    };
    PanelGuiRig rig;
    rig.ConnectLogger();
    RecStartForm* form = OpenFullForm(rig);
    ASSERT_NE(form, nullptr);
    auto* combo = rig.Find<QComboBox>(form, "IntervalCombo");
    // The form opens in seconds, so the combo holds the 2 to 59 second list.
    const QStringList seconds = Entries(combo);
    ASSERT_EQ(seconds.size(), 58);
    EXPECT_EQ(seconds.front(), "2秒");
    EXPECT_EQ(seconds.back(), "59秒");
    rig.Click(rig.Find<QAbstractButton>(form, "IntervalUnitMinOption"));
    const QStringList minutes = Entries(combo);
    ASSERT_EQ(minutes.size(), 240);
    EXPECT_EQ(minutes.front(), "1分");
    EXPECT_EQ(minutes.back(), "240分");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Clicking from_unit first makes sure the combo holds the list that contains the entry.
        rig.Click(rig.Find<QAbstractButton>(form, c.from_unit));
        Choose(combo, QString::fromUtf8(c.entry));
        rig.Click(rig.Find<QAbstractButton>(form, c.to_unit));
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.selected));
        // IntervalText turns the working record's unit and value back into combo text, so this
        // checks that record and combo agree after each switch.
        EXPECT_EQ(RecordSetupRules::IntervalText(
                      static_cast<int>(form->WorkingRecord()[F::IntervalUnit].ToInteger()),
                      static_cast<int>(form->WorkingRecord()[F::IntervalValue].ToInteger())),
                  QString::fromUtf8(c.selected));
    }
}

TEST(RecStartForm, IdentificationNumberTakesDigitsOnly) {
    PanelGuiRig rig;
    rig.ConnectLogger();
    RecStartForm* form = OpenFullForm(rig);
    ASSERT_NE(form, nullptr);
    auto* box = rig.Find<QLineEdit>(form, "RecoNameText");
    // Selecting all first lets the typed digits replace 0000.
    box->selectAll();
    QTest::keyClicks(box, "12");
    EXPECT_EQ(form->WorkingRecord()[F::RecognitionName].ToText(), "12");
    // Digits are taken without a message.
    EXPECT_TRUE(rig.frontend.recorder.messages.isEmpty());
    // A letter is refused with one message and leaves the box as it was.
    QTest::keyClick(box, 'a');
    EXPECT_EQ(rig.frontend.recorder.messages,
              QStringList{"識別番号には次の文字のみ使えます\r\n0 1 2 3 4 5 6 7 8 9"});
    EXPECT_EQ(box->text(), "12");
    box->selectAll();
    // Only four characters are kept: 56789 ends as 5678, in the box and in the working record
    // alike.
    QTest::keyClicks(box, "56789");
    EXPECT_EQ(box->text(), "5678");
    EXPECT_EQ(form->WorkingRecord()[F::RecognitionName].ToText(), "5678");
}

TEST(RecStartForm, AlarmArrowsKeepTheLimitsAndPushTheOtherAlarm) {
    // Limits are given in ℃; temp_mode 0 shows Celsius and 1 Fahrenheit. Presses move a limit 0.1
    // each, and a moving limit pushes the other to keep a 0.1 ℃ gap: upper 20.0 down to 19.9
    // pushes lower 19.9 to 19.8. In Fahrenheit, 20.0 ℃ is 68.0 °F; two presses down meet the
    // lower's 67.8 °F and push nothing.
    const struct {
        const char* name;
        double upper, lower;  // ℃
        std::uint8_t temp_mode;
        bool press_upper;
        int direction;
        int presses;
        const char* upper_text;
        const char* lower_text;
    } cases[] = {
        {"highest upper stays", 3000.0, 20.0, 0, true, +1, 1, "3000.0℃", "20.0℃"},
        {"upper pushes lower down", 20.0, 19.9, 0, true, -1, 1, "19.9℃", "19.8℃"},
        {"lower pushes upper up", 20.0, 19.9, 0, false, +1, 1, "20.1℃", "20.0℃"},
        {"upper steps", 25.0, 10.0, 0, true, +1, 1, "25.1℃", "10.0℃"},
        // 68.0 and 67.8 °F: with no minimum gap in Fahrenheit the two limits may meet.
        {"°F limits may meet", 20.0, 19.9, 1, true, -1, 2, "67.8°Ｆ", "67.8°Ｆ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelGuiRig rig;
        // The temperature unit is saved before the logger connects and the form opens.
        ASSERT_TRUE(rig.status.TempUnit().SaveTempMode(c.temp_mode));
        rig.ConnectLogger();
        // Both alarms are switched on and both scales filled, F = C × 1.8 + 32 (20.0 ℃ gives 68.0
        // °F), so the form finds matching values whichever unit it shows.
        HardStatus published = rig.status.Record().GetHardStatus();
        published[F::UpperAlarmSwitch] = FieldValue::Integer(kAlarmOn);
        published[F::LowerAlarmSwitch] = FieldValue::Integer(kAlarmOn);
        published[F::UpperAlarmC] = FieldValue::Real(c.upper);
        published[F::UpperAlarmF] = FieldValue::Real(c.upper * 1.8 + 32);
        published[F::LowerAlarmC] = FieldValue::Real(c.lower);
        published[F::LowerAlarmF] = FieldValue::Real(c.lower * 1.8 + 32);
        // Publishing before the form opens makes these the values the form starts from.
        rig.status.SetHardStatus(published);
        RecStartForm* form = OpenFullForm(rig);
        ASSERT_NE(form, nullptr);
        for (int i = 0; i < c.presses; ++i) {
            Press(rig.Find(form, c.press_upper ? "AlarmUpperVScroll" : "AlarmLowerVScroll"),
                  c.direction);
        }
        EXPECT_EQ(rig.Find<QLabel>(form, "AlarmUpperLabel")->text(),
                  QString::fromUtf8(c.upper_text));
        EXPECT_EQ(rig.Find<QLabel>(form, "AlarmLowerLabel")->text(),
                  QString::fromUtf8(c.lower_text));
    }
}

TEST(RecStartForm, ReservationStartsAtTheNextWholeTenMinutes) {
    const struct {
        // Each case gives now, the expected reservation and the text the field reports; at
        // 12:59:30 the whole ten minutes 13:00 is only 30 s ahead and is passed over for 13:10.
        double now;
        double expected;
        const char* shown;
    } cases[] = {
        {At(12, 34, 20), At(12, 40), "  2019年01月11日 12時40分"},
        {At(12, 55, 0), At(13, 0), "  2019年01月11日 13時00分"},
        {At(12, 59, 30), At(13, 10), "  2019年01月11日 13時10分"},
    };
    PanelGuiRig rig;
    rig.ConnectLogger();
    RecStartForm* form = OpenFullForm(rig);
    ASSERT_NE(form, nullptr);
    auto* check = rig.Find<QCheckBox>(form, "ReserveCheck");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The clock is set before ticking, so the reservation is counted from this moment.
        rig.clock.SetNow(c.now);
        rig.Click(check);
        ASSERT_EQ(form->Mode(), SetupMode::Reserve);
        ASSERT_TRUE(form->Reservation());
        // Compared in whole seconds, since day numbers are doubles.
        EXPECT_EQ(DayNumberToSeconds(*form->Reservation()), DayNumberToSeconds(c.expected));
        EXPECT_EQ(rig.Find(form, "ReserveCheckPicture")->accessibleDescription(),
                  QString::fromUtf8(c.shown));
        EXPECT_TRUE(rig.Find(form, "ReserveDateVScroll")->isEnabled());
        // Unticking returns the form to Start mode, clears the reservation and disables the field
        // again.
        rig.Click(check);
        EXPECT_EQ(form->Mode(), SetupMode::Start);
        EXPECT_FALSE(form->Reservation());
        EXPECT_FALSE(rig.Find(form, "ReserveCheckPicture")->isEnabled());
    }
    // With a reservation the 15,000-point date counts 14,999 intervals from the reserved start.
    rig.clock.SetNow(At(10, 20, 30));
    // From 10:20:30 the reservation is 10:30:00, and 14,999 intervals of 10 s, 41 h 39 min 50 s,
    // reach 04:09:50.
    rig.Click(check);
    EXPECT_EQ(rig.Find<QLabel>(form, "RecEndDateLabel")->text(), "2019/01/13 04:09:50");
}

TEST(RecStartForm, ReservationPartsChosenByMouseAndStepped) {
    PanelGuiRig rig;
    rig.ConnectLogger();
    RecStartForm* form = OpenFullForm(rig);
    ASSERT_NE(form, nullptr);
    rig.Click(rig.Find<QAbstractButton>(form, "ReserveCheck"));
    auto* field = rig.Find<ReserveCheckPicture>(form, "ReserveCheckPicture");
    QWidget* arrows = rig.Find(form, "ReserveDateVScroll");
    // Bounds gives x positions along the field; clicks halfway between two of them land inside one
    // part.
    const auto bounds = field->Bounds();
    // Clicks at the given x, halfway down the field.
    const auto press = [&](double x) {
        QTest::mouseClick(field, Qt::LeftButton, {},
                          QPoint(static_cast<int>(x), field->height() / 2));
    };
    // No part: an arrow selects the minute and steps it.
    EXPECT_EQ(form->SelectedPart(), 0);
    // With no part chosen, the up arrow selects part 1, the minute, and steps 10:30 to 10:31.
    Press(arrows, +1);
    EXPECT_EQ(form->SelectedPart(), 1);
    EXPECT_EQ(DayNumberToSeconds(*form->Reservation()), DayNumberToSeconds(At(10, 31)));
    // Between bounds 0 and 1 lies part 3, the day; one step up moves the day on and keeps 10:31.
    press((bounds[0] + bounds[1]) / 2);
    EXPECT_EQ(form->SelectedPart(), 3);
    Press(arrows, +1);
    EXPECT_EQ(DayNumberToSeconds(*form->Reservation()),
              DayNumberToSeconds(DayNumberFromParts(2019, 1, 12, 10, 31)));
    // Between bounds 2 and 3 lies part 2, the hour; one step down turns 10:31 into 9:31 on the new
    // day.
    press((bounds[2] + bounds[3]) / 2);
    EXPECT_EQ(form->SelectedPart(), 2);
    EXPECT_TRUE(SaveScreenshot(*form, "RecStartForm_reserve"));
    Press(arrows, -1);
    EXPECT_EQ(DayNumberToSeconds(*form->Reservation()),
              DayNumberToSeconds(DayNumberFromParts(2019, 1, 12, 9, 31)));
    press(bounds[0] / 2);  // in the leading blanks
    EXPECT_EQ(form->SelectedPart(), 0);
}

TEST(RecStartForm, OkRefusesAReservationOutsideTheWindowAndStaysOpen) {
    PanelGuiRig rig;
    rig.ConnectLogger();
    // The chain count before OK shows later that nothing was sent.
    const std::size_t chains = rig.chains.size();
    RecStartForm* form = OpenFullForm(rig);
    ASSERT_NE(form, nullptr);
    rig.Click(rig.Find<QAbstractButton>(form, "ReserveCheck"));  // 10:30
    // Moving the clock to 10:45 leaves the 10:30 reservation in the past, so OK must refuse it;
    // the message's earliest time is 10:46.
    rig.clock.SetNow(At(10, 45, 0));
    rig.Click(rig.Find<QAbstractButton>(form, "ActionCommand0"));
    EXPECT_EQ(rig.frontend.recorder.messages,
              QStringList{"予約登録可能な日時は\r2019年01月11日 10時46分 から\r"
                          "2019年02月11日 10時44分 です。"});
    // After the refusal the same dialog is still open.
    EXPECT_EQ(rig.OpenDialog<RecStartForm>(), form);
    // The refusal moves the reservation on to 10:50, the next whole ten minutes after 10:45.
    EXPECT_EQ(DayNumberToSeconds(*form->Reservation()), DayNumberToSeconds(At(10, 50)));
    EXPECT_EQ(rig.chains.size(), chains);
    EXPECT_FALSE(rig.status.Chain().ChainRunning());
}

// Regression: OK sent alarms the logger cannot mean: an upper below the lower (as the logger
// reported them) was sent as it was, and a limit beyond the sensor's range (the arrows go up to
// 3000 ℃) was cut to the alarm word's end without a word. OK now names the pair or the range,
// the alarm gets the focus, and nothing is sent. Equal limits follow the arrows' rule: 0.1 ℃
// apart at least, and in Fahrenheit they may meet.
TEST(RecStartForm, OkRefusesAlarmsTheLoggerCannotMean) {
    const struct {
        const char* name;
        double upper, lower;  // ℃
        std::uint8_t temp_mode;
        const char* refusal;  // empty: OK starts the logger
        const char* focused;  // the alarm whose arrows take the focus
    } cases[] = {
        {"upper below lower", 20.0, 25.0, 0,
         "上限温度 20.0℃ は 下限温度 25.0℃ より 0.1℃ 以上高くしてください。", "AlarmUpperVScroll"},
        {"equal in Celsius", 25.0, 25.0, 0,
         "上限温度 25.0℃ は 下限温度 25.0℃ より 0.1℃ 以上高くしてください。", "AlarmUpperVScroll"},
        {"upper beyond the sensor", 130.0, 20.0, 0,
         "上限温度 は -40.0℃～125.0℃ の範囲で指定してください。", "AlarmUpperVScroll"},
        {"lower beyond the sensor", 30.0, -45.0, 0,
         "下限温度 は -40.0℃～125.0℃ の範囲で指定してください。", "AlarmLowerVScroll"},
        {"upper below lower in Fahrenheit", 20.0, 25.0, 1,
         "上限温度 68.0°Ｆ が 下限温度 77.0°Ｆ "
         "より低くなっています。上限は下限より低くできません。",
         "AlarmUpperVScroll"},
        {"Fahrenheit range", 130.0, 20.0, 1,
         "上限温度 は -40.0°Ｆ～257.0°Ｆ の範囲で指定してください。", "AlarmUpperVScroll"},
        {"equal in Fahrenheit", 20.0, 20.0, 1, "", ""},
        {"the ends of the range", 125.0, -40.0, 0, "", ""},
    };
    // An empty refusal means OK must start recording. Otherwise exactly that message must appear,
    // the dialog stay, no chain be added, and the named alarm's up arrow hold the focus. The
    // Fahrenheit range ends at 257.0 °F, that is 125 × 1.8 + 32, so 130 ℃ (266 °F) falls outside;
    // -40 is the same in both units, and both range ends are accepted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelGuiRig rig;
        ASSERT_TRUE(rig.status.TempUnit().SaveTempMode(c.temp_mode));
        rig.ConnectLogger();
        HardStatus published = rig.status.Record().GetHardStatus();
        published[F::UpperAlarmSwitch] = FieldValue::Integer(kAlarmOn);
        published[F::LowerAlarmSwitch] = FieldValue::Integer(kAlarmOn);
        published[F::UpperAlarmC] = FieldValue::Real(c.upper);
        published[F::UpperAlarmF] = FieldValue::Real(c.upper * 1.8 + 32);
        published[F::LowerAlarmC] = FieldValue::Real(c.lower);
        published[F::LowerAlarmF] = FieldValue::Real(c.lower * 1.8 + 32);
        rig.status.SetHardStatus(published);
        const std::size_t chains = rig.chains.size();
        RecStartForm* form = OpenFullForm(rig);
        ASSERT_NE(form, nullptr);
        rig.Click(rig.Find<QAbstractButton>(form, "ActionCommand0"));
        // Lets the start exchange run to its end before messages and operations are checked.
        rig.RunUntilIdle();
        if (*c.refusal == '\0') {
            EXPECT_TRUE(rig.frontend.recorder.messages.isEmpty())
                << rig.frontend.recorder.messages.join(" / ").toStdString();
            EXPECT_EQ(rig.LastOperation(), kStartRecording);
            continue;
        }
        EXPECT_EQ(rig.frontend.recorder.messages, QStringList{QString::fromUtf8(c.refusal)});
        EXPECT_EQ(rig.OpenDialog<RecStartForm>(), form);
        EXPECT_EQ(rig.chains.size(), chains);
        // ArrowPair exposes its up arrow, which must be the form's focus widget.
        auto* arrows = rig.Find<ArrowPair>(form, c.focused);
        ASSERT_NE(arrows, nullptr);
        EXPECT_EQ(form->focusWidget(), arrows->UpArrow());
    }
}

TEST(RecStartForm, OkStartsTheLoggerWithTheChosenSettings) {
    PanelGuiRig rig;
    rig.ConnectLogger();
    RecStartForm* form = OpenFullForm(rig);
    ASSERT_NE(form, nullptr);
    auto* box = rig.Find<QLineEdit>(form, "RecoNameText");
    box->selectAll();
    QTest::keyClicks(box, "0042");
    // Loop recording, a 5-minute interval and both alarms switched on and stepped are sent
    // together by one OK.
    rig.Click(rig.Find<QAbstractButton>(form, "RecModelLoopOption"));
    rig.Click(rig.Find<QAbstractButton>(form, "IntervalUnitMinOption"));
    Choose(rig.Find<QComboBox>(form, "IntervalCombo"), "5分");
    rig.Click(rig.Find<QAbstractButton>(form, "AlarmUpperOnOption"));
    // One step up takes the upper from 35.0 to 35.1 ℃; one step down takes the lower from 15.0 to
    // 14.9 ℃.
    Press(rig.Find(form, "AlarmUpperVScroll"), +1);
    rig.Click(rig.Find<QAbstractButton>(form, "AlarmLowerOnOption"));
    Press(rig.Find(form, "AlarmLowerVScroll"), -1);
    rig.Click(rig.Find<QAbstractButton>(form, "ActionCommand0"));
    // The dialog closes as soon as OK is accepted; RunUntilIdle lets the exchange with the logger
    // finish.
    EXPECT_EQ(rig.OpenDialog<RecStartForm>(), nullptr);
    rig.RunUntilIdle();

    EXPECT_EQ(rig.LastOperation(), 3);
    EXPECT_EQ(rig.firmware.State(), LoggerFirmware::RunState::Recording);
    EXPECT_TRUE(rig.firmware.RecordingIsLoop());
    // The simulated firmware records at the 5分 chosen above, in loop mode.
    EXPECT_EQ(rig.firmware.RecordInterval(), (LoggerInterval{true, 5}));
    const HardStatus r = rig.status.Record().GetHardStatus();
    EXPECT_EQ(r[F::RecognitionName].ToText(), "0042");
    EXPECT_EQ(r[F::UpperAlarmSwitch].ToInteger(), kAlarmOn);
    // EXPECT_NEAR because steps of 0.1 are not exact in binary.
    EXPECT_NEAR(r[F::UpperAlarmC].ToReal(), 35.1, 1e-9);
    EXPECT_EQ(r[F::LowerAlarmSwitch].ToInteger(), kAlarmOn);
    EXPECT_NEAR(r[F::LowerAlarmC].ToReal(), 14.9, 1e-9);
    // Once recording runs, the panel's second log button offers stopping and downloading.
    EXPECT_EQ(rig.Button("LogCommand1")->text(), "記録を停止しダウンロード");
}

// Regression (found by the random-use test): Escape or the close box while OK was sending the
// settings deleted the dialog under its own OK handler, and the program crashed.
TEST(RecStartForm, ItStaysWhileOkSendsTheSettingsAndGoesAfterwards) {
    PanelGuiRig rig;
    rig.ConnectLogger();
    RecStartForm* form = OpenFullForm(rig);
    ASSERT_NE(form, nullptr);
    // QPointer turns null if the dialog is deleted, so the test can tell deletion from staying.
    QPointer<RecStartForm> guard(form);
    bool stayed = false;
    // Served inside the request's first wait.
    QTimer::singleShot(0, [&] {
        // Escape and close are both tried while the OK handler is still inside its request; the
        // dialog must survive both and stay visible.
        QTest::keyClick(form, Qt::Key_Escape);
        form->close();
        stayed = !guard.isNull() && form->isVisible();
    });
    // Click returns only after the timer has run inside the request's wait.
    rig.Click(rig.Find<QAbstractButton>(form, "ActionCommand0"));
    EXPECT_TRUE(stayed);
    // After the exchange the deferred close takes effect and the dialog is gone.
    rig.RunUntilIdle();
    EXPECT_EQ(rig.OpenDialog<RecStartForm>(), nullptr);
    EXPECT_EQ(rig.LastOperation(), 3);
    EXPECT_EQ(rig.firmware.State(), LoggerFirmware::RunState::Recording);
}

// Regression (found by the random-use test): the dialog closed while its own message was up (a
// logger's exchange kept the message's loop going) was deleted under the handler that showed it.
TEST(RecStartForm, ItStaysWhileItsMessageIsUp) {
    PanelGuiRig rig;
    rig.ConnectLogger();
    RecStartForm* form = OpenFullForm(rig);
    ASSERT_NE(form, nullptr);
    QPointer<RecStartForm> guard(form);
    bool stayed = false;
    // The hook runs while the message is up; ServeEvents(20) handles pending events, so a deletion
    // deferred to the loop would happen before stayed is read.
    rig.frontend.recorder.while_message_shown = [&](const QString&) {
        QTest::keyClick(form, Qt::Key_Escape);
        form->close();
        ServeEvents(20);
        stayed = !guard.isNull() && form->isVisible();
    };
    auto* box = rig.Find<QLineEdit>(form, "RecoNameText");
    box->selectAll();
    // A letter brings up the digits-only message and with it the hook.
    QTest::keyClick(box, 'a');
    // The hook is cleared so later messages do not run it again.
    rig.frontend.recorder.while_message_shown = nullptr;
    EXPECT_TRUE(stayed);
    ASSERT_FALSE(guard.isNull());
    EXPECT_EQ(rig.frontend.recorder.messages.size(), 1);
    // Once the message is answered, the dialog closes as ever.
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_EQ(rig.OpenDialog<RecStartForm>(), nullptr);
}

TEST(RecStartForm, OkReservesTheStart) {
    PanelGuiRig rig;
    rig.ConnectLogger();
    RecStartForm* form = OpenFullForm(rig);
    ASSERT_NE(form, nullptr);
    // From the 10:20:30 clock the reservation is 10:30.
    rig.Click(rig.Find<QAbstractButton>(form, "ReserveCheck"));
    rig.Click(rig.Find<QAbstractButton>(form, "ActionCommand0"));
    rig.RunUntilIdle();
    EXPECT_EQ(rig.LastOperation(), 7);
    ASSERT_TRUE(rig.firmware.IsReserved());
    // The simulated firmware holds the reservation at 10:30.
    EXPECT_EQ(DayNumberToSeconds(rig.firmware.ReservationStart()), DayNumberToSeconds(At(10, 30)));
    // With a start reserved, the panel's second log button offers cancelling it.
    EXPECT_EQ(rig.Button("LogCommand1")->text(), "予約登録を取消");
}

TEST(RecStartForm, EachSingleFormSetsItsSettingOnTheLogger) {
    // A clock value different from the logger's, so its arrival on the logger can be seen.
    const double new_clock = DayNumberFromParts(2019, 1, 12, 8, 0, 0);
    const struct {
        const char* button;
        const char* group;
        double group_width, group_height;
        // Each case names the panel button, the one group the form should show, that group's width
        // and height, the edit to make, the operation OK should send and the check on the logger
        // afterwards.
        std::function<void(PanelGuiRig&, RecStartForm*)> edit;
        int operation;
        std::function<void(PanelGuiRig&)> check;
    } cases[] = {
        {"ClockSetCommand", "ClockSetFrame", 2100, 720,
         [&](PanelGuiRig& rig, RecStartForm*) { rig.clock.SetNow(new_clock); }, 9,
         [&](PanelGuiRig& rig) {
             // Within one second, since time passes between setting the clock and reading it back.
             EXPECT_NEAR(static_cast<double>(DayNumberToSeconds(rig.firmware.Clock()) -
                                             DayNumberToSeconds(new_clock)),
                         0.0, 1.0);
         }},
        {"RecoNameSetCommand", "RecoNameFrame", 1080, 720,
         [](PanelGuiRig& rig, RecStartForm* form) {
             auto* box = rig.Find<QLineEdit>(form, "RecoNameText");
             box->selectAll();
             QTest::keyClicks(box, "0042");
         },
         10,
         [](PanelGuiRig& rig) {
             EXPECT_EQ(rig.status.Record().GetHardStatus()[F::RecognitionName].ToText(), "0042");
         }},
        {"RecModeSetCommand", "RecModeFrame", 3240, 630,
         [](PanelGuiRig& rig, RecStartForm* form) {
             rig.Click(rig.Find<QAbstractButton>(form, "RecModelLoopOption"));
         },
         11, [](PanelGuiRig& rig) { EXPECT_TRUE(rig.firmware.NextRecordingIsLoop()); }},
        {"IntervalCommand", "IntervalFrame", 3240, 1620,
         [](PanelGuiRig& rig, RecStartForm* form) {
             rig.Click(rig.Find<QAbstractButton>(form, "IntervalUnitMinOption"));
             Choose(rig.Find<QComboBox>(form, "IntervalCombo"), "5分");
             EXPECT_TRUE(SaveScreenshot(*form, "RecStartForm_interval"));
         },
         19,
         [](PanelGuiRig& rig) {
             EXPECT_EQ(rig.firmware.ActiveInterval(), (LoggerInterval{true, 5}));
         }},
    };
    // All six groups; in each case only its own group may be visible.
    const char* groups[] = {"ClockSetFrame", "RecoNameFrame", "RecModeFrame",
                            "IntervalFrame", "AlarmFrame",    "ReserveFrame"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        PanelGuiRig rig;
        rig.ConnectLogger();
        rig.Click("SettingCommand");
        rig.Click(c.button);
        RecStartForm* form = rig.OpenDialog<RecStartForm>();
        ASSERT_NE(form, nullptr);
        for (const char* group : groups) {
            EXPECT_EQ(rig.Find(form, group)->isVisible(), QString::fromLatin1(group) == c.group)
                << group;
        }
        QWidget* group = rig.Find(form, c.group);
        QWidget* buttons = rig.Find(form, "CommandPicture");
        // The width is fixed at 3780 and the height is the group's plus 540 + 500: the clock
        // group's 720 gives 1760, before conversion by Pixels.
        EXPECT_EQ(form->size(), QSize(rig.Pixels(3780), rig.Pixels(c.group_height + 540 + 500)));
        // The group is centred across the width at top 120: for the clock group (3780 − 2100) / 2
        // = 840.
        EXPECT_EQ(group->pos(), QPoint(rig.Pixels((3780 - c.group_width) / 2), rig.Pixels(120)));
        // The command buttons sit directly below the group, 135 from the left.
        EXPECT_EQ(buttons->pos(), QPoint(rig.Pixels(135), rig.Pixels(120 + c.group_height)));
        // In a single form the OK button reads 設定 rather than 記録開始.
        EXPECT_EQ(rig.Find<QAbstractButton>(form, "ActionCommand0")->text(), "設定");

        c.edit(rig, form);
        rig.Click(rig.Find<QAbstractButton>(form, "ActionCommand0"));
        // OK closes the single form; the exchange then runs until idle.
        EXPECT_EQ(rig.OpenDialog<RecStartForm>(), nullptr);
        rig.RunUntilIdle();
        EXPECT_EQ(rig.LastOperation(), c.operation);
        c.check(rig);
    }
}

}  // namespace
