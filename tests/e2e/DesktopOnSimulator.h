// The desktop program put together and started as the program does it (DesktopAssembly: the
// application state, main window, operation panel, file opening, device watch), over the real
// serial stack to varnel-logger-sim on a simulated bus in a temporary folder. Message boxes are
// noted and answered; the file dialogs of the open and save flow are answered with a path the
// test sets.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <vector>

#include "app/ApplicationStatus.h"
#include "app/ChainResult.h"
#include "app/DesktopAssembly.h"
#include "datafile/DataFileFlow.h"
#include "dataview/DataForm.h"
#include "panel/PindleBaseForm.h"
#include "panel/RealStartForm.h"
#include "platform/Clock.h"
#include "platform/Ftd2xxSimulated.h"
#include "platform/QtSerialPortAdapter.h"
#include "platform/SettingsStore.h"
#include "support/BoxAnswerer.h"
#include "support/CoreWait.h"
#include "support/EventLoop.h"
#include "support/SimulatorProcess.h"

class DesktopOnSimulator : public testing::Test {
  protected:
    DesktopOnSimulator() {
        QObject::connect(&status_.Chain(), &OperationChain::OperationChainEnded, &status_,
                         [this](const ChainResult& result) { chains_.push_back(result); });

        // The save dialog picks save_path_; a replace question is answered Yes; the flow's
        // messages are noted.
        DataFileFlowUser user;
        user.run_file_dialog = [this](QFileDialog&) {
            return save_path_.isEmpty() ? QStringList() : QStringList{save_path_};
        };
        user.ask_yes_no = [](QWidget*, const QString&) { return true; };
        user.show_message = [this](QWidget*, const QString& text) { flow_messages_ << text; };
        SetDataFileFlowUser(std::move(user));
        desktop_.Start();
    }

    // As the program ends: the watch stops and a run still waiting for its first sample ends.
    ~DesktopOnSimulator() override {
        box_answer_.Stop();
        desktop_.Finish();
        SetDataFileFlowUser({});
    }

    // Serves events until the condition holds, looking again at each piece of news the core
    // announces; fails the test after a bound instead of hanging.
    static constexpr int kCoreBoundMs = 60000;
    template <typename Condition>
    void WaitForCore(Condition done, int bound_ms = kCoreBoundMs) {
        ASSERT_TRUE(::WaitForCore(status_, done, bound_ms))
            << "not done within " << bound_ms << " ms";
    }

    template <typename Condition>
    void ServeUntil(Condition done, int bound_ms = 60000) {
        ASSERT_TRUE(ServeEventsUntil(done, bound_ms)) << "not done within " << bound_ms << " ms";
    }

    // Waits until the device watch has read the logger and the panel's button is ready.
    void WaitUntilConnected(QAbstractButton* button) {
        ASSERT_TRUE(WaitUntilLoggerRead(status_, kCoreBoundMs)) << "no logger read";
        // The panel's own state may follow the read a moment later.
        ServeUntil([&] { return button->isEnabled(); });
    }

    QAbstractButton* PanelButton(const QString& name) const {
        auto* button = panel_->findChild<QAbstractButton*>(name);
        EXPECT_NE(button, nullptr) << name.toStdString();
        return button;
    }

    // The panel's 測定開始, the interval chosen in its dialog (as "2秒") and the dialog's start
    // button; the window appears with the first sample.
    void StartRealTimeFromPanel(const QString& interval) {
        QAbstractButton* real = PanelButton(QStringLiteral("RealCommand"));
        ASSERT_NE(real, nullptr);
        QTest::mouseClick(real, Qt::LeftButton);
        auto* dialog = main_form_.findChild<RealStartForm*>();
        ASSERT_NE(dialog, nullptr);
        auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("IntervalCombo"));
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(combo->findText(interval));
        ASSERT_EQ(combo->currentText(), interval);
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("ActionCommand0")),
                          Qt::LeftButton);
    }

    // What the panel's status picture tells a screen reader ("未接続" when no logger is there).
    QString PanelState() const {
        auto* picture = panel_->findChild<QWidget*>(QStringLiteral("PindleStatusPicture"));
        return picture == nullptr ? QString() : picture->accessibleDescription();
    }

    // The data windows of the main window that are up, in the order they came.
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

    // Drops the files on the main window, as a file manager does; false when the window
    // refused them (the pointer shows that they cannot be dropped there).
    bool DropFiles(const QStringList& paths) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls << QUrl::fromLocalFile(path);
        }
        mime.setUrls(urls);
        const QPointF at(main_form_.width() / 2.0, main_form_.height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&main_form_, &enter);
        if (!enter.isAccepted()) {
            return false;
        }
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&main_form_, &drop);
        return drop.isAccepted();
    }

    // Nobody is kept waiting: no progress display, the main window takes input again.
    void ExpectMainWindowUsable() const {
        EXPECT_FALSE(status_.ProgressShown());
        EXPECT_EQ(frontend_.ProgressWindow(), nullptr);
        EXPECT_TRUE(main_form_.isEnabled());
        EXPECT_FALSE(status_.Chain().ChainRunning());
    }

    QTemporaryDir dir_;
    QString bus_ = dir_.filePath("bus");
    SettingsStore settings_{dir_.filePath("config")};
    SystemClock clock_;
    QtSerialPortAdapter port_{PortPaths(bus_)};
    Ftd2xxSimulated ftdi_{bus_};
    DesktopAssembly desktop_{settings_, clock_, port_, ftdi_, dir_.filePath("state")};
    GuiFrontend& frontend_ = desktop_.Frontend();
    ApplicationStatus& status_ = desktop_.Status();
    MainForm& main_form_ = desktop_.Main();
    FileOpenQueue& files_ = desktop_.Files();
    PindleBaseForm* panel_ = desktop_.Panel();
    // Runs from start-up on, as in the program.
    QTimer& device_watch_ = desktop_.DeviceWatch();
    BoxAnswerer box_answer_;
    QStringList& boxes_ = box_answer_.Texts();
    std::vector<ChainResult> chains_;
    QString save_path_;
    QStringList flow_messages_;
    SimulatorProcess sim_;
};
