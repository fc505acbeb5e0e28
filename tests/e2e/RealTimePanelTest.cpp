// The desktop program's real-time run end to end over the real serial stack to varnel-logger-sim:
// started from the panel's button and its interval dialog, its samples match what varnel-cli
// realtime writes for the same simulated climate, and pulling the logger out ends the run with
// the samples kept in the window.
#include <gtest/gtest.h>

#include <QPushButton>
#include <optional>

#include "DesktopOnSimulator.h"
#include "datafile/DataFile.h"
#include "dataview/DataListView.h"
#include "panel/RealStartForm.h"
#include "support/BuildPaths.h"
#include "support/ProgramRun.h"
#include "text/LangageSet.h"

namespace {

// The logger's clock stands still, so every measurement reads the same climate.
const QStringList kStillClimate = {"--no-pacing", "--clock", "2024-05-01 12:00:00", "--speed", "0"};

class RealTimePanel : public DesktopOnSimulator {
  protected:
    // varnel-cli realtime on the same bus: the data set it wrote.
    std::optional<DataSet> CliRealTime(int count) {
        const QString file = dir_.filePath("cli.csv");
        const ProgramRun run = RunProgram(CliPath(),
                                          {"--sim-bus", bus_, "realtime", "--interval", "2s",
                                           "--count", QString::number(count), "-o", file},
                                          120000, ProgramEnvironment(dir_.path()));
        if (run.exit_code != 0) {
            ADD_FAILURE() << "varnel-cli realtime failed: " << run.err.toStdString();
            return std::nullopt;
        }
        return ReadDataFile(file);
    }
};

TEST_F(RealTimePanel, PanelRunTakesTheCliSamplesAndUnpluggingEndsIt) {
    ASSERT_FALSE(sim_.Start(LoggerSimPath(), bus_, kStillClimate).isEmpty());
    const std::optional<DataSet> cli = CliRealTime(2);
    ASSERT_TRUE(cli.has_value());
    ASSERT_EQ(cli->SampleCount(), 2u);
    ASSERT_EQ(cli->channels.size(), 3u);

    WaitUntilConnected(PanelButton(QStringLiteral("RealCommand")));
    StartRealTimeFromPanel("2" + StatusWord(0));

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
    EXPECT_TRUE(PanelState().contains(MessageText(65))) << PanelState().toStdString();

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
    EXPECT_TRUE(PanelState().contains(QStringLiteral("未接続"))) << PanelState().toStdString();
}

// The interval dialog stays up while the logger is pulled out; its start then has nothing to
// measure. The run ends at once and says why, instead of waiting for good in a window never shown
// while the panel, once the logger is back, says a run is going on.
TEST_F(RealTimePanel, StartedAfterTheLoggerWentEndsAtOnceAndSaysWhy) {
    ASSERT_FALSE(sim_.Start(LoggerSimPath(), bus_, kStillClimate).isEmpty());
    WaitUntilConnected(PanelButton(QStringLiteral("RealCommand")));
    QTest::mouseClick(PanelButton(QStringLiteral("RealCommand")), Qt::LeftButton);
    auto* dialog = main_form_.findChild<RealStartForm*>();
    ASSERT_NE(dialog, nullptr);
    sim_.Control("unplug");
    ServeUntil([&] { return PanelState().contains(QStringLiteral("未接続")); });

    QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("ActionCommand0")),
                      Qt::LeftButton);
    ServeUntil([&] { return !boxes_.isEmpty(); }, 5000);
    EXPECT_EQ(boxes_, QStringList{MessageText(MessageId::NotConnected)});
    EXPECT_EQ(status_.RealDataForm(), nullptr);
    ServeUntil([&] { return main_form_.findChildren<DataForm*>().isEmpty(); }, 5000);
    EXPECT_TRUE(main_form_.findChildren<DataForm*>().isEmpty());

    // Back again: the panel shows the logger's own state, and a run can be started.
    boxes_.clear();
    sim_.Control("plug");
    ServeUntil([&] { return PanelState().contains(StatusWord(4)); });
    EXPECT_FALSE(PanelState().contains(MessageText(65))) << PanelState().toStdString();
    EXPECT_TRUE(PanelButton(QStringLiteral("RealCommand"))->isEnabled());
}

}  // namespace
