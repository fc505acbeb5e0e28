// The desktop program's download end to end over the real serial stack to varnel-logger-sim: the
// panel's "ダウンロード" opens a data window whose list matches varnel-cli's data file.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <vector>

#include "app/ApplicationStatus.h"
#include "app/ChainResult.h"
#include "app/GuiFrontend.h"
#include "app/MainForm.h"
#include "datafile/DataFile.h"
#include "dataview/DataForm.h"
#include "dataview/DataListRules.h"
#include "dataview/DataListView.h"
#include "panel/PanelWorkflow.h"
#include "panel/PindleBaseForm.h"
#include "platform/Clock.h"
#include "platform/Ftd2xxSimulated.h"
#include "platform/QtSerialPortAdapter.h"
#include "platform/SettingsStore.h"
#include "protocol/CommandZRK02001.h"
#include "protocol/LoggerOperation.h"
#include "support/BoxAnswerer.h"
#include "support/EventLoop.h"
#include "support/SimulatorProcess.h"

namespace {

constexpr int kSamples = 15000;

// The desktop program as main.cpp puts it together, on a simulated bus in a temporary folder.
class DataWindowDownload : public testing::Test {
  protected:
    DataWindowDownload() {
        frontend_.SetApplicationStatus(&status_);
        frontend_.SetMainForm(&main_form_);
        main_form_.SetApplicationStatus(&status_);
        main_form_.show();
        auto* panel = new PindleBaseForm(status_, workflow_);
        panel_ = panel;
        frontend_.SetPanel([panel](bool enabled) { panel->setEnabled(enabled); },
                           [panel] { panel->UpdatePindleInfomation(); });
        main_form_.SetPanelWindow(panel);
        status_.ClearConnectedDevice();
        status_.Protocol().ClearHardStatus();
        frontend_.UpdatePindleInfomation();

        QObject::connect(&status_, &ApplicationStatus::OperationChainEnded, &status_,
                         [this](const ChainResult& result) { chains_.push_back(result); });
        QObject::connect(&device_watch_, &QTimer::timeout, &status_,
                         [this] { status_.CheckDevicePresence(); });
    }

    // The panel goes with the main window before the core: nothing may reach it on the way out.
    ~DataWindowDownload() override {
        device_watch_.stop();
        box_answer_.Stop();
        frontend_.SetPanel(nullptr, nullptr);
    }

    template <typename Condition>
    void ServeUntil(Condition done, int bound_ms = 60000) {
        ASSERT_TRUE(ServeEventsUntil(done, bound_ms)) << "not done within " << bound_ms << " ms";
    }

    // varnel-cli download -o file on the same bus; true when it wrote the file.
    bool CliDownload(const QString& file) {
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
        cli.setProcessEnvironment(env);
        cli.start(VARNEL_CLI, {"--sim-bus", bus_, "download", "-o", file});
        if (!cli.waitForFinished(120000)) {
            cli.kill();
            cli.waitForFinished();
            ADD_FAILURE() << "varnel-cli download did not end";
            return false;
        }
        if (cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0) {
            ADD_FAILURE() << "varnel-cli download failed: "
                          << cli.readAllStandardError().toStdString();
            return false;
        }
        return true;
    }

    // The data windows of the main window that are up.
    std::vector<DataForm*> ShownDataForms() const {
        std::vector<DataForm*> forms;
        for (QMdiSubWindow* sub : main_form_.MdiArea()->subWindowList()) {
            auto* form = qobject_cast<DataForm*>(sub->widget());
            if (form != nullptr && sub->isVisible()) {
                forms.push_back(form);
            }
        }
        return forms;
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
    std::vector<ChainResult> chains_;
    QStringList& boxes_ = box_answer_.Texts();
    SimulatorProcess sim_;
};

TEST_F(DataWindowDownload, PanelDownloadListsWhatTheCliWrote) {
    // A stopped logger holding a full memory of 15,000 samples.
    ASSERT_FALSE(sim_.Start(VARNEL_LOGGER_SIM, bus_,
                            {"--no-pacing", "--preload", QString::number(kSamples),
                             "--preload-interval", "2s"})
                     .isEmpty());

    // The command line reads the logger first; a stopped logger keeps its memory, so the panel
    // reads the same samples after it.
    const QString file = dir_.filePath("logger.csv");
    ASSERT_TRUE(CliDownload(file));
    const auto written = ReadDataFile(file);
    ASSERT_TRUE(written.has_value());
    ASSERT_EQ(written->SampleCount(), static_cast<std::size_t>(kSamples));

    device_watch_.start(100);
    auto* download = panel_->findChild<QAbstractButton*>(QStringLiteral("LogCommand1"));
    ASSERT_NE(download, nullptr);
    ServeUntil([&] {
        return status_.GetConnectionState() == 1 && !status_.ChainRunning() &&
               !status_.Engine().IsRunning() && download->isEnabled();
    });
    ASSERT_TRUE(ShownDataForms().empty());

    chains_.clear();
    QTest::mouseClick(download, Qt::LeftButton);
    ServeUntil([&] {
        return !chains_.empty() && !status_.ChainRunning() && !status_.Engine().IsRunning() &&
               !ShownDataForms().empty();
    });
    ASSERT_TRUE(boxes_.isEmpty()) << boxes_.join(" / ").toStdString();
    ASSERT_EQ(chains_.size(), 1u);
    EXPECT_EQ(chains_.front().operation, kStopAndDownload);
    EXPECT_EQ(chains_.front().outcome, ChainResult::Outcome::Succeeded)
        << chains_.front().text.toStdString();

    const std::vector<DataForm*> forms = ShownDataForms();
    ASSERT_EQ(forms.size(), 1u);
    DataListView* list = forms.front()->ListView();
    ASSERT_NE(list, nullptr);
    const QAbstractItemModel* model = list->model();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(list->RowCount(), kSamples);
    ASSERT_EQ(model->rowCount(), kSamples);
    ASSERT_EQ(model->columnCount(), ListColumnCount(*written));
    ASSERT_EQ(model->columnCount(), 5);

    for (int column = 0; column < model->columnCount(); ++column) {
        EXPECT_EQ(model->headerData(column, Qt::Horizontal).toString().toStdString(),
                  ListColumnTitle(*written, column).toStdString())
            << "column " << column;
    }

    // The first and the last row cell by cell: number, date, temperature, humidity, dew point.
    const ListCellPatterns patterns = ListCellPatterns::FromCatalogue();
    for (const int row : {0, kSamples - 1}) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QString shown = model->data(model->index(row, column)).toString();
            EXPECT_FALSE(shown.isEmpty()) << "row " << row << " column " << column;
            EXPECT_EQ(shown.toStdString(),
                      ListCellText(*written, static_cast<std::size_t>(row), column, patterns)
                          .toStdString())
                << "row " << row << " column " << column;
        }
    }

    // Every other row too, reporting the first that differs.
    int differing_row = -1;
    for (int row = 1; row < kSamples - 1 && differing_row < 0; ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            if (model->data(model->index(row, column)).toString() !=
                ListCellText(*written, static_cast<std::size_t>(row), column, patterns)) {
                differing_row = row;
                break;
            }
        }
    }
    EXPECT_EQ(differing_row, -1);
}

}  // namespace
