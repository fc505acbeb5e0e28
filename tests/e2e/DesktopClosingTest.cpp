// Closing the desktop program while it works: a close during a download waits for the download and
// then asks about its window; a window that opens while the closing questions are asked is asked
// about too; the operation panel's close box during a download only hides the panel.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "DesktopOnSimulator.h"
#include "datafile/DataFile.h"
#include "dataview/DataFormRig.h"
#include "support/BuildPaths.h"
#include "text/LangageSet.h"

namespace {

QString SaveQuestion(const DataForm* form) {
    return " '" + form->Caption() + "' " + MessageText(51);
}

class DesktopClosing : public DesktopOnSimulator {};

// Regression: closing the main window during a download ended the program under it: the logger
// marked its samples as taken and their window was never shown nor asked about.
TEST_F(DesktopClosing, ACloseDuringADownloadWaitsAndThenAsksAboutTheNewWindow) {
    constexpr int kSamples = 2500;
    ASSERT_FALSE(sim_.Start(LoggerSimPath(), bus_,
                            {"--no-pacing", "--preload", QString::number(kSamples),
                             "--preload-interval", "10s"})
                     .isEmpty());
    WaitUntilConnected(PanelButton(QStringLiteral("LogCommand1")));
    QSignalSpy closed(&main_form_, &MainForm::Closed);
    QTest::mouseClick(PanelButton(QStringLiteral("LogCommand1")), Qt::LeftButton);
    WaitForCore([&] { return status_.ProgressShown(); }, 10000);

    // The panel's close box and the main window's, while the progress shows.
    panel_->close();
    EXPECT_FALSE(main_form_.close());
    EXPECT_TRUE(main_form_.isVisible());
    EXPECT_EQ(closed.count(), 0);

    // The download ends into a window; the close then runs and asks about it: Yes saves it.
    save_path_ = dir_.filePath("download.csv");
    box_answer_.Queue(QMessageBox::Yes);
    ServeUntil([&] { return closed.count() == 1; });
    ASSERT_EQ(boxes_.size(), 1) << boxes_.join(" / ").toStdString();
    EXPECT_TRUE(boxes_.front().endsWith(MessageText(51))) << boxes_.front().toStdString();
    const auto saved = ReadDataFile(save_path_);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->SampleCount(), static_cast<std::size_t>(kSamples));
    EXPECT_FALSE(main_form_.isVisible());
}

// Regression: a download's window closed while the logger's mark was still on its way, its
// question answered No, was gone, and the logger was marked downloaded a moment later: the next
// start no longer asked about samples nobody had kept. The close now waits for the download to
// end, mark included, and then asks.
TEST_F(DesktopClosing, ADownloadWindowClosedBeforeTheMarkAsksOnceTheMarkIsIn) {
    // The mark's first four frames are lost: its reply comes seconds after the window opened.
    ASSERT_FALSE(sim_.Start(LoggerSimPath(), bus_,
                            {"--no-pacing", "--preload", "300", "--preload-interval", "10s",
                             "--fault", "noreply:48:4"})
                     .isEmpty());
    WaitUntilConnected(PanelButton(QStringLiteral("LogCommand1")));
    int boxes_at_the_end = -1;
    QObject::connect(&status_.Chain(), &OperationChain::OperationChainEnded, &status_,
                     [&] { boxes_at_the_end = static_cast<int>(boxes_.size()); });
    QTest::mouseClick(PanelButton(QStringLiteral("LogCommand1")), Qt::LeftButton);
    ServeUntil([&] { return !ShownDataForms().empty(); });
    ASSERT_TRUE(status_.Chain().ChainRunning());
    QPointer<DataForm> form = ShownDataForms().front();
    QPointer<QWidget> frame = form->parentWidget();

    // The window's close box, then No to its question.
    box_answer_.Queue(QMessageBox::No);
    EXPECT_FALSE(frame->close());
    EXPECT_FALSE(form.isNull());
    EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join(" / ").toStdString();

    ServeUntil([&] { return form.isNull(); });
    // The question came once the chain had ended, the mark with it.
    EXPECT_EQ(boxes_at_the_end, 0);
    ASSERT_EQ(boxes_.size(), 1) << boxes_.join(" / ").toStdString();
    EXPECT_TRUE(boxes_.front().endsWith(MessageText(51))) << boxes_.front().toStdString();
    ASSERT_FALSE(chains_.empty());
    EXPECT_FALSE(chains_.back().Failed()) << chains_.back().text.toStdString();
    ExpectMainWindowUsable();
}

// Regression: the closing questions went through the windows open when the close began, so a
// window that appeared during a question was left out and went with the program.
TEST_F(DesktopClosing, AWindowThatOpensDuringTheQuestionsIsAskedAboutToo) {
    QMdiSubWindow* first_sub = main_form_.OpenDataWindow(Downloaded(50));
    ASSERT_NE(first_sub, nullptr);
    const auto* first = qobject_cast<DataForm*>(first_sub->widget());
    const QString first_question = SaveQuestion(first);
    QPointer<DataForm> second;
    QStringList asked;
    // While the first question shows, another data set arrives (a second program hands a file
    // over, a run's first sample comes in); then No for the first, and for the second Yes with
    // the save dialog cancelled, so it is kept and the program stays.
    box_answer_.Stop();
    save_path_.clear();
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || asked.contains(box->text())) {
            return;
        }
        asked << box->text();
        if (box->text() == first_question) {
            QMdiSubWindow* sub = main_form_.OpenDataWindow(Downloaded(60, QStringLiteral("0013")));
            second = sub != nullptr ? qobject_cast<DataForm*>(sub->widget()) : nullptr;
            if (sub != nullptr) {
                sub->show();
            }
            box->button(QMessageBox::No)->click();
        } else {
            box->button(QMessageBox::Yes)->click();
        }
    });
    user.start(10);
    QSignalSpy closed(&main_form_, &MainForm::Closed);

    EXPECT_FALSE(main_form_.close());
    user.stop();
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(asked, (QStringList{first_question, SaveQuestion(second)}));
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(closed.count(), 0);
}

// Regression (found by the random-use test): a data window closed in the moment between its print
// dialog closing and the dialog's event loop returning (a logger operation was waiting) was
// destroyed with the dialog still on the stack, and the program crashed.
TEST_F(DesktopClosing, ADataWindowStaysWhileItsPrintDialogIsOnTheWayBack) {
    QPointer<QMdiSubWindow> sub = main_form_.OpenDataWindow(Downloaded(50));
    ASSERT_FALSE(sub.isNull());
    QPointer<DataForm> form = qobject_cast<DataForm*>(sub->widget());
    bool alive_in_the_gap = false;
    QTimer::singleShot(200, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->close();
        // A wait of the logger's exchange runs before the dialog's loop gets back; the close
        // box of the data window is clicked meanwhile.
        QTimer::singleShot(0, [&] {
            if (!sub.isNull()) {
                sub->close();
            }
        });
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 200) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        alive_in_the_gap = !form.isNull();
    });
    form->PrintOut();
    EXPECT_TRUE(alive_in_the_gap);
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    // Once the dialog is gone, the window closes as ever.
    sub->close();
    ServeUntil([&] { return form.isNull(); }, 5000);
}

// Regression (found by the random-use test): Escape on "…のデータを保存しますか？" answered No, and
// the window's unsaved samples were gone. The question now takes Yes or No only.
TEST_F(DesktopClosing, EscapeOnTheSaveQuestionKeepsTheWindow) {
    QPointer<QMdiSubWindow> sub = main_form_.OpenDataWindow(Downloaded(50));
    ASSERT_FALSE(sub.isNull());
    QPointer<DataForm> form = qobject_cast<DataForm*>(sub->widget());
    box_answer_.Stop();
    bool box_stayed = false;
    QTimer::singleShot(100, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Escape);
        box->close();
        ServeEvents(50);
        box_stayed = box->isVisible();
        box->button(QMessageBox::Yes)->click();  // and the save dialog is cancelled
    });
    save_path_.clear();
    EXPECT_FALSE(sub->close());
    EXPECT_TRUE(box_stayed);
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->SavedFlag());
}

}  // namespace
