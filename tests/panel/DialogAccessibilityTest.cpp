// Screen readers and the keyboard in the operation panel and its dialogs: every control a person
// uses has a name a person reads, values that are painted or change are exposed, options act the
// same on an accessibility action as on a click, and the setup dialog works from the keyboard.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>
#include <functional>

#include "PanelGuiRig.h"
#include "app/AppSettingForm.h"
#include "app/TempModeSetting.h"
#include "common/DayNumber.h"
#include "panel/RealStartForm.h"
#include "panel/RecStartForm.h"
#include "print/PrintOutForm.h"
#include "support/Screenshot.h"
#include "text/LangageSet.h"

namespace {

using F = HardStatusField;

// A code identifier rather than words: one word of Latin letters and digits with a capital
// inside it ("AlarmUpperLabel"), an underscore ("OK_Command") or a trailing digit ("LogCommand0").
// A list as one readable line, for comparisons that print well.
std::string Joined(const QStringList& list) {
    return list.join(QStringLiteral(" | ")).toStdString();
}

bool LooksLikeCode(const QString& name) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    static const QRegularExpression code_marks(QStringLiteral("[a-z0-9][A-Z]|_|[0-9]$"));
    return identifier.match(name).hasMatch() && code_marks.match(name).hasMatch();
}

void Collect(QAccessibleInterface* node, std::vector<QAccessibleInterface*>& out) {
    out.push_back(node);
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* child = node->child(i)) {
            Collect(child, out);
        }
    }
}

// A shown control a person uses or reads: one that takes input, shows text or a value, or a
// painted area of its own (a plain widget without children; Qt's own parts, such as a text
// box's viewport, are read through the control they belong to).
bool NeedsName(QAccessibleInterface* a) {
    // Parts without an object of their own (a list's rows) are named by their control's model.
    if (a->object() == nullptr || a->state().invisible ||
        a->object()->objectName().startsWith(QLatin1String("qt_"))) {
        return false;
    }
    switch (a->role()) {
        case QAccessible::PushButton:
        case QAccessible::RadioButton:
        case QAccessible::CheckBox:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::StaticText:
        case QAccessible::List:
        case QAccessible::Grouping:
        case QAccessible::ProgressBar:
            return true;
        case QAccessible::Client:
            return a->childCount() == 0;
        default:
            return false;
    }
}

// The controls of a window whose accessible name is empty or a code identifier, one line each;
// the window's own name must be its title.
std::string Unnamed(QWidget* window) {
    QStringList faults;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    if (root == nullptr) {
        return "no accessible interface";
    }
    if (window->isWindow() && root->text(QAccessible::Name) != window->windowTitle()) {
        faults << QStringLiteral("window named \"%1\"").arg(root->text(QAccessible::Name));
    }
    std::vector<QAccessibleInterface*> all;
    Collect(root, all);
    for (QAccessibleInterface* a : all) {
        if (!NeedsName(a)) {
            continue;
        }
        const QString name = a->text(QAccessible::Name);
        if (name.trimmed().isEmpty() || LooksLikeCode(name)) {
            faults << QStringLiteral("%1 (role %2) named \"%3\"")
                          .arg(a->object()->objectName())
                          .arg(static_cast<int>(a->role()))
                          .arg(name);
        }
    }
    return Joined(faults);
}

QAccessibleInterface* Accessible(QObject* object) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(a, nullptr);
    return a;
}

RecStartForm* OpenSetup(PanelGuiRig& rig) {
    rig.Click("LogCommand0");
    RecStartForm* form = rig.OpenDialog<RecStartForm>();
    EXPECT_NE(form, nullptr);
    return form;
}

RealStartForm* OpenRealStart(PanelGuiRig& rig) {
    rig.panel->open_real_time_window = [](const QString&) {};
    rig.Click("RealCommand");
    RealStartForm* form = rig.OpenDialog<RealStartForm>();
    EXPECT_NE(form, nullptr);
    return form;
}

DataSet SmallDataSet(std::size_t samples) {
    DataSet data;
    data.channels = {{kKindTemperatureC, {}}};
    for (std::size_t i = 0; i < samples; ++i) {
        data.dates.push_back(DayNumberFromParts(2019, 1, 11, 9, 0, 0) +
                             10.0 * static_cast<double>(i) / 86400);
        data.channels[0].values.push_back(21.5);
    }
    return data;
}

std::unique_ptr<PrintOutForm> PrintDialog(const DataSet& data, int tab_num) {
    PrintRequest request;
    request.caption = QStringLiteral("ﾃﾞｰﾀ 0012");
    request.tab_num = tab_num;
    request.data_info = QStringLiteral("ﾃﾞｰﾀ 0012\r\n\r\n機種 VRN10-TH");
    request.data = &data;
    return std::make_unique<PrintOutForm>(nullptr, request);
}

// How an option is worked: by the mouse, or by a screen reader's toggle or press action.
enum class Way { Click, ToggleAction, PressAction };

// Works the button; false when it does not offer the action (an option offers only toggling).
bool Work(QAbstractButton* button, Way way) {
    if (way == Way::Click) {
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }
    QAccessibleActionInterface* actions = Accessible(button)->actionInterface();
    const QString action = way == Way::ToggleAction ? QAccessibleActionInterface::toggleAction()
                                                    : QAccessibleActionInterface::pressAction();
    if (actions == nullptr || !actions->actionNames().contains(action)) {
        return false;
    }
    actions->doAction(action);
    // A press is an animated click that ends after a short while.
    EXPECT_TRUE(QTest::qWaitFor([button] { return !button->isDown(); }, 2000));
    QCoreApplication::processEvents();
    return true;
}

// What a dialog shows and holds: its options, lists, values (text and what screen readers read),
// which controls are usable, and the setup dialog's working record.
QStringList DialogState(QWidget* form) {
    QStringList state;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        QString line = w->objectName() + (w->isEnabled() ? QStringLiteral(" on") : QString());
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable()) {
            line += button->isChecked() ? QStringLiteral(" checked") : QString();
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            line += u' ' + label->text() + u'|' + label->accessibleDescription();
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            line += QStringLiteral(" %1 of %2").arg(combo->currentText()).arg(combo->count());
        } else if (!w->accessibleDescription().isEmpty()) {
            line += u' ' + w->accessibleDescription();
        }
        state << line;
    }
    if (auto* setup = qobject_cast<RecStartForm*>(form)) {
        const HardStatus& r = setup->WorkingRecord();
        state << QStringLiteral("mode %1").arg(static_cast<int>(setup->Mode()));
        for (const F field : {F::RecordModeSetting, F::IntervalUnit, F::IntervalValue,
                              F::UpperAlarmSwitch, F::LowerAlarmSwitch}) {
            state << QString::number(r[field].ToInteger());
        }
    }
    return state;
}

TEST(DialogAccessibility, EveryControlHasANameAPersonReads) {
    PanelGuiRig rig;
    rig.ConnectLogger();
    ASSERT_FALSE(rig.Picture()->Lines().empty());  // the logger's record is published
    EXPECT_EQ(Unnamed(rig.panel.get()), "");

    RecStartForm* setup = OpenSetup(rig);
    ASSERT_NE(setup, nullptr);
    rig.Click(rig.Find<QAbstractButton>(setup, "ReserveCheck"));
    rig.Click(rig.Find<QAbstractButton>(setup, "AlarmUpperOnOption"));
    EXPECT_EQ(Unnamed(setup), "");
    EXPECT_EQ(Accessible(rig.Find(setup, "AlarmUpperVScroll")->findChildren<QToolButton*>()[0])
                  ->text(QAccessible::Name),
              "上限温度を上げる");
    setup->close();
    QCoreApplication::processEvents();

    RealStartForm* real = OpenRealStart(rig);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(Unnamed(real), "");
    real->close();

    const DataSet data = SmallDataSet(250);
    for (const int tab : {PrintRequest::kListTab, PrintRequest::kGraphTab}) {
        SCOPED_TRACE(tab);
        auto print = PrintDialog(data, tab);
        print->show();
        EXPECT_TRUE(Accessible(print.get())->text(QAccessible::Name).startsWith("印刷"));
        EXPECT_EQ(Unnamed(print.get()), "");
    }
}

TEST(DialogAccessibility, PaintedAndChangingValuesAreExposed) {
    PanelGuiRig rig;
    rig.ConnectLogger();
    // The panel's status rows: one line of accessible text each, label and value.
    PindleStatusPicture* picture = rig.Picture();
    QAccessibleTextInterface* rows = Accessible(picture)->textInterface();
    ASSERT_NE(rows, nullptr);
    const QStringList lines = rows->text(0, rows->characterCount()).split(u'\n');
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(picture->Lines().size()));
    for (std::size_t i = 0; i < picture->Lines().size(); ++i) {
        const StatusLine& line = picture->Lines()[i];
        EXPECT_TRUE(lines[static_cast<qsizetype>(i)].endsWith(line.value))
            << line.value.toStdString();
        EXPECT_TRUE(lines[static_cast<qsizetype>(i)].startsWith(line.label))
            << line.label.toStdString();
    }

    // The setup dialog's value labels: named by their field, their value as the description.
    RecStartForm* form = OpenSetup(rig);
    ASSERT_NE(form, nullptr);
    const struct {
        const char* label;
        const char* name;
        const char* value;
    } labels[] = {
        {"ClockSetLabel", "時計", "2019/01/11 10:20:30"},
        {"RecEndDateLabel", "(15,000点日時)", "2019/01/13 04:00:30"},
        {"AlarmUpperLabel", "アラーム上限温度", "ＯＦＦ"},
        {"AlarmLowerLabel", "アラーム下限温度", "ＯＦＦ"},
    };
    for (const auto& c : labels) {
        SCOPED_TRACE(c.label);
        QAccessibleInterface* a = Accessible(rig.Find(form, c.label));
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(a->text(QAccessible::Description), QString::fromUtf8(c.value));
    }

    // The alarm's value follows the switch, the arrows (by action and by key) and the switch again.
    QAccessibleInterface* value = Accessible(rig.Find(form, "AlarmUpperLabel"));
    QWidget* arrows = rig.Find(form, "AlarmUpperVScroll");
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
    for (QToolButton* arrow : arrows->findChildren<QToolButton*>()) {
        (arrow->arrowType() == Qt::UpArrow ? up : down) = arrow;
    }
    ASSERT_TRUE(up != nullptr && down != nullptr);
    EXPECT_EQ(Accessible(down)->text(QAccessible::Name), "上限温度を下げる");
    Work(rig.Find<QAbstractButton>(form, "AlarmUpperOnOption"), Way::ToggleAction);
    EXPECT_EQ(value->text(QAccessible::Description), "35.0℃");
    Work(up, Way::PressAction);
    EXPECT_EQ(value->text(QAccessible::Description), "35.1℃");
    Work(down, Way::PressAction);
    Work(down, Way::PressAction);
    EXPECT_EQ(value->text(QAccessible::Description), "34.9℃");
    up->setFocus();
    QTest::keyClick(up, Qt::Key_Up);
    EXPECT_EQ(value->text(QAccessible::Description), "35.0℃");
    QTest::keyClick(up, Qt::Key_Down);
    QTest::keyClick(up, Qt::Key_Down);
    EXPECT_EQ(value->text(QAccessible::Description), "34.8℃");
    EXPECT_EQ(rig.Find<QLabel>(form, "AlarmUpperLabel")->text(), "34.8℃");
    Work(rig.Find<QAbstractButton>(form, "AlarmUpperOffOption"), Way::ToggleAction);
    EXPECT_EQ(value->text(QAccessible::Description), "ＯＦＦ");
    form->close();

    // The print dialog's page estimate, also after the range changes.
    const DataSet data = SmallDataSet(500);
    auto print = PrintDialog(data, PrintRequest::kListTab);
    print->show();
    QAccessibleInterface* estimate = Accessible(print->ListAllPageNumLabel());
    EXPECT_EQ(estimate->text(QAccessible::Name), "印刷ページ数");
    const QRegularExpression pages(QStringLiteral("^約 \\d+ ﾍﾟｰｼﾞ$"));
    EXPECT_TRUE(pages.match(estimate->text(QAccessible::Description)).hasMatch())
        << estimate->text(QAccessible::Description).toStdString();
    const QString first = estimate->text(QAccessible::Description);
    print->ListEndCombo()->setCurrentIndex(499);
    EXPECT_NE(estimate->text(QAccessible::Description), first);
    EXPECT_EQ(estimate->text(QAccessible::Description), print->ListAllPageNumLabel()->text());
}

TEST(DialogAccessibility, OptionsActTheSameOnAnAccessibilityActionAsOnAClick) {
    enum Dialog { Setup, RealStart };
    const struct {
        Dialog dialog;
        const char* option;
        std::function<void(PanelGuiRig&, QWidget*)> check;  // after the change, by any way
    } cases[] = {
        {Setup, "AlarmUpperOnOption",
         [](PanelGuiRig& rig, QWidget* form) {
             EXPECT_EQ(rig.Find<QLabel>(form, "AlarmUpperLabel")->text(), "35.0℃");
             EXPECT_TRUE(rig.Find(form, "AlarmUpperVScroll")->isEnabled());
         }},
        {Setup, "AlarmLowerOnOption",
         [](PanelGuiRig& rig, QWidget* form) {
             EXPECT_EQ(rig.Find<QLabel>(form, "AlarmLowerLabel")->text(), "15.0℃");
             EXPECT_TRUE(rig.Find(form, "AlarmLowerVScroll")->isEnabled());
         }},
        {Setup, "RecModelLoopOption",
         [](PanelGuiRig&, QWidget* form) {
             EXPECT_EQ(qobject_cast<RecStartForm*>(form)
                           ->WorkingRecord()[F::RecordModeSetting]
                           .ToInteger(),
                       kLoop);
         }},
        {Setup, "IntervalUnitMinOption",
         [](PanelGuiRig& rig, QWidget* form) {
             EXPECT_EQ(rig.Find<QComboBox>(form, "IntervalCombo")->count(), 240);
         }},
        {Setup, "ReserveCheck",
         [](PanelGuiRig& rig, QWidget* form) {
             EXPECT_EQ(qobject_cast<RecStartForm*>(form)->Mode(), SetupMode::Reserve);
             EXPECT_TRUE(rig.Find(form, "ReserveDateVScroll")->isEnabled());
             EXPECT_FALSE(rig.Find(form, "ReserveCheckPicture")->accessibleDescription().isEmpty());
         }},
        {RealStart, "IntervalUnitMinOption",
         [](PanelGuiRig& rig, QWidget* form) {
             EXPECT_EQ(rig.Find<QComboBox>(form, "IntervalCombo")->currentText().right(1), "分");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        // One connected logger serves the three ways: a dialog closed without OK leaves nothing
        // behind, so each way starts from the same dialog.
        PanelGuiRig rig;
        rig.ConnectLogger();
        QStringList first_before;
        QStringList by_click;
        for (const Way way : {Way::Click, Way::ToggleAction, Way::PressAction}) {
            SCOPED_TRACE(static_cast<int>(way));
            QWidget* form = c.dialog == Setup ? static_cast<QWidget*>(OpenSetup(rig))
                                              : static_cast<QWidget*>(OpenRealStart(rig));
            ASSERT_NE(form, nullptr);
            const QStringList before = DialogState(form);
            if (way == Way::Click) {
                first_before = before;
            } else {
                EXPECT_EQ(Joined(before), Joined(first_before));
            }
            auto* option = rig.Find<QAbstractButton>(form, c.option);
            ASSERT_NE(option, nullptr);
            if (!Work(option, way)) {
                EXPECT_TRUE(way == Way::PressAction && option->isCheckable());
                form->close();
                QCoreApplication::processEvents();
                continue;
            }
            c.check(rig, form);
            const QStringList after = DialogState(form);
            EXPECT_NE(Joined(after), Joined(before));
            if (way == Way::Click) {
                by_click = after;
            } else {
                EXPECT_EQ(Joined(after), Joined(by_click));
            }
            form->close();
            QCoreApplication::processEvents();
        }
    }
}

// The settings dialog: its unit options act on a screen reader's toggle and on the arrow keys as on
// a click, Tab goes from the options to OK and Cancel, Escape stores nothing, Enter stores.
TEST(DialogAccessibility, SettingsDialogTakesTheUnitHoweverItIsChosen) {
    PanelGuiRig rig;
    TempModeSetting& unit = rig.status.TempUnit();
    ASSERT_TRUE(unit.SaveTempMode(0));
    {
        AppSettingForm form(unit);
        form.show();
        QApplication::setActiveWindow(&form);
        // The first stop is the chosen option, above the buttons.
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(form.TempModeOption(0)));
        EXPECT_TRUE(SaveScreenshot(form, "AppSettingForm_keyboard"));
        EXPECT_EQ(Unnamed(&form), "");
        ASSERT_TRUE(Work(form.TempModeOption(1), Way::ToggleAction));
        EXPECT_EQ(form.SelectedUnit(), 1);
        form.TempModeOption(1)->setFocus();
        QTest::keyClick(form.TempModeOption(1), Qt::Key_Up);  // back to 摂氏
        EXPECT_EQ(form.SelectedUnit(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(form.OKCommand()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(form.CancelCommand()));
        ASSERT_TRUE(Work(form.TempModeOption(1), Way::ToggleAction));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(unit.GetTempMode(), 0);
    }
    AppSettingForm form(unit);
    form.show();
    QApplication::setActiveWindow(&form);
    form.TempModeOption(0)->setFocus();
    QTest::keyClick(form.TempModeOption(0), Qt::Key_Down);  // → 華氏
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(unit.GetTempMode(), 1);
}

// Presses Tab in the window until the named control has the focus; false if it never comes.
bool TabTo(QWidget* window, const char* name) {
    for (int i = 0; i < 40; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus != nullptr && focus->objectName() == QLatin1String(name)) {
            return true;
        }
        QTest::keyClick(focus != nullptr ? focus : window, Qt::Key_Tab);
    }
    return false;
}

// What the logger was asked to do, as the record published after the request.
QStringList Requested(PanelGuiRig& rig) {
    const HardStatus r = rig.status.Record().GetHardStatus();
    QStringList out{QString::number(rig.LastOperation()),
                    QString::number(rig.firmware.RecordingIsLoop()),
                    QString::number(rig.firmware.RecordInterval().minutes),
                    QString::number(rig.firmware.RecordInterval().value)};
    for (const F field : {F::RecognitionName, F::UpperAlarmSwitch, F::UpperAlarmC,
                          F::LowerAlarmSwitch, F::LowerAlarmC}) {
        out << r[field].ToText();
    }
    return out;
}

TEST(DialogAccessibility, SetupDialogByKeyboardAlone) {
    // Tab goes through the dialog in reading order: left column, right column, buttons.
    {
        PanelGuiRig rig;
        rig.ConnectLogger();
        RecStartForm* form = OpenSetup(rig);
        ASSERT_NE(form, nullptr);
        QApplication::setActiveWindow(form);
        rig.Click(rig.Find<QAbstractButton>(form, "ReserveCheck"));
        rig.Click(rig.Find<QAbstractButton>(form, "AlarmUpperOnOption"));
        rig.Click(rig.Find<QAbstractButton>(form, "AlarmLowerOnOption"));
        rig.Find(form, "RecoNameText")->setFocus();
        QStringList order;
        for (int i = 0; i < 20; ++i) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QString name = focus->objectName();
            if (name.isEmpty()) {  // an arrow of a pair: the pair's name
                name = focus->parentWidget()->objectName();
            }
            if (!order.isEmpty() && name == order.front()) {
                break;
            }
            order << name;
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        // A group of options is one stop, on its checked option; the arrow keys choose in it.
        EXPECT_EQ(
            Joined(order),
            Joined(QStringList{"RecoNameText", "RecModeOneTimeOption", "IntervalUnitSecOption",
                               "IntervalCombo", "ReserveCheck", "ReserveDateVScroll",
                               "AlarmUpperOnOption", "AlarmUpperVScroll", "AlarmLowerOnOption",
                               "AlarmLowerVScroll", "ActionCommand0", "ActionCommand1"}));
        // Escape closes the dialog without asking the logger for anything.
        const int operation = rig.LastOperation();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(rig.OpenDialog<RecStartForm>(), nullptr);
        rig.RunUntilIdle();
        EXPECT_EQ(rig.LastOperation(), operation);
    }

    // The same settings by mouse and by keyboard: the logger gets the same request.
    QStringList by_mouse;
    {
        PanelGuiRig rig;
        rig.ConnectLogger();
        RecStartForm* form = OpenSetup(rig);
        ASSERT_NE(form, nullptr);
        auto* box = rig.Find<QLineEdit>(form, "RecoNameText");
        box->selectAll();
        QTest::keyClicks(box, "0042");
        rig.Click(rig.Find<QAbstractButton>(form, "RecModelLoopOption"));
        rig.Click(rig.Find<QAbstractButton>(form, "IntervalUnitMinOption"));
        auto* combo = rig.Find<QComboBox>(form, "IntervalCombo");
        combo->setCurrentIndex(combo->findText("5分"));
        rig.Click(rig.Find<QAbstractButton>(form, "AlarmUpperOnOption"));
        for (QToolButton* arrow :
             rig.Find(form, "AlarmUpperVScroll")->findChildren<QToolButton*>()) {
            if (arrow->arrowType() == Qt::UpArrow) {
                rig.Click(arrow);
            }
        }
        rig.Click(rig.Find<QAbstractButton>(form, "AlarmLowerOnOption"));
        for (QToolButton* arrow :
             rig.Find(form, "AlarmLowerVScroll")->findChildren<QToolButton*>()) {
            if (arrow->arrowType() == Qt::DownArrow) {
                rig.Click(arrow);
            }
        }
        rig.Click(rig.Find<QAbstractButton>(form, "ActionCommand0"));
        rig.RunUntilIdle();
        by_mouse = Requested(rig);
    }
    EXPECT_EQ(by_mouse[0], "3");  // the recording was started

    PanelGuiRig rig;
    rig.ConnectLogger();
    RecStartForm* form = OpenSetup(rig);
    ASSERT_NE(form, nullptr);
    QApplication::setActiveWindow(form);
    rig.Find(form, "RecoNameText")->setFocus();
    QCoreApplication::processEvents();  // the number is selected when its box gets the focus
    QTest::keyClicks(QApplication::focusWidget(), "0042");
    ASSERT_TRUE(TabTo(form, "RecModeOneTimeOption"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);  // → ループ
    ASSERT_TRUE(TabTo(form, "IntervalUnitSecOption"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);  // → 分
    ASSERT_TRUE(TabTo(form, "IntervalCombo"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);  // 1分
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // … 5分
    }
    ASSERT_TRUE(TabTo(form, "AlarmUpperOffOption"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);  // → ＯＮ
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);    // the arrows
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // ▲
    ASSERT_TRUE(TabTo(form, "AlarmLowerOffOption"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);  // → ＯＮ
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(SaveScreenshot(*form, "RecStartForm_keyboard"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(rig.OpenDialog<RecStartForm>(), nullptr);
    rig.RunUntilIdle();
    EXPECT_EQ(Joined(Requested(rig)), Joined(by_mouse));
}

}  // namespace
