// The desktop program's faults, one row each, against varnel-logger-sim over the real serial
// stack. Each row states its outcome and checks that nothing already taken is lost; in every
// row that runs in this process, a data window opened before the fault stays whole.
//
//  Fault                                  Expected outcome
//  unplugged while the logger is read     at most one message (the port error); the read ends,
//                                         no progress, the main window takes input, the panel
//                                         shows "未接続"; plugged in again, the logger is read
//  unplugged during a download            at most one message; the progress window ends, no
//                                         half-filled data window, the main window takes input,
//                                         "未接続"; plugged in again, a download gives every
//                                         sample
//  unplugged during a real-time run       the samples taken stay in the window; saving it writes
//                                         every one of them and lets the run's journal go
//  a save that fails (the disk is full)   "ファイル保存できませんでした"; the old file byte for
//                                         byte; the window open and unsaved, also after Yes to
//                                         the question on closing; a later save writes it all
//  a save killed with SIGKILL halfway     the old file byte for byte, nothing else left beside it
//  a 500,000-sample file dropped while    the busy main window refuses the drop and the download
//  a download runs                        ends as usual with every sample; dropped again, the
//                                         file opens with every sample
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "DesktopOnSimulator.h"
#include "datafile/DataFile.h"
#include "dataview/DataFormRig.h"
#include "dataview/DataListView.h"
#include "protocol/CommandZRK02001.h"
#include "support/BuildPaths.h"
#include "support/FileSizeLimit.h"
#include "text/LangageSet.h"

namespace {

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The samples of two data sets agree: dates within date_slack days, values within value_slack.
void ExpectSameSamples(const DataSet& got, const DataSet& want, double date_slack = 0,
                       double value_slack = 0) {
    ASSERT_EQ(got.SampleCount(), want.SampleCount());
    ASSERT_EQ(got.channels.size(), want.channels.size());
    for (std::size_t i = 0; i < got.SampleCount(); ++i) {
        ASSERT_NEAR(got.dates[i], want.dates[i], date_slack) << "sample " << i;
        for (std::size_t c = 0; c < got.channels.size(); ++c) {
            ASSERT_NEAR(got.channels[c].values[i], want.channels[c].values[i], value_slack)
                << "sample " << i << " channel " << c;
        }
    }
}

// The size of a regular file the process has open in `folder`, other than `skip`; 0 for none.
qint64 OpenFileSizeIn(qint64 pid, const QString& folder, const QStringList& skip) {
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd : QDir(fds).entryList(QDir::Files | QDir::System)) {
        const QString link = QFile::symLinkTarget(fds + "/" + fd);
        if (!link.startsWith(folder + "/") || skip.contains(link)) {
            continue;
        }
        struct stat st {};
        if (::stat(QFile::encodeName(fds + "/" + fd).constData(), &st) == 0 &&
            S_ISREG(st.st_mode) && st.st_size > 0) {
            return st.st_size;
        }
    }
    return 0;
}

class DesktopFaults : public DesktopOnSimulator {
  protected:
    // A window of data opened from a file before the fault.
    void SetUp() override {
        const QString file = dir_.filePath("kept.csv");
        ASSERT_TRUE(WriteDataFile(file, Downloaded(100, QStringLiteral("0007"))));
        files_.Open({file});
        ASSERT_EQ(ShownDataForms().size(), 1u);
        kept_ = ShownDataForms().front();
        kept_data_ = kept_->Data();
    }

    void ExpectKeptWindowWhole() {
        ASSERT_FALSE(kept_.isNull());
        EXPECT_TRUE(kept_->isVisible());
        EXPECT_EQ(kept_->Data().dates, kept_data_.dates);
        for (std::size_t c = 0; c < kept_data_.channels.size(); ++c) {
            EXPECT_EQ(kept_->Data().channels[c].values, kept_data_.channels[c].values);
        }
        EXPECT_EQ(kept_->ListView()->RowCount(), static_cast<int>(kept_data_.SampleCount()));
    }

    // Losing the line says so at most once: the port went, or the reply never came. When the
    // device watch sees the logger go before the port fails, the run's replies are dropped and
    // the panel's "未接続" is all there is to say.
    void ExpectAtMostOneLostLineMessage() {
        ASSERT_LE(boxes_.size(), 1) << boxes_.join(" / ").toStdString();
        for (const QString& box : boxes_) {
            EXPECT_TRUE(box == "ComPortError" || box == "TimeOut") << box.toStdString();
        }
    }

    // Plugs the logger in again, faults cleared, and waits until it is read.
    void PlugInAgain(QAbstractButton* button) {
        sim_.Control("clear-faults");
        sim_.Control("plug");
        sim_.ReadPtyLine();
        WaitForCore([&] {
            return status_.Presence().GetConnectionState() == 1 &&
                   !status_.Chain().ChainRunning() && button->isEnabled();
        });
    }

    // Stop and download from the panel; the chain's result once the window (if any) is filled.
    void ClickDownload() {
        chains_.clear();
        QTest::mouseClick(PanelButton(QStringLiteral("LogCommand1")), Qt::LeftButton);
    }
    void WaitUntilDownloadEnded() {
        WaitForCore([&] {
            return !chains_.empty() && !status_.Chain().ChainRunning() &&
                   !status_.Engine().IsRunning() && !status_.ProgressShown();
        });
    }

    // A stopped logger holding `samples` samples, read by the panel.
    void ConnectLoggerWith(int samples) {
        ASSERT_FALSE(sim_.Start(LoggerSimPath(), bus_,
                                {"--no-pacing", "--preload", QString::number(samples),
                                 "--preload-interval", "10s"})
                         .isEmpty());
        WaitUntilConnected(PanelButton(QStringLiteral("LogCommand1")));
    }

    QPointer<DataForm> kept_;
    DataSet kept_data_;
};

const QString kNotConnected = QStringLiteral("未接続");

TEST_F(DesktopFaults, UnpluggedWhileTheLoggerIsRead) {
    ASSERT_FALSE(sim_.Start(LoggerSimPath(), bus_, {"--no-pacing", "--fault", "unplug-after:02:1"})
                     .isEmpty());
    device_watch_.start(100);
    WaitForCore([&] { return !chains_.empty() && !status_.Chain().ChainRunning(); });
    WaitForCore([&] { return status_.Presence().GetConnectionState() == 0; }, 5000);
    ServeEventsUntil([] { return false; }, 300);
    ExpectMainWindowUsable();
    ExpectAtMostOneLostLineMessage();
    EXPECT_TRUE(PanelState().contains(kNotConnected)) << PanelState().toStdString();
    EXPECT_EQ(ShownDataForms().size(), 1u);
    ExpectKeptWindowWhole();

    PlugInAgain(PanelButton(QStringLiteral("LogCommand1")));
    EXPECT_FALSE(PanelState().contains(kNotConnected)) << PanelState().toStdString();
    ExpectKeptWindowWhole();
}

TEST_F(DesktopFaults, UnpluggedDuringADownload) {
    ConnectLoggerWith(15000);
    sim_.Control("fault unplug-after:21:3");
    ClickDownload();
    WaitForCore([&] { return status_.ProgressShown(); }, 10000);
    WaitUntilDownloadEnded();
    WaitForCore([&] { return status_.Presence().GetConnectionState() == 0; }, 5000);
    ASSERT_EQ(chains_.size(), 1u);
    EXPECT_NE(chains_.front().outcome, ChainResult::Outcome::Succeeded);
    ExpectMainWindowUsable();
    ExpectAtMostOneLostLineMessage();
    EXPECT_TRUE(PanelState().contains(kNotConnected)) << PanelState().toStdString();
    EXPECT_EQ(ShownDataForms().size(), 1u) << "no half-filled window";
    ExpectKeptWindowWhole();

    // The logger kept its memory: plugged in again, every sample comes down.
    PlugInAgain(PanelButton(QStringLiteral("LogCommand1")));
    ClickDownload();
    WaitUntilDownloadEnded();
    ASSERT_EQ(ShownDataForms().size(), 2u);
    EXPECT_EQ(ShownDataForms().back()->Data().SampleCount(), 15000u);
    ExpectKeptWindowWhole();
}

TEST_F(DesktopFaults, UnpluggedDuringARealTimeRun) {
    ASSERT_FALSE(sim_.Start(LoggerSimPath(), bus_, {"--no-pacing"}).isEmpty());
    WaitUntilConnected(PanelButton(QStringLiteral("RealCommand")));
    StartRealTimeFromPanel("2" + StatusWord(0));
    DataForm* form = nullptr;
    ServeUntil([&] {
        const std::vector<DataForm*> forms = ShownDataForms();
        form = forms.size() == 2 ? forms.back() : nullptr;
        return form != nullptr && form->Data().SampleCount() >= 3;
    });
    const auto journals = [this] {
        return QDir(dir_.filePath("state")).entryList({"*.journal"}, QDir::Files);
    };
    EXPECT_EQ(journals().size(), 1);

    // Pulled out: the run ends and asks whether to save; Yes saves every sample taken.
    save_path_ = dir_.filePath("realtime.csv");
    box_answer_.Queue(QMessageBox::Yes);
    sim_.Control("unplug");
    ServeUntil([&] { return status_.RealDataForm() == nullptr && !boxes_.isEmpty(); });
    ServeUntil([&] { return form->SavedFlag(); }, 10000);
    EXPECT_EQ(boxes_, QStringList{" '" + form->Caption() + "' " + MessageText(51)});
    EXPECT_TRUE(flow_messages_.isEmpty()) << flow_messages_.join(" / ").toStdString();
    EXPECT_FALSE(form->IsMeasuring());
    EXPECT_TRUE(form->isVisible());
    EXPECT_GE(form->Data().SampleCount(), 3u);
    EXPECT_EQ(form->ListView()->RowCount(), static_cast<int>(form->Data().SampleCount()));
    const std::optional<DataSet> saved = ReadDataFile(save_path_);
    ASSERT_TRUE(saved.has_value());
    // The file keeps whole seconds and two decimals.
    ExpectSameSamples(*saved, form->Data(), kSecond, 0.005);
    EXPECT_TRUE(journals().isEmpty());
    WaitForCore([&] { return status_.Presence().GetConnectionState() == 0; }, 5000);
    EXPECT_TRUE(PanelState().contains(kNotConnected)) << PanelState().toStdString();
    ExpectMainWindowUsable();
    ExpectKeptWindowWhole();
}

TEST_F(DesktopFaults, ASaveThatFails) {
    ConnectLoggerWith(3000);
    ClickDownload();
    WaitUntilDownloadEnded();
    ASSERT_EQ(ShownDataForms().size(), 2u);
    DataForm* form = ShownDataForms().back();
    ASSERT_EQ(form->Data().SampleCount(), 3000u);
    save_path_ = dir_.filePath("old.csv");
    ASSERT_TRUE(WriteDataFile(save_path_, Downloaded(50)));
    const QByteArray old = Bytes(save_path_);

    {
        FileSizeLimit full_disk(16 * 1024);
        form->FileSaveCommand()->click();
        // The failure says why.
        EXPECT_EQ(flow_messages_,
                  QStringList{QStringLiteral(
                      "ファイル保存できませんでした（ファイルの大きさの上限を超えました）")});
        EXPECT_FALSE(form->SavedFlag());
        // Closing asks; Yes tries the save, which fails again: the window stays.
        box_answer_.Queue(QMessageBox::Yes);
        EXPECT_FALSE(form->parentWidget()->close());
        EXPECT_EQ(boxes_, QStringList{" '" + form->Caption() + "' " + MessageText(51)});
        EXPECT_EQ(flow_messages_.size(), 2);
        EXPECT_FALSE(form->SavedFlag());
    }
    EXPECT_EQ(Bytes(save_path_), old);
    EXPECT_EQ(QDir(dir_.path()).entryList({"old.csv*"}), QStringList{"old.csv"});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Data().SampleCount(), 3000u);

    // With room on the disk again, the same window saves every sample.
    form->FileSaveCommand()->click();
    EXPECT_TRUE(form->SavedFlag());
    const std::optional<DataSet> saved = ReadDataFile(save_path_);
    ASSERT_TRUE(saved.has_value());
    ExpectSameSamples(*saved, form->Data(), kSecond, 0.005);
    ExpectKeptWindowWhole();
}

TEST_F(DesktopFaults, ASaveKilledHalfway) {
    const QString source = dir_.filePath("source.csv");
    ASSERT_TRUE(WriteDataFile(source, Downloaded(200000)));
    const QString folder = dir_.filePath("saves");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + "/old.csv";
    ASSERT_TRUE(WriteDataFile(target, Downloaded(50)));
    const QByteArray old = Bytes(target);

    QProcess save;
    save.start(SaveUntilKilledPath(), {source, target});
    ASSERT_TRUE(save.waitForReadyRead(60000)) << save.readAllStandardError().toStdString();
    ASSERT_EQ(save.readLine().trimmed(), "saving");
    // Killed once a quarter of the new file has reached the disk.
    const qint64 quarter = QFileInfo(source).size() / 4;
    // The loop serves no events, so the process's end is not noticed here: a save that never
    // writes a file beside the old one (it writes over the old file itself) would keep it
    // looking for good. A deadline of its own ends the look.
    constexpr qint64 kDeadlineMs = 20000;
    QElapsedTimer deadline;
    deadline.start();
    qint64 written = 0;
    while (written < quarter && save.state() == QProcess::Running &&
           deadline.elapsed() < kDeadlineMs) {
        written = OpenFileSizeIn(save.processId(), folder, {target});
        if (written < quarter) {
            ::usleep(200);
        }
    }
    ASSERT_GE(written, quarter) << "no quarter of the new file was seen beside the old one within "
                                << deadline.elapsed() << " ms (the save ended, or it writes over "
                                << "the old file itself): " << save.readAll().toStdString();
    ::kill(static_cast<pid_t>(save.processId()), SIGKILL);
    save.waitForFinished();
    EXPECT_EQ(save.exitStatus(), QProcess::CrashExit);
    EXPECT_LT(written, QFileInfo(source).size());

    EXPECT_EQ(Bytes(target), old);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"old.csv"});
}

TEST_F(DesktopFaults, AHalfMillionSampleFileDroppedDuringADownload) {
    const QString big = dir_.filePath("big.csv");
    ASSERT_TRUE(WriteDataFile(big, Downloaded(500000, QStringLiteral("0099"))));
    const std::optional<DataSet> big_data = ReadDataFile(big);
    ASSERT_TRUE(big_data.has_value());
    ConnectLoggerWith(15000);

    ClickDownload();
    WaitForCore([&] { return status_.ProgressShown(); }, 10000);
    EXPECT_FALSE(DropFiles({big}));
    EXPECT_TRUE(files_.Pending().isEmpty());
    EXPECT_EQ(ShownDataForms().size(), 1u);
    WaitUntilDownloadEnded();
    ASSERT_EQ(ShownDataForms().size(), 2u);

    EXPECT_TRUE(DropFiles({big}));
    ServeUntil([&] { return ShownDataForms().size() == 3 && !status_.ProgressShown(); });
    ASSERT_EQ(chains_.size(), 1u);
    EXPECT_EQ(chains_.front().outcome, ChainResult::Outcome::Succeeded)
        << chains_.front().text.toStdString();
    EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join(" / ").toStdString();
    const std::vector<DataForm*> forms = ShownDataForms();
    ASSERT_EQ(forms.size(), 3u);
    EXPECT_EQ(forms[1]->Data().data_form_type, kDownloadedData);
    EXPECT_EQ(forms[1]->Data().SampleCount(), 15000u);
    EXPECT_EQ(forms[1]->ListView()->RowCount(), 15000);
    EXPECT_EQ(forms[2]->Data().data_form_type, kFileData);
    ExpectSameSamples(forms[2]->Data(), *big_data);
    EXPECT_EQ(forms[2]->ListView()->RowCount(), 500000);
    ExpectMainWindowUsable();
    ExpectKeptWindowWhole();
}

}  // namespace
