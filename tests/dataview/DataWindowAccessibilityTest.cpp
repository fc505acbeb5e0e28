// The data window as a screen reader and the keyboard meet it: what its controls and graphs are
// called, what the graphs and the information rows tell, the check boxes through their
// accessibility action, and the keys on a focused graph.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "common/Format.h"
#include "dataview/DataFormRig.h"
#include "dataview/DataViewInfoPanel.h"
#include "dataview/GraphPicture.h"
#include "protocol/RealTimeWindow.h"
#include "support/Screenshot.h"

namespace {

// A name the code finds a widget by rather than words: one identifier with a capital after its
// first letter, an underscore or a digit at its end ("PrintOutCommand", "G_Close_Command1").
bool IsCodeName(const QString& name) {
    // The whole name must be one ASCII identifier, so a name with a space, a bracket or Japanese
    // text never counts.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // The alternation is not grouped: ^ anchors only the first choice, which is a capital after
    // the first character, and $ anchors only the last, which is a final digit; an underscore
    // anywhere matches the middle choice. So "OK" counts, because of its K, and "Print" does not.
    static const QRegularExpression code_marks(QStringLiteral("^.+[A-Z]|_|[0-9]$"));
    return identifier.match(name).hasMatch() && code_marks.match(name).hasMatch();
}

// Roles that take input or show a value: a person must be told what they are.
bool NeedsName(QAccessible::Role role) {
    switch (role) {
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::SpinBox:
        case QAccessible::Slider:
        case QAccessible::ScrollBar:
        case QAccessible::EditableText:
        case QAccessible::PageTab:
        case QAccessible::StaticText:
        case QAccessible::Chart:
        case QAccessible::Graphic:
        case QAccessible::ProgressBar:
            return true;
        default:
            return false;
    }
}

// Every shown interface under `root`, depth first.
void Walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit) {
    // Null children are skipped, and so are invisible children together with everything below
    // them. Each interface is visited before its children, and the root itself is never visited.
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (child == nullptr || child->state().invisible) {
            continue;
        }
        visit(child);
        Walk(child, visit);
    }
}

QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// Every graph description begins with this word and space, the first field of the format built in
// the chart test.
const QString kStatistics = QStringLiteral("最小 ");

class DataWindowAccessibilityTest : public DataFormTest {
  protected:
    // The fixture's clock is set to kStart before any form is opened, so every run sees the same
    // time.
    DataWindowAccessibilityTest() { clock_.SetNow(kStart); }

    // A downloaded data set with all three graphs shown.
    DataForm* OpenThreeGraphs(const DataSet& data = Downloaded(3003)) {
        DataForm* form = Open(data);
        form->resize(1200, 900);
        // Ticking channel 2's box is what brings in the third graph; FlushGraphs then draws
        // whatever is pending, so that drawings and descriptions can be read.
        form->DataDispCheckValue(2, true);
        form->FlushGraphs();
        return form;
    }
    // A real-time window measuring, with its first samples taken in.
    DataForm* StartRealTime() {
        auto* form = new DataForm(DataFormPartsOf(status_, frontend_), settings_);
        // Recorded in forms_ together with the forms that Open creates.
        forms_.push_back(form);
        // The save step is replaced by one that reports success at once without touching the data.
        form->SetSaveFlow([](QWidget*, SettingsStore&, const DataSet&, QString*) { return true; });
        status_.Presence().MarkConnected();  // a logger as far as the run can tell
        form->RealStart(QStringLiteral("10秒"));
        DataSet first = Downloaded(30);
        first.data_form_type = kRealTimeData;
        // The first 30 samples reach the window through the status object's real-time form, marked
        // as real-time data.
        status_.RealDataForm()->AllDataSet(first);
        form->resize(1200, 900);
        form->FlushGraphs();
        return form;
    }
    static QPushButton* Button(DataForm* form, const char* name) {
        // Gives null when no button has this object name; callers assert on the result where it
        // matters.
        return form->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Every shown control a person meets: named in words; the roles that take input or show a
    // value never without a name.
    static void ExpectNamedForPeople(DataForm* form) {
        int checked = 0;
        Walk(Accessible(form), [&](QAccessibleInterface* a) {
            const QString name = a->text(QAccessible::Name);
            // Parts without an object of their own (tabs, cells) are named by their role.
            const QObject* o = a->object();
            // Failures name the element by its class and object name, or by role number when it
            // has no object.
            const QString who = o == nullptr ? QStringLiteral("role %1").arg(a->role())
                                             : QString::fromLatin1(o->metaObject()->className()) +
                                                   QStringLiteral(" ") + o->objectName();
            // An empty name is not an identifier, so it passes here; for the roles that need a
            // name it is caught below.
            EXPECT_FALSE(IsCodeName(name)) << who.toStdString() << ": " << name.toStdString();
            if (NeedsName(a->role())) {
                ++checked;
                // Trimmed, so that a name made only of spaces fails too.
                EXPECT_FALSE(name.trimmed().isEmpty()) << who.toStdString();
            }
        });
        // More than 20 named controls is required, so the check cannot pass on a walk that never
        // got into the window.
        EXPECT_GT(checked, 20);
    }
};

TEST_F(DataWindowAccessibilityTest, CodeNamesAreRecognised) {
    for (const char* code : {"PrintOutCommand", "G_ZOOM_IN_Command1", "RealCommand1",
                             "MianControlDispSelectCommand", "GraphPicture0", "x_y"}) {
        EXPECT_TRUE(IsCodeName(QString::fromLatin1(code))) << code;
    }
    for (const char* words :
         {"印刷", "保存(csv)", "Print", "OK", "温度[℃] 値を拡大", "Zoom dates in"}) {
        // In this list only "OK" counts as a code name, through its capital after the first
        // letter; the rest are not ASCII identifiers or have only a leading capital.
        EXPECT_EQ(IsCodeName(QString::fromUtf8(words)), QByteArray(words) == "OK") << words;
    }
}

TEST_F(DataWindowAccessibilityTest, EveryControlIsNamedAsAPersonReadsIt) {
    DataForm* form = OpenThreeGraphs();
    ExpectNamedForPeople(form);
    // Captions, and symbol buttons by what they do with their graph.
    const struct {
        const char* object;
        const char* name;
    } cases[] = {
        {"PrintOutCommand", "印刷"},
        // The graph bar's print reads apart from the panel's (both show "印刷").
        {"GraphPrintOutCommand", "グラフを印刷"},
        {"FileSaveCommand", "保存(csv)"},
        {"G_Just_Command0", "全範囲表示"},
        {"G_ZOOM_IN_Command0", "温度[℃] 値を拡大"},
        {"G_ZOOM_OUT_Command1", "湿度[%RH] 値を縮小"},
        {"G_UP_Command2", "露点[℃] 上へ移動"},
        {"G_DOWN_Command0", "温度[℃] 下へ移動"},
        {"G_Close_Command1", "湿度[%RH] グラフを閉じる"},
        {"G_Date_Zoom_In_Command0", "日時を拡大"},
        {"G_Date_Zoom_Out_Command0", "日時を縮小"},
        {"G_Left_Command0", "日時を前へ移動"},
        {"G_Right_Command0", "日時を次へ移動"},
    };
    for (const auto& c : cases) {
        // A missing button stops the test here, rather than failing later on a null pointer.
        QPushButton* button = Button(form, c.object);
        ASSERT_NE(button, nullptr) << c.object;
        EXPECT_EQ(Accessible(button)->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
    // A channel's check box is named by that channel's column title.
    EXPECT_EQ(Accessible(form->DataDispCheck(2))->text(QAccessible::Name),
              ColumnTitle(kKindDewPointC));
    // The panel button says what it does next.
    EXPECT_EQ(form->CollapseToggle()->accessibleName(), "情報を隠す");
    // Toggling twice leaves the panel as it was, so the later checks see it unchanged.
    form->ToggleTopPanel();
    EXPECT_EQ(form->CollapseToggle()->accessibleName(), "情報を表示");
    form->ToggleTopPanel();
    // The tabs by their texts.
    QAccessibleInterface* strip = Accessible(form->MainTabStrip());
    QStringList tabs;
    for (int i = 0; i < strip->childCount(); ++i) {
        // Only the page tabs are collected; the strip's other children are skipped.
        if (strip->child(i)->role() == QAccessible::PageTab) {
            tabs << strip->child(i)->text(QAccessible::Name);
        }
    }
    EXPECT_EQ(tabs, QStringList({QStringLiteral("グラフ"), QStringLiteral("一覧")}));

    DataForm* real = StartRealTime();
    ExpectNamedForPeople(real);
    EXPECT_EQ(Accessible(real->RealEndCommand())->text(QAccessible::Name), "終了");
    EXPECT_EQ(Accessible(real->RealAutoCheck())->text(QAccessible::Name), "自動スクロール");
    // Ends the run that StartRealTime began.
    real->RealEnd();
}

TEST_F(DataWindowAccessibilityTest, GraphsAreChartsNamedByTheirChannelAndTellWhatTheyShow) {
    DataSet fahrenheit = Downloaded(3003);
    // Changing the kinds of channels 0 and 2 shows that the names and titles follow each channel's
    // kind rather than its place.
    fahrenheit.channels[0].kind = kKindTemperatureF;
    fahrenheit.channels[2].kind = kKindDewPointF;
    for (const DataSet& data : {Downloaded(3003), fahrenheit}) {
        DataForm* form = OpenThreeGraphs(data);
        for (int c = 0; c < 3; ++c) {
            QAccessibleInterface* graph = Accessible(form->Graph(c));
            EXPECT_EQ(graph->role(), QAccessible::Chart);
            EXPECT_EQ(graph->text(QAccessible::Name),
                      ColumnTitle(data.channels[static_cast<std::size_t>(c)].kind) +
                          QStringLiteral(" グラフ"));
            // The statistics line as painted, then the shown dates.
            const GraphDrawing& d = form->Graph(c)->Drawing();
            // The drawing's smallest and largest are one past the index into values, hence the -1
            // below.
            const std::vector<double>& values = form->Data().channels[c].values;
            const QString facts = QStringLiteral("最小 %1 最大 %2 平均 %3, %4 – %5")
                                      .arg(FormatNumber(values[d.curve.smallest - 1], u"0.00"),
                                           FormatNumber(values[d.curve.largest - 1], u"0.00"),
                                           FormatNumber(d.curve.average, u"0.00"),
                                           FormatDate(form->ShownStart(), u"yyyy/mm/dd hh:nn:ss"),
                                           FormatDate(form->ShownEnd(), u"yyyy/mm/dd hh:nn:ss"));
            EXPECT_EQ(graph->text(QAccessible::Description), facts);
        }
        // Graphs 0 and 2 are both temperature-type channels, so their names must still tell them
        // apart.
        EXPECT_NE(Accessible(form->Graph(0))->text(QAccessible::Name),
                  Accessible(form->Graph(2))->text(QAccessible::Name));
    }
    EXPECT_TRUE(ColumnTitle(kKindTemperatureF).contains(QStringLiteral("F")));
}

TEST_F(DataWindowAccessibilityTest, AGraphsDescriptionFollowsZoomAndNewSamples) {
    DataForm* form = OpenThreeGraphs();
    QAccessibleInterface* graph = Accessible(form->Graph(1));
    const QString before = graph->text(QAccessible::Description);
    for (int i = 0; i < 3; ++i) {
        // Three date zoom-ins change the shown dates, so the end of the description must change
        // with them.
        form->RunGraphCommand(GraphCommand::DateZoomIn);
    }
    // The graphs are flushed before the description is read again, so the text reflects the new
    // view.
    form->FlushGraphs();
    const QString zoomed = graph->text(QAccessible::Description);
    EXPECT_NE(zoomed, before);
    EXPECT_TRUE(zoomed.startsWith(kStatistics));
    EXPECT_TRUE(zoomed.contains(FormatDate(form->ShownStart(), u"yyyy/mm/dd hh:nn:ss")));

    // A real-time window: a new sample with a new largest value is told.
    DataForm* real = StartRealTime();
    QAccessibleInterface* temperature = Accessible(real->Graph(0));
    const QString first = temperature->text(QAccessible::Description);
    EXPECT_TRUE(first.startsWith(kStatistics));
    // A sample 10 s after the last one with temperature 40, which becomes the new largest value
    // and so must appear in the description.
    status_.RealDataForm()->OneDataSet(
        {{kKindTemperatureC, {40.0}}, {kKindHumidity, {50.0}}, {kKindDewPointC, {10.0}}},
        real->Data().dates.back() + 10 * kSecond);
    real->FlushGraphs();
    const QString appended = temperature->text(QAccessible::Description);
    EXPECT_NE(appended, first);
    EXPECT_TRUE(appended.contains(QStringLiteral("最大 40.00"))) << appended.toStdString();
    real->RealEnd();
}

TEST_F(DataWindowAccessibilityTest, InformationRowsAreReadWithTheirValues) {
    for (const bool real_time : {false, true}) {
        SCOPED_TRACE(real_time ? "real time" : "downloaded");
        DataForm* form = real_time ? StartRealTime() : OpenThreeGraphs();
        // The top panel is used as the information panel to reach its rows.
        auto* panel = static_cast<DataViewInfoPanel*>(form->TopPanel());
        EXPECT_EQ(Accessible(panel)->text(QAccessible::Name), form->PanelTitle());
        int with_value = 0;
        for (int i = 0; i < 7; ++i) {
            // For each of the seven rows the name is the field label without surrounding spaces,
            // and the description is the text the form shows for it.
            QAccessibleInterface* row = Accessible(panel->Row(i));
            EXPECT_EQ(row->role(), QAccessible::StaticText);
            EXPECT_EQ(row->text(QAccessible::Name), InfoFieldLabel(i).trimmed());
            EXPECT_EQ(row->text(QAccessible::Description), form->InfoText(i));
            with_value += form->InfoText(i).isEmpty() ? 0 : 1;
            // Over its painted row, inside the panel.
            EXPECT_TRUE(panel->rect().contains(panel->Row(i)->geometry())) << i;
        }
        // At least two rows must carry a value, so the check is not passing on empty rows alone.
        EXPECT_GE(with_value, 2);
        if (real_time) {
            form->RealEnd();
        }
    }
}

// The ways a check box changes: each must have the effect a click has, once.
enum class Way { Click, Space, ToggleAction, LabelClick };

void Change(DataForm* form, QCheckBox* box, QLabel* label, Way way) {
    switch (way) {
        case Way::Click:
            // Clicked at the centre so that the press lands inside the box.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
            break;
        case Way::Space:
            QTest::keyClick(box, Qt::Key_Space);
            break;
        case Way::ToggleAction: {
            QAccessibleActionInterface* actions = Accessible(box)->actionInterface();
            ASSERT_NE(actions, nullptr);
            ASSERT_TRUE(
                actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
            // The toggle goes through the accessibility action a screen reader uses, and not
            // through a key or the mouse.
            actions->doAction(QAccessibleActionInterface::toggleAction());
            break;
        }
        case Way::LabelClick:
            ASSERT_NE(label, nullptr);
            // A click on the box's label, found by the name "DataDispLabel" plus the channel
            // number.
            QTest::mouseClick(label, Qt::LeftButton);
            break;
    }
    // Flushed so that layout and drawing settle before the caller compares the forms.
    form->FlushGraphs();
}

TEST_F(DataWindowAccessibilityTest, ChannelBoxesActTheSameWhateverTheWay) {
    struct Case {
        int channel;
        Way way;
    };
    const Case cases[] = {{0, Way::Click},      {0, Way::Space},       {0, Way::ToggleAction},
                          {0, Way::LabelClick}, {2, Way::Click},       {2, Way::ToggleAction},
                          {2, Way::Space},      {1, Way::ToggleAction}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "channel " << c.channel << " way " << static_cast<int>(c.way));
        // What a click does is the yardstick.
        DataForm* clicked = Open(Downloaded(600));
        clicked->resize(1200, 900);
        Change(clicked, clicked->DataDispCheck(c.channel), nullptr, Way::Click);
        DataForm* form = Open(Downloaded(600));
        form->resize(1200, 900);
        // The state is read before the change, so the test holds whether the box starts ticked or
        // not.
        const bool ticked = form->DataDispCheck(c.channel)->isChecked();
        Change(
            form, form->DataDispCheck(c.channel),
            form->findChild<QLabel*>(QStringLiteral("DataDispLabel") + QString::number(c.channel)),
            c.way);
        EXPECT_EQ(form->DataDispCheck(c.channel)->isChecked(), !ticked);
        for (int g = 0; g < 3; ++g) {
            // Visibility, geometry and drawn state of every graph must match the clicked form, not
            // just the graph that changed.
            EXPECT_EQ(form->Graph(g)->isVisible(), clicked->Graph(g)->isVisible()) << g;
            EXPECT_EQ(form->Graph(g)->geometry(), clicked->Graph(g)->geometry()) << g;
            EXPECT_EQ(form->Graph(g)->Drawing().IsDrawn(), clicked->Graph(g)->Drawing().IsDrawn());
        }
        EXPECT_EQ(form->Graph(c.channel)->isVisible(), !ticked);
        delete clicked;
        delete form;
    }
}

TEST_F(DataWindowAccessibilityTest, AutoScrollBoxActsTheSameWhateverTheWay) {
    for (const Way way : {Way::Click, Way::Space, Way::ToggleAction}) {
        SCOPED_TRACE(static_cast<int>(way));
        DataForm* form = StartRealTime();
        // The run starts with navigation off; the first change unticks the box and turns
        // navigation and the graph buttons on, and the second turns navigation off again.
        ASSERT_FALSE(form->NavigationEnabled());
        Change(form, form->RealAutoCheck(), nullptr, way);
        EXPECT_FALSE(form->RealAutoCheck()->isChecked());
        EXPECT_TRUE(form->NavigationEnabled());
        EXPECT_TRUE(Button(form, "G_UP_Command0")->isEnabled());
        Change(form, form->RealAutoCheck(), nullptr, way);
        EXPECT_FALSE(form->NavigationEnabled());
        form->RealEnd();
        delete form;
    }
}

TEST_F(DataWindowAccessibilityTest, TabGoesThroughTheGraphsInReadingOrder) {
    DataForm* form = OpenThreeGraphs();
    // The reading order is the tab strip; then each graph with its close button and four value
    // buttons; then the three channel boxes; then the date buttons, the fit button and the graph
    // print button.
    std::vector<QWidget*> expected = {form->MainTabStrip()};
    for (int c = 0; c < 3; ++c) {
        const QString n = QString::number(c);
        expected.push_back(form->Graph(c));
        expected.push_back(form->CloseCommand(c));
        for (const char* name :
             {"G_ZOOM_IN_Command", "G_ZOOM_OUT_Command", "G_UP_Command", "G_DOWN_Command"}) {
            expected.push_back(form->findChild<QPushButton*>(QString::fromLatin1(name) + n));
        }
    }
    for (int c = 0; c < 3; ++c) {
        expected.push_back(form->DataDispCheck(c));
    }
    for (const char* name :
         {"G_Date_Zoom_In_Command0", "G_Date_Zoom_Out_Command0", "G_Left_Command0",
          "G_Right_Command0", "G_Just_Command0", "GraphPrintOutCommand"}) {
        expected.push_back(Button(form, name));
    }
    // The focus chain, as Tab walks it, from the panel's first button.
    std::vector<QWidget*> walked;
    QWidget* w = form->PrintOutCommand();
    // The walk is bounded at 200 steps, so a chain that never reaches every expected widget ends
    // here. Widgets not in the list are passed over.
    for (int i = 0; i < 200 && walked.size() < expected.size(); ++i) {
        w = w->nextInFocusChain();
        if (std::find(expected.begin(), expected.end(), w) != expected.end()) {
            walked.push_back(w);
        }
    }
    ASSERT_EQ(walked.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(walked[i], expected[i]) << i << " " << walked[i]->objectName().toStdString();
        // Each widget in the order must also accept focus from Tab, not only sit in the chain.
        EXPECT_TRUE((expected[i]->focusPolicy() & Qt::TabFocus) != 0) << i;
    }
}

TEST_F(DataWindowAccessibilityTest, KeysOnAFocusedGraphDoWhatItsButtonsDo) {
    const struct {
        Qt::Key key;
        const char* button;
    } cases[] = {
        {Qt::Key_Up, "G_UP_Command1"},        {Qt::Key_Down, "G_DOWN_Command1"},
        {Qt::Key_Plus, "G_ZOOM_IN_Command1"}, {Qt::Key_Minus, "G_ZOOM_OUT_Command1"},
        {Qt::Key_Left, "G_Left_Command0"},    {Qt::Key_Right, "G_Right_Command0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const auto open = [this] {
            DataForm* form = OpenThreeGraphs(Downloaded(600));
            // Zoomed in a little first, so that every command has room to move.
            form->SetShownDates({form->ShownStart() + 0.005, form->ShownEnd() - 0.005});
            form->SetShownValues(1, {50.0, 55.0});
            form->FlushGraphs();
            return form;
        };
        DataForm* pressed = open();
        QPushButton* button = Button(pressed, c.button);
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
        DataForm* keyed = open();
        const double start = keyed->ShownStart();
        const GraphNavigation::Range values = keyed->Model().ShownValues(1);
        // The key goes where the focus is, as the window system sends it.
        keyed->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(keyed));
        keyed->Graph(1)->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(keyed->Graph(1)->hasFocus());
        QTest::keyClick(keyed->windowHandle(), c.key);
        const GraphNavigation::Range moved = keyed->Model().ShownValues(1);
        // Something must have moved, so the comparison below cannot pass on two untouched forms.
        EXPECT_TRUE(keyed->ShownStart() != start || moved.low != values.low ||
                    moved.high != values.high);
        EXPECT_DOUBLE_EQ(keyed->ShownStart(), pressed->ShownStart());
        EXPECT_DOUBLE_EQ(keyed->ShownEnd(), pressed->ShownEnd());
        EXPECT_DOUBLE_EQ(moved.low, pressed->Model().ShownValues(1).low);
        EXPECT_DOUBLE_EQ(moved.high, pressed->Model().ShownValues(1).high);
        // The other graphs' values stay.
        EXPECT_DOUBLE_EQ(keyed->Model().ShownValues(0).high, pressed->Model().ShownValues(0).high);
        delete pressed;
        delete keyed;
    }
    // While the buttons are off (auto-scroll follows a run), the keys do nothing either.
    DataForm* real = StartRealTime();
    const double start = real->ShownStart();
    const GraphNavigation::Range values = real->Model().ShownValues(0);
    for (const auto& c : cases) {
        // The keys are sent straight to graph 0; with navigation off, neither its dates nor its
        // values may change.
        QTest::keyClick(real->Graph(0), c.key);
    }
    EXPECT_DOUBLE_EQ(real->ShownStart(), start);
    EXPECT_DOUBLE_EQ(real->Model().ShownValues(0).high, values.high);
    real->RealEnd();
}

TEST_F(DataWindowAccessibilityTest, Pictures) {
    DataForm* form = OpenThreeGraphs();
    EXPECT_TRUE(SaveScreenshot(*form, "DataWindowA11y-three-graphs"));
    // The frame a graph shows while it has the keys (not in the pictures above).
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    // The graph is given the focus before the second picture, so it shows the frame drawn around a
    // focused graph.
    form->Graph(1)->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(SaveScreenshot(*form, "DataWindowA11y-focused-graph"));
    DataForm* real = StartRealTime();
    EXPECT_TRUE(SaveScreenshot(*real, "DataWindowA11y-real-time"));
    real->RealEnd();
}

}  // namespace
