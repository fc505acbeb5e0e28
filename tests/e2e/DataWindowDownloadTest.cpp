// The desktop program's download end to end over the real serial stack to varnel-logger-sim: the
// panel's "ダウンロード" opens a data window whose list matches varnel-cli's data file.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QTest>
#include <vector>

#include "DesktopOnSimulator.h"
#include "datafile/DataFile.h"
#include "dataview/DataListRules.h"
#include "dataview/DataListView.h"
#include "protocol/LoggerOperation.h"
#include "support/BuildPaths.h"
#include "support/ProgramRun.h"

namespace {

constexpr int kSamples = 15000;

class DataWindowDownload : public DesktopOnSimulator {
  protected:
    // varnel-cli download -o file on the same bus; true when it wrote the file.
    bool CliDownload(const QString& file) {
        const ProgramRun run = RunProgram(CliPath(), {"--sim-bus", bus_, "download", "-o", file},
                                          120000, ProgramEnvironment(dir_.path()));
        if (run.exit_code != 0) {
            ADD_FAILURE() << "varnel-cli download failed: " << run.err.toStdString();
            return false;
        }
        return true;
    }
};

TEST_F(DataWindowDownload, PanelDownloadListsWhatTheCliWrote) {
    // A stopped logger holding a full memory of 15,000 samples.
    ASSERT_FALSE(sim_.Start(LoggerSimPath(), bus_,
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

    QAbstractButton* download = PanelButton(QStringLiteral("LogCommand1"));
    WaitUntilConnected(download);
    ASSERT_TRUE(ShownDataForms().empty());

    chains_.clear();
    QTest::mouseClick(download, Qt::LeftButton);
    WaitForCore([&] {
        return !chains_.empty() && !status_.Chain().ChainRunning() &&
               !status_.Engine().IsRunning() && !ShownDataForms().empty();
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
