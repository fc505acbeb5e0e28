// The operation panel end to end over the real serial stack to varnel-logger-sim: a recording
// started from the setup dialog is read back with varnel-cli.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/ApplicationStatus.h"
#include "panel/PanelWorkflow.h"
#include "panel/PindleBaseForm.h"
#include "panel/RecStartForm.h"
#include "platform/Clock.h"
#include "platform/Ftd2xxSimulated.h"
#include "platform/QtSerialPortAdapter.h"
#include "platform/SettingsStore.h"
#include "support/BuildPaths.h"
#include "support/CoreWait.h"
#include "support/EventLoop.h"
#include "support/PanelFrontend.h"
#include "support/ProgramRun.h"
#include "support/SimulatorProcess.h"
#include "text/LangageSet.h"

namespace {

constexpr int kStartUndoneText = 275;  // "記録開始／予約登録を取り消しました。…"

class PanelStart : public testing::Test {
  protected:
    PanelStart() {
        frontend_.Listen(status_);
        frontend_.update_panel = [this] { panel_.UpdatePindleInfomation(); };
        frontend_.enable_panel = [this](bool enabled) { panel_.setEnabled(enabled); };
    }
    // The panel goes before the core: nothing may reach it on the way out.
    ~PanelStart() override {
        frontend_.update_panel = nullptr;
        frontend_.enable_panel = nullptr;
    }

    // Watches the bus every 100 ms until the logger is connected and read; fails the test after
    // a bound instead of hanging.
    void WaitUntilConnected() {
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [this] { status_.CheckDevicePresence(); });
        watch.start(100);
        ASSERT_TRUE(WaitUntilLoggerRead(status_, kBoundMs)) << "no logger read";
    }
    // Until the chain the last click began has ended, as the core announces it.
    void WaitUntilIdle() {
        ASSERT_TRUE(::WaitUntilIdle(status_, kBoundMs)) << "the chain never ended";
    }
    static constexpr int kBoundMs = 30000;

    template <typename T = QWidget>
    T* Find(QWidget* parent, const char* name) {
        T* child = parent->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    void Click(QWidget* parent, const char* name) {
        auto* button = Find<QAbstractButton>(parent, name);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void PressArrow(RecStartForm* form, const char* arrows, Qt::ArrowType direction) {
        for (QToolButton* arrow : Find(form, arrows)->findChildren<QToolButton*>()) {
            if (arrow->arrowType() == direction) {
                QTest::mouseClick(arrow, Qt::LeftButton);
            }
        }
    }

    // varnel-cli info --json on the same bus, as an object.
    QJsonObject CliInfo() {
        const ProgramRun run = RunProgram(CliPath(), {"--sim-bus", bus_, "info", "--json"}, 60000,
                                          ProgramEnvironment(dir_.path()));
        if (run.exit_code != 0) {
            ADD_FAILURE() << "varnel-cli info failed: " << run.err.toStdString();
            return {};
        }
        return QJsonDocument::fromJson(run.out.toUtf8()).object();
    }

    QTemporaryDir dir_;
    QString bus_ = dir_.filePath("bus");
    SettingsStore settings_{dir_.filePath("config")};
    SystemClock clock_;
    PanelFrontend frontend_;
    QtSerialPortAdapter port_{PortPaths(bus_)};
    Ftd2xxSimulated ftdi_{bus_};
    ApplicationStatus status_{settings_, clock_, frontend_, port_, ftdi_};
    PanelWorkflow workflow_{status_.Presence(), status_.Record(), status_};
    PindleBaseForm panel_{PanelPartsOf(status_, frontend_), workflow_};
    SimulatorProcess sim_;
};

TEST_F(PanelStart, SetupDialogStartsTheSimulatedLogger) {
    ASSERT_FALSE(sim_.Start(LoggerSimPath(), bus_, {"--no-pacing"}).isEmpty());
    panel_.show();
    WaitUntilConnected();
    ASSERT_TRUE(Find(&panel_, "LogCommand0")->isEnabled());

    Click(&panel_, "LogCommand0");
    RecStartForm* form = panel_.findChild<RecStartForm*>();
    ASSERT_NE(form, nullptr);
    auto* box = Find<QLineEdit>(form, "RecoNameText");
    box->selectAll();
    QTest::keyClicks(box, "0042");
    Click(form, "RecModelLoopOption");
    Click(form, "IntervalUnitMinOption");
    auto* combo = Find<QComboBox>(form, "IntervalCombo");
    combo->setCurrentIndex(combo->findText("5分"));
    Click(form, "AlarmUpperOnOption");
    PressArrow(form, "AlarmUpperVScroll", Qt::UpArrow);
    Click(form, "AlarmLowerOnOption");
    PressArrow(form, "AlarmLowerVScroll", Qt::DownArrow);
    Click(form, "ActionCommand0");
    WaitUntilIdle();
    ASSERT_TRUE(frontend_.recorder.messages.isEmpty())
        << frontend_.recorder.messages.join(" / ").toStdString();

    const QJsonObject info = CliInfo();
    EXPECT_EQ(info["operation"].toString(), "recording");
    EXPECT_EQ(info["id"].toString(), "0042");
    EXPECT_EQ(info["mode"].toString(), "loop");
    EXPECT_EQ(info["active_interval_s"].toInt(), 300);
    EXPECT_TRUE(info["upper_alarm_on"].toBool());
    EXPECT_DOUBLE_EQ(info["upper_alarm_c"].toDouble(), 35.1);
    EXPECT_TRUE(info["lower_alarm_on"].toBool());
    EXPECT_DOUBLE_EQ(info["lower_alarm_c"].toDouble(), 14.9);
}

// Regression: the logger rejecting the upper alarm's frame made the setup dialog's start say
// "通信エラー" while the logger recorded with the upper alarm it had before. The dialog takes the
// core's path, which stops the logger again and says so.
TEST_F(PanelStart, ARejectedAlarmFrameLeavesTheLoggerStoppedAndSaysSo) {
    ASSERT_FALSE(sim_.Start(LoggerSimPath(), bus_, {"--no-pacing", "--fault", "err:18"}).isEmpty());
    panel_.show();
    WaitUntilConnected();
    Click(&panel_, "LogCommand0");
    RecStartForm* form = panel_.findChild<RecStartForm*>();
    ASSERT_NE(form, nullptr);
    Click(form, "AlarmUpperOnOption");
    Click(form, "ActionCommand0");
    WaitUntilIdle();
    EXPECT_EQ(frontend_.recorder.messages, QStringList{MessageText(MessageId::CommunicationError) +
                                                       "\r\n" + MessageText(kStartUndoneText)});
    sim_.Control("state");
    const QString state = sim_.ReadLine();
    EXPECT_TRUE(state.startsWith("state=stopped")) << state.toStdString();
    EXPECT_TRUE(state.contains(" reserved=none")) << state.toStdString();
}

}  // namespace
