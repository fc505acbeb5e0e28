// The operation panel on the simulated logger: start-up, status list, log-group states, fold-out
// row, start sequence (question, battery), real-time button and close box.
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>

#include "PanelGuiRig.h"
#include "common/TempMode.h"
#include "panel/RealStartForm.h"
#include "panel/RecStartForm.h"
#include "panel/StatusList.h"
#include "protocol/RealTimeWindow.h"
#include "support/Screenshot.h"
#include "text/LangageSet.h"

namespace {

using Colour = StatusLine::Colour;

// Drops all data and only counts RealEnd calls, so a test can see the real-time button end a run
// exactly once.
class CountingRealWindow final : public RealTimeWindow {
  public:
    void AllDataSet(const DataSet&) override {}
    void OneDataSet(const std::vector<DataChannel>&, double) override {}
    void RealEnd() override { ++ends; }
    int ends = 0;
};

// The line of the status list with this label (InfoFieldLabel key).
const StatusLine* LineOf(PindleStatusPicture* picture, int label) {
    // Compares the label text with InfoFieldLabel of the key and returns the first matching line,
    // or null when the list has no such line, for example while real-time measuring empties it.
    for (const StatusLine& line : picture->Lines()) {
        if (line.label == InfoFieldLabel(label)) {
            return &line;
        }
    }
    return nullptr;
}

// Folded and open differ only in height, 5310 against 6135 twips, while the width stays 7095
// twips. The setting frame is visible only when open, and the toggle caption switches between
// message texts 8 and 6.
void ExpectFolded(PanelGuiRig& rig, bool folded) {
    EXPECT_EQ(rig.panel->Folded(), folded);
    EXPECT_EQ(rig.panel->height(), rig.Pixels(folded ? 5310 : 6135));
    EXPECT_EQ(rig.panel->width(), rig.Pixels(7095));
    EXPECT_EQ(rig.Control("SettingFrame")->isVisible(), !folded);
    EXPECT_EQ(rig.Button("SettingCommand")->text(), MessageText(folded ? 8 : 6));
}

TEST(PindleBaseForm, StartUpWithoutALogger) {
    PanelGuiRig rig;
    EXPECT_EQ(rig.panel->windowTitle(), "Varnel操作ﾊﾟﾈﾙ");
    EXPECT_EQ(rig.Picture()->Word(), "未接続");
    EXPECT_EQ(rig.Picture()->WordColour(), QColor(Qt::black));
    EXPECT_EQ(rig.Picture()->accessibleDescription(), "未接続");
    EXPECT_FALSE(rig.Picture()->accessibleName().isEmpty());
    // Picture and panel sizes are given in twips and converted with the same Twips::ToPixels the
    // panel uses, so the checks do not depend on screen resolution.
    EXPECT_EQ(rig.Picture()->size(), QSize(rig.Pixels(3975), rig.Pixels(4335)));
    for (const char* name :
         {"LogCommand0", "LogCommand1", "PindleInfoCommand", "RealCommand", "SettingCommand"}) {
        SCOPED_TRACE(name);
        // With no logger every command button is disabled, including the toggle for the setting
        // row.
        EXPECT_FALSE(rig.Button(name)->isEnabled());
    }
    EXPECT_EQ(rig.Button("LogCommand0")->text(), "記録開始／予約登録");
    EXPECT_EQ(rig.Button("LogCommand1")->text(), "ダウンロード");
    EXPECT_EQ(rig.Button("RealCommand")->text(), "測定開始");
    ExpectFolded(rig, true);
    // The toggle is disabled: the row cannot be opened.
    rig.Click("SettingCommand");
    ExpectFolded(rig, true);
    EXPECT_TRUE(SaveScreenshot(*rig.panel, "PindleBaseForm_disconnected"));
}

TEST(PindleBaseForm, ALoggerArrivingFillsTheStatusList) {
    PanelGuiRig rig;
    rig.ConnectLogger();
    EXPECT_TRUE(rig.panel->isEnabled());
    PindleStatusPicture* picture = rig.Picture();
    // Once connected the status word is cleared, and the list equals BuildStatusList for the
    // logger's record with temperature mode 0.
    EXPECT_TRUE(picture->Word().isEmpty());
    const auto expected = BuildStatusList(rig.status.Record().GetHardStatus(), 0);
    EXPECT_EQ(picture->Lines(), expected);
    ASSERT_GE(expected.size(), 8u);
    EXPECT_EQ(picture->Lines().front().value, "VRN10-TH");
    const QStringList description = picture->accessibleDescription().split(u'\n');
    // The accessible description holds one line per status line, label and value separated by a
    // space, which screen readers read instead of the painted picture.
    ASSERT_EQ(description.size(), static_cast<qsizetype>(expected.size()));
    EXPECT_EQ(description.front(), "機種名 VRN10-TH");
    for (const char* name : {"LogCommand0", "LogCommand1", "PindleInfoCommand", "RealCommand",
                             "SettingCommand", "IntervalCommand"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(rig.Button(name)->isEnabled());
    }
    EXPECT_TRUE(SaveScreenshot(*rig.panel, "PindleBaseForm_connected"));

    rig.Click("SettingCommand");
    ExpectFolded(rig, false);
    // Opening the row moves focus to its first button, and folding it again returns focus to
    // PindleInfoCommand, so focus never stays on a hidden control.
    EXPECT_EQ(rig.panel->focusWidget(), rig.Button("ClockSetCommand"));
    const char* row[] = {"ClockSetCommand", "RecoNameSetCommand", "RecModeSetCommand",
                         "IntervalCommand"};
    // The row buttons start every 1680 twips and are 1550 wide, leaving a gap of 130 twips between
    // neighbours.
    const double lefts[] = {120, 1800, 3480, 5160};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(row[i]);
        EXPECT_EQ(rig.Button(row[i])->geometry(),
                  QRect(rig.Pixels(lefts[i]), rig.Pixels(160), rig.Pixels(1550), rig.Pixels(495)));
    }
    EXPECT_TRUE(SaveScreenshot(*rig.panel, "PindleBaseForm_open"));
    rig.Click("SettingCommand");
    ExpectFolded(rig, true);
    EXPECT_EQ(rig.panel->focusWidget(), rig.Button("PindleInfoCommand"));

    // "更新" reads the logger again.
    rig.Click("PindleInfoCommand");
    // RunUntilIdle lets the request reach the simulated firmware before the last operation is
    // read.
    rig.RunUntilIdle();
    EXPECT_EQ(rig.LastOperation(), 2);
}

// Regression: after the unit was changed to °F (ﾂｰﾙ → 設定) the panel kept showing the alarms in
// ℃ until something else refreshed it.
TEST(PindleBaseForm, AChangeOfUnitShowsTheAlarmsInTheNewUnitAtOnce) {
    PanelGuiRig rig;
    rig.firmware.HandleFrame("18 9D24\r");  // upper alarm on, about 35 ℃
    rig.ConnectLogger();
    const HardStatus record = rig.status.Record().GetHardStatus();
    // Asserting that the two units give different lists first keeps the next checks from passing
    // whichever unit the panel shows.
    ASSERT_NE(BuildStatusList(record, kCelsius), BuildStatusList(record, kFahrenheit));
    EXPECT_EQ(rig.Picture()->Lines(), BuildStatusList(record, kCelsius));
    // Saving the unit alone, with no other refresh, must redraw the list in the new unit.
    ASSERT_TRUE(rig.status.TempUnit().SaveTempMode(kFahrenheit));
    EXPECT_EQ(rig.Picture()->Lines(), BuildStatusList(record, kFahrenheit));
    EXPECT_TRUE(rig.Picture()->accessibleDescription().contains(MessageText(10)));  // "°Ｆ"
}

TEST(PindleBaseForm, LogGroupFollowsTheLoggerState) {
    // A loop recording that wrapped twice gives the longest status list.
    const double start = DayNumberFromParts(2019, 1, 7, 0, 0, 0);
    // A fresh rig per case opens the setting row, changes the firmware state and refreshes through
    // PindleInfoCommand. Any state but stopped folds the row and disables start, settings and real
    // time. The stop button and the colour of the state line (label key 7) follow the state.
    const struct {
        const char* name;
        std::function<void(LoggerFirmware&)> put_logger_in_state;
        const char* stop_caption;
        bool start_enabled;
        bool settings_enabled;
        bool row_folded;  // the row was open before the refresh
        bool real_enabled;
        Colour state_colour;
        int stop_operation;
    } cases[] = {
        {"stopped", [](LoggerFirmware&) {}, "ダウンロード", true, true, false, true, Colour::Black,
         4},
        {"recording",
         [&](LoggerFirmware& f) {
             f.Preload({100, 2, true, {false, 10}, start, true});
         },
         "記録を停止しダウンロード", false, false, true, false, Colour::Red, 4},
        {"paused",
         [&](LoggerFirmware& f) {
             f.Preload({100, 0, false, {false, 10}, start, true});
             f.SetPaused(true);
         },
         "記録を停止しダウンロード", false, false, true, false, Colour::Red, 4},
        {"reserved",
         [](LoggerFirmware& f) {
             f.HandleFrame("14 0C0B00\r");  // the 12th, 11:00
             f.HandleFrame("16 000A\r");    // every 10 seconds
         },
         "予約登録を取消", false, false, true, false, Colour::Green, 8},
    };
    // Each iteration builds its own rig, so the firmware state of one case cannot affect the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelGuiRig rig;
        rig.ConnectLogger();
        rig.Click("SettingCommand");
        ASSERT_FALSE(rig.panel->Folded());
        c.put_logger_in_state(rig.firmware);
        rig.Click("PindleInfoCommand");
        rig.RunUntilIdle();

        EXPECT_EQ(rig.Button("LogCommand1")->text(), QString::fromUtf8(c.stop_caption));
        EXPECT_TRUE(rig.Button("LogCommand1")->isEnabled());
        EXPECT_TRUE(rig.Button("PindleInfoCommand")->isEnabled());
        EXPECT_EQ(rig.Button("LogCommand0")->isEnabled(), c.start_enabled);
        EXPECT_EQ(rig.Button("SettingCommand")->isEnabled(), c.settings_enabled);
        EXPECT_EQ(rig.panel->Folded(), c.row_folded);
        EXPECT_EQ(rig.Button("RealCommand")->isEnabled(), c.real_enabled);
        EXPECT_EQ(rig.Button("RealCommand")->text(), "測定開始");
        const StatusLine* state = LineOf(rig.Picture(), 7);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->colour, c.state_colour);
        EXPECT_TRUE(SaveScreenshot(*rig.panel, QStringLiteral("PindleBaseForm_%1").arg(c.name)));

        // The stop button's request is checked against the case, so the reserved case must send a
        // different operation from the others.
        rig.Click("LogCommand1");
        rig.RunUntilIdle();
        EXPECT_EQ(rig.LastOperation(), c.stop_operation);
    }
}

TEST(PindleBaseForm, RealTimeRunShowsTheWordAndTheButtonEndsIt) {
    PanelGuiRig rig;
    rig.ConnectLogger();
    CountingRealWindow window;
    // Giving the status a real data form makes it report a running real-time measurement. The
    // explicit refresh then shows the red word, empties the list and switches the real-time
    // caption.
    rig.status.SetRealDataForm(&window);
    rig.panel->UpdatePindleInfomation();
    EXPECT_EQ(rig.Picture()->Word(), "リアルタイム測定中");
    EXPECT_EQ(rig.Picture()->WordColour(), QColor(255, 0, 0));
    EXPECT_TRUE(rig.Picture()->Lines().empty());
    EXPECT_EQ(rig.Button("RealCommand")->text(), "測定終了");
    EXPECT_TRUE(rig.Button("RealCommand")->isEnabled());
    for (const char* name : {"LogCommand0", "LogCommand1", "PindleInfoCommand"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(rig.Button(name)->isEnabled());
    }
    // The click ends the run through RealEnd and must not open a new RealStartForm. The form is
    // detached before the local window goes out of scope.
    rig.Click("RealCommand");
    EXPECT_EQ(window.ends, 1);
    EXPECT_EQ(rig.OpenDialog<RealStartForm>(), nullptr);
    rig.status.SetRealDataForm(nullptr);
}

TEST(PindleBaseForm, BatteryAtExactly2Point5VoltsStopsTheStart) {
    PanelGuiRig rig;
    // The battery count is chosen to land exactly on the 2.5 V limit, the boundary the workflow
    // refuses.
    rig.firmware.SetBatteryCount(794);  // 794 × 1.225 / 1023 × 2.63 = 2.50 V
    rig.ConnectLogger();
    ASSERT_DOUBLE_EQ(rig.status.Record().GetHardStatus()[HardStatusField::BatteryVoltage].ToReal(),
                     2.5);
    // The battery line (label key 8) shows the replace-battery message in red rather than a
    // voltage.
    const StatusLine* battery = LineOf(rig.Picture(), 8);
    ASSERT_NE(battery, nullptr);
    EXPECT_EQ(battery->value, "電池を交換してください");
    EXPECT_EQ(battery->colour, Colour::Red);

    // The refused start shows the same message through the front end and opens no setup form,
    // matching the Refused decision of the workflow.
    rig.Click("LogCommand0");
    EXPECT_EQ(rig.frontend.recorder.messages, QStringList{"電池を交換してください"});
    EXPECT_EQ(rig.OpenDialog<RecStartForm>(), nullptr);
}

TEST(PindleBaseForm, DataNeverDownloadedIsOfferedBeforeTheSetup) {
    // The same preloaded logger is used for both answers. Yes must download before any setup, and
    // No must skip straight to the setup form.
    for (const bool download : {true, false}) {
        SCOPED_TRACE(download ? "Yes" : "No");
        PanelGuiRig rig;
        rig.firmware.Preload(
            {50, 0, false, {false, 10}, DayNumberFromParts(2019, 1, 11, 9, 0, 0), false});
        rig.ConnectLogger();
        rig.frontend.recorder.answers = {download};
        rig.Click("LogCommand0");
        EXPECT_EQ(rig.frontend.recorder.questions,
                  QStringList{PanelRules::NeverDownloadedQuestion()});
        rig.RunUntilIdle();
        RecStartForm* form = rig.OpenDialog<RecStartForm>();
        if (download) {
            // On Yes the last operation is the download (4), one window is opened by the front
            // end, and no setup form appears.
            EXPECT_EQ(rig.LastOperation(), 4);
            EXPECT_EQ(rig.frontend.recorder.opened_windows.size(), 1u);
            EXPECT_EQ(form, nullptr);
        } else {
            // On No the setup form opens modal with the start title, and the logger receives no
            // further request.
            EXPECT_EQ(rig.LastOperation(), 0);  // nothing since the connection
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->windowTitle(), "記録開始");
            EXPECT_TRUE(form->isModal());
        }
    }
}

TEST(PindleBaseForm, IntervalButtonNeedsFirmwareAbove0Point01) {
    const struct {
        FirmwareVersion version;
        bool enabled;
    } cases[] = {{{0, 1}, false}, {{0, 2}, true}, {{2, 0}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version.minor);
        PanelGuiRig rig;
        rig.firmware.SetFirmwareVersion(c.version);
        rig.ConnectLogger();
        EXPECT_EQ(rig.Button("IntervalCommand")->isEnabled(), c.enabled);
        EXPECT_TRUE(rig.Button("ClockSetCommand")->isEnabled());
    }
}

// Each row button opens the single-setting RecStartForm with its own title and setup mode.
// ActionCommand1 closes it without a request.
TEST(PindleBaseForm, SettingButtonsOpenTheirSingleForms) {
    const struct {
        const char* button;
        const char* title;
        SetupMode mode;
    } cases[] = {
        {"ClockSetCommand", "時計設定", SetupMode::Clock},
        {"RecoNameSetCommand", "識別番号設定", SetupMode::RecognitionName},
        {"RecModeSetCommand", "記録モード設定", SetupMode::RecordMode},
        {"IntervalCommand", "記録間隔設定", SetupMode::IntervalOnly},
    };
    PanelGuiRig rig;
    rig.ConnectLogger();
    rig.Click("SettingCommand");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        rig.Click(c.button);
        RecStartForm* form = rig.OpenDialog<RecStartForm>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(form->Mode(), c.mode);
        rig.Click(rig.Find<QAbstractButton>(form, "ActionCommand1"));
        // OpenDialog ignores hidden dialogs, so a closed form that is not yet deleted counts as
        // closed here.
        EXPECT_EQ(rig.OpenDialog<RecStartForm>(), nullptr);
    }
    // Cancel requests nothing.
    EXPECT_EQ(rig.LastOperation(), 0);
}

TEST(PindleBaseForm, CloseBoxHidesThePanelUntilTheProgramEnds) {
    PanelGuiRig rig;
    QMdiArea area;
    // The panel is owned by the MDI area, so a QPointer is used to notice if closing deletes it.
    // The rig's own panel plays no part in this test.
    QPointer<PindleBaseForm> panel =
        new PindleBaseForm(PanelPartsOf(rig.status, rig.frontend), rig.workflow);
    QMdiSubWindow* sub = area.addSubWindow(panel);
    area.show();
    sub->show();
    // Until SetClosingForGood is called, a close is refused and only hides the sub-window, and the
    // panel survives to be shown again.
    EXPECT_FALSE(sub->close());
    EXPECT_FALSE(sub->isVisible());
    EXPECT_FALSE(panel.isNull());
    sub->show();
    panel->SetClosingForGood();
    // After SetClosingForGood the same close is accepted.
    EXPECT_TRUE(sub->close());
}

}  // namespace
