// The desktop program's real-time run end to end over the real serial stack to varnel-logger-sim:
// started from the panel's button and its interval dialog, its samples match what varnel-cli
// realtime writes for the same simulated climate, and pulling the logger out ends the run with
// the samples kept in the window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/ApplicationStatus.h"
#include "app/GuiFrontend.h"
#include "app/MainForm.h"
#include "datafile/DataFile.h"
#include "dataview/DataForm.h"
#include "dataview/DataListView.h"
#include "panel/PanelWorkflow.h"
#include "panel/PindleBaseForm.h"
#include "panel/RealStartForm.h"
#include "platform/Clock.h"
#include "platform/Ftd2xxSimulated.h"
#include "platform/QtSerialPortAdapter.h"
#include "platform/SettingsStore.h"
#include "protocol/CommandZRK02001.h"
#include "support/BoxAnswerer.h"
#include "support/EventLoop.h"
#include "support/SimulatorProcess.h"
#include "text/LangageSet.h"

namespace {

// The logger's clock stands still, so every measurement reads the same climate.
const QStringList kStillClimate = {"--no-pacing", "--clock", "2024-05-01 12:00:00", "--speed", "0"};

// The desktop program as main.cpp puts it together, on a simulated bus in a temporary folder.
class RealTimePanel : public testing::Test {
  protected:
    RealTimePanel() {
        frontend_.SetApplicationStatus(&status_);
        frontend_.SetMainForm(&main_form_);
        main_form_.SetApplicationStatus(&status_);
        main_form_.show();
        auto* panel = new PindleBaseForm(status_, workflow_);
        panel->open_real_time_window = [this](const QString& interval_text) {
            main_form_.OpenRealTimeWindow(interval_text);
        };
        panel_ = panel;
        frontend_.SetPanel([panel](bool enabled) { panel->setEnabled(enabled); },
                           [panel] { panel->UpdatePindleInfomation(); });
        main_form_.SetPanelWindow(panel);
        status_.ClearConnectedDevice();
        status_.Protocol().ClearHardStatus();
        frontend_.UpdatePindleInfomation();
        QObject::connect(&device_watch_, &QTimer::timeout, &status_,
                         [this] { status_.CheckDevicePresence(); });
    }

    ~RealTimePanel() override {
        device_watch_.stop();
        box_answer_.Stop();
        if (RealTimeWindow* running = status_.RealDataForm()) {
            running->RealEnd();
        }
        frontend_.SetPanel(nullptr, nullptr);
    }

    template <typename Condition>
    void ServeUntil(Condition done, int bound_ms = 60000) {
        ASSERT_TRUE(ServeEventsUntil(done, bound_ms)) << "not done within " << bound_ms << " ms";
    }

    // varnel-cli realtime on the same bus: the data set it wrote.
    std::optional<DataSet> CliRealTime(int count) {
        const QString file = dir_.filePath("cli.csv");
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
        cli.setProcessEnvironment(env);
        cli.start(VARNEL_CLI, {"--sim-bus", bus_, "realtime", "--interval", "2s", "--count",
                               QString::number(count), "-o", file});
        if (!cli.waitForFinished(120000) || cli.exitStatus() != QProcess::NormalExit ||
            cli.exitCode() != 0) {
            cli.kill();
            ADD_FAILURE() << "varnel-cli realtime failed: "
                          << cli.readAllStandardError().toStdString();
            return std::nullopt;
        }
        return ReadDataFile(file);
    }

    QTemporaryDir dir_;
    QString bus_ = dir_.filePath("bus");
    SettingsStore settings_{dir_.filePath("config")};
    SystemClock clock_;
    QtSerialPortAdapter port_{PortPaths(bus_)};
    Ftd2xxSimulated ftdi_{bus_};
    GuiFrontend frontend_;
    ApplicationStatus status_{settings_, clock_, frontend_, port_, ftdi_};
    PanelWorkflow workflow_{status_};
    MainForm main_form_{settings_};
    QWidget* panel_ = nullptr;
    QTimer device_watch_;
    BoxAnswerer box_answer_;
    QStringList& boxes_ = box_answer_.Texts();
    SimulatorProcess sim_;
};

TEST_F(RealTimePanel, PanelRunTakesTheCliSamplesAndUnpluggingEndsIt) {
    ASSERT_FALSE(sim_.Start(VARNEL_LOGGER_SIM, bus_, kStillClimate).isEmpty());
    const std::optional<DataSet> cli = CliRealTime(2);
    ASSERT_TRUE(cli.has_value());
    ASSERT_EQ(cli->SampleCount(), 2u);
    ASSERT_EQ(cli->channels.size(), 3u);

    device_watch_.start(100);
    auto* real = panel_->findChild<QAbstractButton*>(QStringLiteral("RealCommand"));
    ASSERT_NE(real, nullptr);
    ServeUntil([&] {
        return status_.GetConnectionState() == 1 && !status_.ChainRunning() &&
               !status_.Engine().IsRunning() && real->isEnabled();
    });

    // The panel's button, then the dialog's choice of 2 seconds and its start button.
    QTest::mouseClick(real, Qt::LeftButton);
    auto* dialog = main_form_.findChild<RealStartForm*>();
    ASSERT_NE(dialog, nullptr);
    auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("IntervalCombo"));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(combo->findText("2" + StatusWord(0)));
    ASSERT_EQ(combo->currentText(), "2" + StatusWord(0));
    QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("ActionCommand0")),
                      Qt::LeftButton);

    DataForm* form = nullptr;
    ServeUntil([&] {
        for (QMdiSubWindow* sub : main_form_.MdiArea()->subWindowList()) {
            if (auto* f = qobject_cast<DataForm*>(sub->widget()); f != nullptr) {
                form = f;
            }
        }
        return form != nullptr && form->Data().SampleCount() >= 3;
    });
    ASSERT_TRUE(form->IsMeasuring());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Data().data_form_type, kRealTimeData);
    EXPECT_EQ(form->Data().hard_stat[HardStatusField::IntervalValue].ToInteger(), 2);
    auto* status_picture = panel_->findChild<QWidget*>(QStringLiteral("PindleStatusPicture"));
    ASSERT_NE(status_picture, nullptr);
    EXPECT_TRUE(status_picture->accessibleDescription().contains(MessageText(65)));

    // Every sample reads what the command line wrote for the same climate.
    const std::size_t taken = form->Data().SampleCount();
    for (std::size_t i = 0; i < taken; ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            EXPECT_EQ(form->Data().channels[c].kind, cli->channels[c].kind);
            EXPECT_DOUBLE_EQ(form->Data().channels[c].values[i], cli->channels[c].values[0])
                << "sample " << i << " channel " << c;
        }
    }

    // Pulled out: the run ends, the samples stay; the only box is the save question (a
    // measurement cut short by the end says nothing).
    sim_.Control("unplug");
    ServeUntil([&] { return status_.RealDataForm() == nullptr; });
    ServeUntil([&] { return !status_.Engine().IsRunning() && !boxes_.isEmpty(); }, 10000);
    EXPECT_EQ(boxes_, QStringList{" '" + form->Caption() + "' " + MessageText(51)});
    EXPECT_FALSE(form->IsMeasuring());
    EXPECT_TRUE(form->isVisible());
    EXPECT_GE(form->Data().SampleCount(), taken);
    EXPECT_EQ(form->ListView()->RowCount(), static_cast<int>(form->Data().SampleCount()));
    EXPECT_TRUE(form->FileSaveCommand()->isEnabled());
    EXPECT_TRUE(status_picture->accessibleDescription().contains(QStringLiteral("未接続")))
        << status_picture->accessibleDescription().toStdString();
}

}  // namespace
